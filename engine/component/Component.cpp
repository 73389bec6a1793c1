/*
 * Passes a component's requests on to services of the running Engine: switching on and off goes to
 * the lifecycle, calls by method name to the timed calls, and coroutine-like work to the routines.
 * The component itself keeps little more than flags and pointers to its object and class info.
 * Calling or starting something by name goes through that class info first, so a name that does
 * not fit is logged and nothing is scheduled or started.
 */
#include "engine/component/Component.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::className() const {
    static const std::string unregistered = "(unregistered)";
    return classInfo_ ? classInfo_->name : unregistered;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // The flag is stored before the lifecycle runs, because wake() reads it again after awake() to
    // decide whether onEnable follows. Without an object or scene, or once destruction is queued,
    // only the flag changes.
    enabled_ = enabled;
    if (!object_ || !object_->scene() || destroyQueued_)
        return;
    auto& lifecycle = Engine::current().lifecycle();
    // Enabling under an inactive object calls nothing here. Disabling needs no such test, since
    // disable() returns at once when onEnable has not run.
    if (enabled && object_->activeInHierarchy()) {
        lifecycle.wake(*this);
    } else if (!enabled) {
        lifecycle.disable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

namespace {

// Returns null, after logging, for an unregistered class, an unknown name, a routine or a method
// that takes an argument.
const MethodInfo* plainMethod(const Component& c, std::string_view name) {
    const ClassInfo* info = c.classInfo();
    const MethodInfo* m = info ? info->method(name) : nullptr;
    if (!m || m->isRoutine() || m->arg != ArgKind::None) {
        Log::error(fmt::format("{} has no method \"{}\" without arguments to call by name",
                               c.className(), name));
        return nullptr;
    }
    return m;
}

}  // namespace

void Component::invoke(std::string_view method, float delay) {
    const MethodInfo* m = plainMethod(*this, method);
    if (!m)
        return;
    auto& engine = Engine::current();
    // The due time is absolute: at time 10 a delay of 2 gives 12. The interval of -1 marks a
    // single call, as invokeRepeating() turns away intervals of 0 or less.
    engine.timedCalls().schedule(*this, *m, engine.time().time() + delay, -1.0);
}

void Component::invokeRepeating(std::string_view method, float firstDelay, float interval) {
    const MethodInfo* m = plainMethod(*this, method);
    if (!m)
        return;
    if (interval <= 0.f) {
        Log::error(fmt::format("{}: repeating call \"{}\" needs an interval above 0", className(),
                               method));
        return;
    }
    auto& engine = Engine::current();
    engine.timedCalls().schedule(*this, *m, engine.time().time() + firstDelay, interval);
}

void Component::cancelInvoke(std::string_view method) {
    Engine::current().timedCalls().cancel(*this, method);
}

void Component::cancelInvoke() {
    Engine::current().timedCalls().cancelAll(*this);
}

bool Component::isInvoking(std::string_view method) const {
    return Engine::current().timedCalls().pending(*this, method);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // Only the object's state counts here, so a disabled component may still start routines.
    if (!object_ || !object_->activeInHierarchy() || destroyQueued_) {
        Log::error(fmt::format("{} on \"{}\" cannot start a routine while its object is inactive",
                               className(), object_ ? object_->name() : std::string()));
        return {};
    }
    return Engine::current().routines().start(*this, std::move(routine), std::move(name));
}

RoutineHandle Component::startRoutine(std::string_view name, const MethodArg& arg) {
    const MethodInfo* m = classInfo_ ? classInfo_->method(name) : nullptr;
    if (!m || !m->isRoutine()) {
        Log::error(fmt::format("{} has no routine \"{}\"", className(), name));
        return {};
    }
    // The routine object is created first; the other overload then checks that the object is
    // active and may still refuse it.
    return startRoutine(m->routine(*this, arg), std::string(name));
}

void Component::stopRoutine(RoutineHandle handle) {
    Engine::current().routines().stop(handle);
}

void Component::stopRoutine(std::string_view name) {
    Engine::current().routines().stop(*this, name);
}

void Component::stopAllRoutines() {
    Engine::current().routines().stopAll(*this);
}

}  // namespace engine
