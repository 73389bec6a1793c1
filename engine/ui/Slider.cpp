/*
 * Holds a value between two ends and mirrors it in the fill image. Changes pass through
 * setValue(), which clamps, stores, redraws the bar and then notifies; setNormalizedValue() only
 * converts a 0..1 fraction and hands it on.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) {
    // The ends may be given in reverse order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Compared after clamping, so pushing past an end already reached notifies nobody. The
    // listeners run last and therefore read the new value.
    const bool changed = v != value_;
    value_ = v;
    showValue();
    if (changed)
        onValueChanged.invoke();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0.f;
    // The clamp matters when an end is moved after the value was set.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::start() {
    showValue();
}

void Slider::showValue() {
    if (Image* image = fill.get())
        image->setFillAmount(normalizedValue());
}

void Slider::describe(ClassBuilder<Slider>& c) {
    c.doc("Horizontal slider; drag to set a value between min and max.");
    c.field("minValue", &Slider::minValue, "Value at the left end");
    c.field("maxValue", &Slider::maxValue, "Value at the right end");
    c.field("value", &Slider::value_, "Current value");
    c.field("interactable", &Slider::interactable, "Can be dragged");
    c.field("fill", &Slider::fill, "Image that shows the value as a bar");
    c.field("onValueChanged", &Slider::onValueChanged, "Calls made when the value changes");
}

}  // namespace engine
