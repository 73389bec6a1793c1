#pragma once

#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A trigger volume inside a bucket (or on a hook) that knows what it carries: the items tagged
// `loadTag` inside it. Each time it starts carrying at least one item raised to `raisedHeight`
// (its world height, metres) it runs `onRaised`, so a level's "lift" hint goes on when a rock is
// really in the raised bucket, not when the bucket passes some place. While a raised load rides
// in it, `whereTo` (a marker where the load goes, such as a ring in a dumper's bed) is shown.
class LoadCarrier : public engine::Component {
  public:
    std::string loadTag = "Rock";
    float raisedHeight = 2.f;
    engine::CallList onRaised;
    engine::Ref<engine::SceneObject> whereTo;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void update() override;

    int carried() const;
    bool raised() const { return raised_; }

    static void describe(engine::ClassBuilder<LoadCarrier>& c);

  private:
    std::vector<engine::Ref<engine::SceneObject>> inside_;
    bool raised_ = false;
};

}  // namespace game
