#pragma once

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A coloured (or sprite) rectangle on a canvas; progress bars and gauges use its fill amount.
class Image : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1: a gauge drained below empty shows empty.
    void setFillAmount(float amount);

    static void describe(ClassBuilder<Image>& c);

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
