// A list of fixed capacity that is emptied and refilled without reallocating: Reset() only moves
// the end back, so the old contents stay in the array and are overwritten by later Adds.
//
// The caller keeps the count within the capacity given at construction; the indexer reads and
// writes array slots directly and does not check them against Length (an assertion does, in
// debug builds, against the capacity).
#pragma once

#include <algorithm>
#include <cassert>
#include <functional>
#include <vector>

namespace Common {

template <class T> class ReuseList {
public:
    explicit ReuseList(int length) : _arr(static_cast<std::size_t>(length)) {}
    // The second argument is accepted and not used.
    ReuseList(int length, bool /*releseTest*/) : ReuseList(length) {}

    T& operator[](int idx) {
        assert(idx >= 0 && idx < Capacity() && "ReuseList index beyond its capacity");
        return _arr[static_cast<std::size_t>(idx)];
    }
    const T& operator[](int idx) const {
        assert(idx >= 0 && idx < Capacity() && "ReuseList index beyond its capacity");
        return _arr[static_cast<std::size_t>(idx)];
    }

    // The number of elements in use.
    int Length() const { return _seek; }
    // The size of the array given at construction.
    int Capacity() const { return static_cast<int>(_arr.size()); }

    // Empties the list in O(1); the array keeps its contents.
    void Reset() { _seek = 0; }

    // Stores `item` after the last element in use.
    void Add(const T& item) {
        assert(_seek < Capacity() && "ReuseList is full; construct it with a larger capacity");
        _arr[static_cast<std::size_t>(_seek++)] = item;
    }

    // A new array of the elements in use.
    std::vector<T> ToArray() const { return ToArray(Length()); }
    // A new array of the first `length` slots.
    std::vector<T> ToArray(int length) const {
        return std::vector<T>(_arr.begin(), _arr.begin() + length);
    }

    // Adds each element in use to `copyTo`, in order.
    void CopyTo(ReuseList<T>& copyTo) const {
        for (int i = 0; i < _seek; ++i) {
            copyTo.Add(_arr[static_cast<std::size_t>(i)]);
        }
    }

    // Sorts the elements in use; `comparer(a, b)` is true when a goes before b.
    template <class Compare> void Sort(Compare comparer) {
        std::sort(_arr.begin(), _arr.begin() + _seek, comparer);
    }

    // The first position in use whose element satisfies `p`, else -1.
    template <class Predicate> int Find(Predicate p) const {
        for (int i = 0; i < _seek; ++i) {
            if (p(_arr[static_cast<std::size_t>(i)])) {
                return i;
            }
        }
        return -1;
    }
    // Whether an element in use satisfies `p`.
    template <class Predicate> bool Exist(Predicate p) const { return Find(p) >= 0; }
    // Removes the first element in use that satisfies `p`, if any.
    template <class Predicate> void Remove(Predicate p) {
        if (const int idx = Find(p); idx >= 0) {
            RemoveAt(idx);
        }
    }
    // Moves the elements after `idx` one place down.
    void RemoveAt(int idx) {
        assert(idx >= 0 && idx < _seek && "ReuseList::RemoveAt beyond the elements in use");
        std::move(_arr.begin() + idx + 1, _arr.begin() + _seek, _arr.begin() + idx);
        --_seek;
    }

private:
    std::vector<T> _arr;
    int _seek = 0;
};

} // namespace Common
