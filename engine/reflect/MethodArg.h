#pragma once

#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

// The one optional argument of a method that scenes, buttons and timed calls can call by name.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Ref<SceneObject>>;

enum class ArgKind { None, Int, Float, String, Bool, Object };

const char* argKindName(ArgKind kind);

}  // namespace engine
