#pragma once

#include <memory>

namespace wh {

// Shared by an object and every handle to it; released when the end-of-frame flush frees the object, so
// handles read as absent from then on instead of dangling.
struct Lifetime {};

// Anything that handles can point at: game objects and components.
class Tracked {
  public:
    Tracked() : lifetime_(std::make_shared<Lifetime>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    std::weak_ptr<Lifetime> lifetimeToken() const { return lifetime_; }

  protected:
    void endLifetime() { lifetime_.reset(); }

  private:
    std::shared_ptr<Lifetime> lifetime_;
};

// A weak handle to a game object or component. Reads as absent once its target has been destroyed by the
// end-of-frame flush; until then a doomed target is still present, as the game expects.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    template <class U>
    Ref(const Ref<U>& other) : target_(other.targetUnchecked()), token_(other.token()) {}

    void reset(T* target = nullptr) {
        target_ = target;
        token_ = target ? target->lifetimeToken() : std::weak_ptr<Lifetime>{};
    }

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    T* targetUnchecked() const { return target_; }
    const std::weak_ptr<Lifetime>& token() const { return token_; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<Lifetime> token_;
};

}  // namespace wh
