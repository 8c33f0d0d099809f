// An object pool: hands out items wrapped in release handles and takes them back, so work that
// repeats often reuses its items instead of making and destroying them.
//
//     auto pool = Common::SimpleFactory<Bullet>::Create([] { return Bullet{}; });
//     auto handle = pool.Provide();   // null when the pool may make no more items
//     use(handle->Item);
//     handle->Free();                 // the item waits for the next Provide
//
// Main thread only; nothing here locks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stack>
#include <string>
#include <unordered_set>
#include <vector>

namespace Common {

// A release handle of one hand-out.
class ICachedItem {
public:
    virtual ~ICachedItem() = default;
    // Gives the item back to its pool; a second call does nothing.
    virtual void Free() = 0;
};

// What every pool offers whatever its item type.
class IFacroty {
public:
    virtual ~IFacroty() = default;
    // Takes back every item handed out.
    virtual void FreeAllOccupied() = 0;
    // Destroys every free item, giving back its share of the pool's capacity.
    virtual void ClearCached() = 0;
    // "<name> cacheed items: <free>, occupied items <handed out>".
    virtual std::string PrintLogData(const std::string& log_name) const = 0;
};

template <class T> class CachedItem;

namespace detail {

// What a pool and its handles share: the free stack and the set of handles handed out. Handles
// refer to it weakly, so a handle freed after its pool is gone does nothing.
template <class T> struct PoolState {
    std::stack<T, std::vector<T>> cache;
    std::unordered_set<std::shared_ptr<CachedItem<T>>> occupied;
};

} // namespace detail

// The release handle of one hand-out; every hand-out gets a new one, and a freed one stays freed.
template <class T> class CachedItem : public ICachedItem {
public:
    // The item handed out.
    T Item{};

    void Free() final {
        if (_is_release) {
            return;
        }
        _is_release = true;
        auto state = _state.lock();
        if (!state) {
            return;
        }
        // The set may hold the last owner of this handle: keep it alive to the end of the call.
        auto self = _self.lock();
        state->occupied.erase(self);
        state->cache.push(Item);
        AfterRelese(Item);
    }

    // Whether Free() was called.
    bool IsReleased() const { return _is_release; }

protected:
    // Called after the item went back to the pool.
    virtual void AfterRelese(T&) {}

private:
    template <class> friend class Factory;
    std::weak_ptr<detail::PoolState<T>> _state;
    std::weak_ptr<CachedItem<T>> _self;
    bool _is_release = false;
};

template <class T> class Factory : public IFacroty {
public:
    using CreateFunc = std::function<T()>;
    using CreateCachedItem = std::function<std::shared_ptr<CachedItem<T>>()>;
    using DestroyItem = std::function<void(T&)>;

    // `maxItems` is how many items the pool may make; destroying a free item gives one back.
    Factory(CreateFunc createFunc, CreateCachedItem createCachedItem, DestroyItem destroyItem,
            int maxItems)
        : _createFunc(std::move(createFunc)), _createCachedItem(std::move(createCachedItem)),
          _destroyItem(std::move(destroyItem)), _maxItems(maxItems) {}

    // Handing the items out again is left to the pool's owner: a pool is not copied.
    Factory(const Factory&) = delete;
    Factory(Factory&&) = default;
    Factory& operator=(Factory&&) = default;

    // A free item, or a new one while the capacity allows; null when neither is possible.
    std::shared_ptr<CachedItem<T>> Provide() {
        T item{};
        if (!_state->cache.empty()) {
            item = _state->cache.top();
            _state->cache.pop();
        } else if (_maxItems == 0) {
            return nullptr;
        } else {
            --_maxItems;
            item = _createFunc();
        }
        std::shared_ptr<CachedItem<T>> handle = _createCachedItem();
        handle->Item = item;
        handle->_state = _state;
        handle->_self = handle;
        _state->occupied.insert(handle);
        return handle;
    }

    // The number of free items.
    int CachedCount() const { return static_cast<int>(_state->cache.size()); }
    // The handles of the items handed out now.
    const std::unordered_set<std::shared_ptr<CachedItem<T>>>& Occupied() const {
        return _state->occupied;
    }
    // How many more items the pool may make.
    int MaxItems() const { return _maxItems; }

    // Makes items ahead of use. With `clear`, first destroys free items while more than `count`
    // are counted (free + handed out). Then, unless `count` free items are already there, makes
    // min(count, capacity left) new ones.
    void Reserve(int count, bool clear) {
        const int free_before = CachedCount();
        if (clear) {
            while (!_state->cache.empty() &&
                   static_cast<int>(_state->occupied.size()) + CachedCount() > count) {
                DestroyTop();
            }
        }
        if (count - free_before < 1) {
            return;
        }
        const int n = std::min(count, _maxItems);
        _maxItems -= n;
        for (int i = 0; i < n; ++i) {
            _state->cache.push(_createFunc());
        }
    }

    void FreeAllOccupied() override {
        const std::vector<std::shared_ptr<CachedItem<T>>> snapshot(_state->occupied.begin(),
                                                                   _state->occupied.end());
        for (const auto& handle : snapshot) {
            handle->Free();
        }
    }

    void ClearCached() override {
        while (!_state->cache.empty()) {
            DestroyTop();
        }
    }

    // Takes back every item handed out, then destroys every free item.
    void ClearCachedAndOccupied() {
        FreeAllOccupied();
        ClearCached();
    }

    std::string PrintLogData(const std::string& log_name) const override {
        return "<" + log_name + "> cacheed items: " + std::to_string(CachedCount()) +
               ", occupied items " + std::to_string(_state->occupied.size());
    }

private:
    void DestroyTop() {
        T item = _state->cache.top();
        _state->cache.pop();
        _destroyItem(item);
        ++_maxItems;
    }

    std::shared_ptr<detail::PoolState<T>> _state = std::make_shared<detail::PoolState<T>>();
    CreateFunc _createFunc;
    CreateCachedItem _createCachedItem;
    DestroyItem _destroyItem;
    int _maxItems;
};

// Pools of plain objects: no clean-up on release or destruction, no practical capacity limit.
template <class T> class SimpleFactory {
public:
    class SimpleCachedItem : public CachedItem<T> {};

    static Factory<T> Create(std::function<T()> createFunc) {
        return Factory<T>(
            std::move(createFunc), [] { return std::make_shared<SimpleCachedItem>(); }, [](T&) {},
            std::numeric_limits<std::int32_t>::max());
    }
};

} // namespace Common
