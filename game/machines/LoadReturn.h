#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// No dead ends with loose loads: on the parent of a task's items (level 1's rocks), it puts an
// item that has come to rest out of the machine's reach back where it started after
// `returnAfter` seconds, with a short hint on the objective line. Out of reach is farther than
// `reach` or nearer than `nearest` (under the machine) from `reachFrom` on the ground plane,
// lying on something that is neither ground nor another item (a machine's rim, a cab roof), or
// fallen below the world. An item still tagged `loadTag` counts; a counted one ("Untagged") is
// left alone, and so is one in the bucket.
class LoadReturn : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> reachFrom;
    float reach = 7.5f;
    float nearest = 2.5f;
    std::string loadTag = "Rock";
    float returnAfter = 3.f;
    engine::Ref<engine::SceneObject> objectivePanel;
    std::string hint;
    float hintSeconds = 3.f;

    void start() override;
    void update() override;

    static void describe(engine::ClassBuilder<LoadReturn>& c);

  private:
    struct Item {
        engine::Ref<engine::SceneObject> object;
        glm::vec3 home{0.f};
        glm::quat turn{1.f, 0.f, 0.f, 0.f};
        float outOfReach = 0.f;  // seconds at rest out of reach
    };
    bool outOfReach(engine::SceneObject& item) const;
    void sendHome(Item& item);
    engine::Routine ShowHint();

    std::vector<Item> items_;
    std::string objectiveText_;
};

}  // namespace game
