/*
 * Loads, saves and runs lists of method calls wired in scene data. Reading checks an entry's shape
 * at once, and its argument too where the registry knows the class and method. The target goes to
 * the deferred references, because its object may come later in the file. Once the objects exist,
 * bindCall fills in the target, and that target alone decides whether invoke runs the call. An
 * entry that failed a check stays in the list without a target.
 */
#include "engine/reflect/CallList.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Sets the target last, after the class, the component and the method have been found, so a call
// bound here has a method that invoke can look up. The result is the error text, or empty on
// success, as deferReference expects.
std::string bindCall(SceneCall& call, SceneObject* object, const std::string& type,
                     const std::string& method) {
    const ClassInfo* info = Registry::global().find(type);
    if (!info)
        return fmt::format("unknown component class \"{}\"", type);
    Component* component = nullptr;
    for (const auto& c : object->components()) {
        // Compares the registered class itself, so a component whose derived class has its own
        // ClassInfo is no match. Of two components of the class, the first in the object's list is
        // taken.
        if (c->classInfo() == info) {
            component = c.get();
            break;
        }
    }
    if (!component)
        return fmt::format("\"{}\" has no {} component", object->name(), type);
    const MethodInfo* m = info->method(method);
    if (!m)
        return fmt::format("{} has no method \"{}\"", type, method);
    call.target = component;
    return {};
}

ArgKind kindOf(const Json& j) {
    if (j.is_null())
        return ArgKind::None;
    if (j.is_boolean())
        return ArgKind::Bool;
    // Must come before is_number, which is true for integers as well: 3 gives Int, 3.0 gives
    // Float.
    if (j.is_number_integer())
        return ArgKind::Int;
    if (j.is_number())
        return ArgKind::Float;
    return ArgKind::String;
}

}  // namespace

void CallList::invoke() const {
    for (const SceneCall& call : calls) {
        Component* target = call.target.get();
        if (!target)
            continue;  // its object was destroyed since the scene loaded
        const MethodInfo* m = target->classInfo()->method(call.method);
        if (m->isRoutine()) {
            target->startRoutine(call.method, call.arg);
        } else {
            m->call(*target, call.arg);
        }
    }
}

void FieldCodec<CallList>::read(CallList& v, const Json& j, ReadContext& ctx) {
    v.calls.clear();
    if (!j.is_array())
        return ctx.error("expected an array of calls, got " + jsonKind(j));
    // Sized once, before the loop: the deferred binders below keep references to these elements,
    // so growing or shrinking the list before they have run would leave them dangling.
    v.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("component") ||
            !c.contains("method") || !c["component"].is_string() || !c["method"].is_string()) {
            ctx.error("a call needs \"target\", and \"component\" and \"method\" strings");
            continue;
        }
        SceneCall& call = v.calls[i];
        const std::string type = c["component"].get<std::string>();
        const std::string method = c["method"].get<std::string>();
        call.method = method;
        const Json arg = c.value("arg", Json());
        const ClassInfo* info = Registry::global().find(type);
        // An unknown class or method leaves m null and skips the argument checks; bindCall reports
        // it when the target is resolved.
        const MethodInfo* m = info ? info->method(method) : nullptr;
        // The kinds must match, with two exceptions: a whole number such as 2 may go to a float
        // method, and a string may go to an object method, as the object's path.
        if (m && m->arg != kindOf(arg) &&
            !(m->arg == ArgKind::Float && kindOf(arg) == ArgKind::Int) &&
            !(m->arg == ArgKind::Object && kindOf(arg) == ArgKind::String)) {
            ctx.error(fmt::format("{}.{} takes {}, the call passes {}", type, method,
                                  argKindName(m->arg), argKindName(kindOf(arg))));
            continue;
        }
        if (m && m->argNamesScene && arg.is_string()) {
            if (auto problem = SceneManager::sceneNameProblem(arg.get<std::string>());
                !problem.empty()) {
                ctx.error(fmt::format("{}.{}: {}", type, method, problem));
                continue;
            }
        }
        // Only the method's declaration tells an object path from plain text, since both are JSON
        // strings.
        if (m && m->arg == ArgKind::Object) {
            readObjectReference(arg, ctx, [&call](SceneObject* o) {
                call.arg = Ref<SceneObject>(o);
                return std::string();
            });
        } else if (arg.is_boolean()) {
            call.arg = arg.get<bool>();
        } else if (arg.is_number_integer()) {
            call.arg = arg.get<int>();
        } else if (arg.is_number()) {
            call.arg = arg.get<float>();
        } else if (arg.is_string()) {
            call.arg = arg.get<std::string>();
        }
        // The binder copies type and method because it runs after this iteration's locals are
        // gone. A null target queues nothing, so the call stays idle.
        readObjectReference(c["target"], ctx, [&call, type, method](SceneObject* o) {
            return bindCall(call, o, type, method);
        });
    }
}

Json FieldCodec<CallList>::write(const CallList& v, WriteContext& ctx) {
    Json out = Json::array();
    for (const SceneCall& call : v.calls) {
        Json c;
        Component* target = call.target.get();
        // An unbound call is saved with a null target and an empty class name, but keeps its
        // method name.
        c["target"] = target ? Json(ctx.pathOf(target->object())) : Json(nullptr);
        c["component"] = target ? target->className() : std::string();
        c["method"] = call.method;
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Ref<SceneObject>>) {
                    // A call without an argument gets no "arg" key at all; read takes the missing
                    // key as null.
                    c["arg"] = a ? Json(ctx.pathOf(*a)) : Json(nullptr);
                } else if constexpr (!std::is_same_v<A, std::monostate>) {
                    c["arg"] = a;
                }
            },
            call.arg);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace engine
