#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/MethodArg.h"

namespace engine {

// One call wired in a scene: a registered method of a component on an object, with its argument.
struct SceneCall {
    Ref<Component> target;
    std::string method;
    MethodArg arg;
};

// A list of calls set in a scene (a button's click, an object's on-enable events). Every call is
// checked when the scene loads: the object, the component, the method and the argument's type.
struct CallList {
    std::vector<SceneCall> calls;
    void invoke() const;
    bool empty() const { return calls.empty(); }
};

template <>
struct FieldCodec<CallList> {
    static std::string typeName() { return "calls"; }
    static void read(CallList& v, const Json& j, ReadContext& ctx);
    static Json write(const CallList& v, WriteContext& ctx);
};

}  // namespace engine
