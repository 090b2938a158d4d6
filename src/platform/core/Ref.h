#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace orbrace {

// A weak handle to a game object or component. It reads empty once its target has been
// destroyed (the "exists" / "has been destroyed" tests of the game are Ref tests), so no
// pointer to a scene object needs to be kept across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            anchor_ = static_cast<const Object*>(target)->Anchor();
        }
    }
    Ref(T& target) : Ref(&target) {}
    // A weak handle to an interface of an object: empty once the object is destroyed, like
    // any other Ref.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T> &&
             std::is_base_of_v<Object, U> && !std::is_base_of_v<Object, T>) explicit Ref(U* target)
        : ptr_(target) {
        if (target != nullptr) {
            anchor_ = static_cast<const Object*>(target)->Anchor();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (anchor_ && anchor_->target != nullptr) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the Ref was set to something, destroyed or not.
    bool WasSet() const { return anchor_ != nullptr; }
    void Reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

    // Two empty refs compare equal, as do two refs to destroyed objects.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Converting to a derived type: empty when the target is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace orbrace
