#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"

namespace engine {

// A horizontal slider (the volume setting): dragging across its rectangle sets the value; the
// fill image shows it as a bar.
class Slider : public Component {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool interactable = true;
    Ref<Image> fill;
    CallList onValueChanged;

    float value() const { return value_; }
    // Clamped to min..max; runs onValueChanged when it changes.
    void setValue(float value);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void start() override;

    static void describe(ClassBuilder<Slider>& c);

  private:
    void showValue();
    float value_ = 1.f;
};

}  // namespace engine
