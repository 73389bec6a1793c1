#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace game {

// Lays the gameplay screen's on-screen pads out the player's way, as chosen in the main menu's
// settings: their size ("PadSize": small, medium as designed, large), a left-handed layout
// ("LeftHanded": the pedals and the arm pads mirrored to the other side, each pair of opposite
// pads kept in its order, left before right) and how solid they look ("PadOpacity"). The scene
// lays the pads out for the right hand at medium size; this scales each cluster of pads about its
// corner nearest the screen edge it hugs, and mirrors it, always from the designed layout, so
// applying it again changes nothing.
class PadLayout : public engine::Component {
  public:
    // Objects whose children are the pads and their captions; a listed group inside another
    // one is laid out once, by its own entry.
    std::vector<engine::Ref<engine::SceneObject>> groups;
    // Scale of each "PadSize", 0 small .. 2 large.
    std::vector<float> sizes{0.8f, 1.f, 1.25f};

    void awake() override;
    // Lays the pads out from the stored choices.
    void Apply();

    static void describe(engine::ClassBuilder<PadLayout>& c);

  private:
    struct DesignedRect {
        engine::Ref<engine::RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        // The point its position is scaled about: the near corner of the cluster of pads that
        // shares its anchor, so a cluster keeps its margin and grows away from the screen edge.
        glm::vec2 scaledAbout{0.f};
    };
    struct DesignedLabel {
        engine::Ref<engine::TextLabel> label;
        float fontSize;
        engine::TextAlign alignment;
    };
    struct DesignedImage {
        engine::Ref<engine::Image> image;
        float cornerRadius;
        engine::Color color;
        bool pad;  // the face of a pad: it takes the player's opacity
    };

    void recordDesign();
    void record(engine::SceneObject& object);
    void findClusterCorners(std::size_t firstOfGroup);
    bool isGroup(const engine::SceneObject& object) const;
    void layRects(float scale, bool mirror);
    void keepPairsInOrder();

    bool recorded_ = false;
    std::vector<DesignedRect> rects_;
    std::vector<DesignedLabel> labels_;
    std::vector<DesignedImage> images_;
};

}  // namespace game
