#pragma once

#include <memory>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Texture.h"

namespace engine {

// Which way a filled image empties: a fuel gauge shrinks towards its origin edge.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2 };
// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
enum class FillOrigin { Start = 0, End = 1 };

// A coloured (or sprite) rectangle on a canvas; progress bars and gauges use its fill amount.
class Image : public Component {
  public:
    Color color{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<Texture> sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    float cornerRadius = 0.f;  // reference pixels; clamped to half the shorter side
    bool lip = false;          // a darker edge below, the look of a pressable slab
    bool raycastTarget = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1: a gauge drained below empty shows empty.
    void setFillAmount(float amount);

    static void describe(ClassBuilder<Image>& c);

  private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
