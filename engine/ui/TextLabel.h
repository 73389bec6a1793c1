#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A line or block of text on a canvas.
class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 32.f;
    Color color{1.f, 1.f, 1.f, 1.f};

    static void describe(ClassBuilder<TextLabel>& c);
};

}  // namespace engine
