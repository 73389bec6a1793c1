#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

void Image::describe(ClassBuilder<Image>& c) {
    c.doc("Rectangle on a canvas with a colour and a fill amount.");
    c.field("color", &Image::color, "Tint");
    c.field("fillAmount", &Image::fillAmount_, "How much is filled, 0..1");
}

}  // namespace engine
