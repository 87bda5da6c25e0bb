#pragma once
// Checked references. An object or component that can be destroyed carries a
// Lifetime; a Ref<T> kept past the current call reads as none once its target
// is destroyed, which the singleton lookup and much game code rely on.

#include <memory>

namespace engine {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    bool alive() const { return token_ != nullptr; }
    // From now on every Ref to the owner reads as none.
    void end() { token_.reset(); }
    std::weak_ptr<const char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must expose `const Lifetime& lifetime() const`.
    Ref(T* target) : ptr_(target) {
        if (target) token_ = target->lifetime().watch();
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) token_ = ptr_->lifetime().watch();
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace engine
