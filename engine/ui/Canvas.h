#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A screen overlay that holds UI elements; disabling it hides everything under it.
class Canvas : public Component {
public:
    int sortOrder = 0;

    static void describe(ClassBuilder<Canvas>& c);
};

}  // namespace engine
