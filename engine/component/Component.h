#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reflect/MethodArg.h"
#include "engine/time/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ClassInfo;

// Which per-frame callbacks a class really has; the engine only walks components that do.
enum CallbackFlags : unsigned {
    kHasUpdate = 1u << 0,
    kHasFixedUpdate = 1u << 1,
    kHasLateUpdate = 1u << 2,
};

// A piece of behaviour on a scene object. The engine calls the callbacks below at fixed moments
// (docs/frame-order.md). Callbacks are public so the engine can tell, per class, which of them a
// class overrides; a class that overrides none of the per-frame ones costs nothing per frame.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    const ClassInfo* classInfo() const { return classInfo_; }
    const std::string& className() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed calls by method name, in scaled time. They keep running while this component is
    // disabled or its object inactive, and end when the component is destroyed.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float firstDelay, float interval);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Routines run until their first wait at once. They keep running while this component is
    // disabled and end when its object becomes inactive or is destroyed.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    RoutineHandle startRoutine(std::string_view name, const MethodArg& arg = {});
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Engine callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onBackToForeground() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

  private:
    friend class SceneObject;
    friend class SceneManager;
    friend class ComponentLifecycle;
    friend class SceneBuilder;

    SceneObject* object_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    unsigned callbackFlags_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyQueued_ = false;
    int slots_[3] = {-1, -1, -1};  // positions in the per-frame lists
    int startSlot_ = -1;
};

// Per-class callback flags, found at compile time from which callbacks a class overrides.
template <class T>
constexpr unsigned callbackFlagsOf() {
    unsigned flags = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        flags |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        flags |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        flags |= kHasLateUpdate;
    return flags;
}

}  // namespace engine
