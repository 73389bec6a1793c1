#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

enum class TextAlign { Left = 0, Centre = 1, Right = 2 };

// A line or block of text on a canvas, laid out inside its rectangle and centred vertically.
class TextLabel : public Component {
  public:
    std::string text;
    float fontSize = 32.f;
    Color color{1.f, 1.f, 1.f, 1.f};
    TextAlign alignment = TextAlign::Centre;
    bool shadow = true;  // a soft dark copy under the text keeps it readable on a bright sky

    static void describe(ClassBuilder<TextLabel>& c);
};

}  // namespace engine
