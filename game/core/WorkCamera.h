#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// The camera for working a machine's arm or a crane: it keeps the tool (a bucket, a hook) and its
// targets (a pile, a dumper's bed, a drop zone, the nearest pipe) in frame from a high
// three-quarter view, so depth can be read at a glance. The "View" button (key C, or an on-screen
// button calling SwitchView) steps through its views. A view is (yaw, pitch, room, turns): the
// direction the camera looks in degrees (yaw 0 looks along +Z, pitch down), how far back it stands
// compared with the distance that just fits everything (1 or more), and 1 to turn the yaw with
// `turnWith` (the machine's turret) for a view over the operator's shoulder.
class WorkCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> tool;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    // Of these only the one nearest the tool is framed, while it is on and not carried by the
    // tool: of the pipes and placeholders round a crane, the one being worked.
    std::vector<engine::Ref<engine::SceneObject>> nearestOf;
    std::vector<glm::vec4> views{{20.f, 40.f, 1.f, 0.f}};
    engine::Ref<engine::SceneObject> turnWith;
    float follow = 4.f;       // how quickly it catches up, per second of real time
    float minDistance = 8.f;  // never closer than this (m)
    // The part of the picture the screen's panels leave clear: its top and bottom (-1..1 up the
    // picture) and its side (0..1 across): the clock and objective line cover the top, the pads
    // the sides.
    glm::vec3 clearArea{0.35f, -0.85f, 0.62f};
    int view = 0;

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    void SwitchView();
    // The one of `nearestOf` framed now, if any.
    engine::SceneObject* nearestTarget() const;

    static void describe(engine::ClassBuilder<WorkCamera>& c);

  private:
    struct Shot {
        glm::vec3 eye;
        glm::vec3 look;
    };
    Shot aim() const;
    glm::vec3 forwardOf(const glm::vec4& v) const;
    void place(const Shot& shot);

    Shot current_{};
    bool viewHeld_ = false;
};

}  // namespace game
