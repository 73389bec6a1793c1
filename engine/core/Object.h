#pragma once

#include <memory>

namespace engine {

// Scene objects and components share one notion of being alive: destroying one marks it dead at
// once (so "is it there?" checks see it as absent in the same frame) while the memory goes at the
// end of the frame. References between them are Ref<T>, which read as empty once the target died.
class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }

  protected:
    void markDead() { life_->alive = false; }

  private:
    struct Life {
        bool alive = true;
    };
    std::shared_ptr<Life> life_;

    template <class T>
    friend class Ref;
};

// A weak reference to a scene object or component. Empty when never set, when the target has been
// destroyed (even before its memory is freed at the end of the frame) and when the target is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_.reset();
        if (target)
            life_ = static_cast<const Object*>(target)->life_;
    }

    T* get() const {
        if (!ptr_)
            return nullptr;
        auto life = life_.lock();
        return (life && life->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when a target was set, even if it has died since: a scene reference that was wired but
    // points at something destroyed is different from one that was never wired.
    bool wasSet() const { return ptr_ != nullptr; }
    // True once the target's memory is gone; a destroyed target stays readable through raw()
    // until then (the engine uses this to finish what it destroys at the end of the frame).
    bool freed() const { return ptr_ && life_.expired(); }
    T* raw() const { return freed() ? nullptr : ptr_; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<Object::Life> life_;
};

}  // namespace engine
