// Ref<T>: a handle to an object or component that tests false once it is destroyed and throws if used then.
#pragma once

#include <type_traits>

#include "engine/scene/entity.h"

namespace zv {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), watch_(target ? target->Watch() : LifeWatch{}) {}  // NOLINT: implicit by design
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.TryGet()), watch_(other.TryGet() ? other.WatchOf() : LifeWatch{}) {}

    [[nodiscard]] explicit operator bool() const { return target_ && watch_.Alive(); }
    [[nodiscard]] T* Get() const {
        if (!*this) throw DestroyedError(target_ ? "use of a destroyed object" : "use of an empty handle");
        return target_;
    }
    // The target while alive, else nullptr.
    [[nodiscard]] T* TryGet() const { return *this ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    template <class U>
    [[nodiscard]] Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(TryGet()));
    }

    [[nodiscard]] LifeWatch WatchOf() const { return watch_; }
    // Identity, alive or not.
    [[nodiscard]] const T* Address() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    T* target_ = nullptr;
    LifeWatch watch_;
};

}  // namespace zv
