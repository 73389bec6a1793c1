/*
 * Registers the label's fields by name and does nothing else; UiDrawList reads them to wrap, align
 * and draw the text.
 */
#include "engine/ui/TextLabel.h"

namespace engine {

void TextLabel::describe(ClassBuilder<TextLabel>& c) {
    c.doc("Text on a canvas.");
    c.field("text", &TextLabel::text, "What it says");
    c.field("fontSize", &TextLabel::fontSize, "Height in reference pixels (1280 x 720)");
    c.field("color", &TextLabel::color, "Text colour");
    c.field("alignment", &TextLabel::alignment, "0 left, 1 centre, 2 right");
    c.field("shadow", &TextLabel::shadow, "Dark drop shadow for readability");
}

}  // namespace engine
