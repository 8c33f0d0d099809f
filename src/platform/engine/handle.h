// Weak handles to objects and components: they read empty once the target is destroyed.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

// A reference to an engine object or component that never dangles. Hold these across
// frames, never raw pointers: after the target's deferred destruction the handle is empty.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Refers to `target`, which must be owned by the engine (or be null).
    Handle(T* target) {
        if (target) {
            target_ = std::shared_ptr<T>(target->shared_from_this(), target);
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    // The target, or null once it is destroyed or when the handle was never set.
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    // Forgets the target.
    void reset() { target_.reset(); }

private:
    std::weak_ptr<T> target_;
};

} // namespace platform
