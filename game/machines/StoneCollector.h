#pragma once

#include <memory>
#include <vector>

#include "engine/component/Component.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

class TextureOffsetChagne;

// The stone feeder: switched on, its belt runs and it lets out a stone at once, then one a second
// from the third second, for `_time` seconds. Then the belt stops, the stones still on it halt,
// the feeder's own animation plays and the level is complete five seconds later. Whether the
// feeders are done is shared by the whole level and false again with each level load.
class StoneCollector : public engine::Component {
  public:
    std::shared_ptr<engine::Prefab> _stonePrefab;
    engine::Ref<engine::SceneObject> _stonePosition;
    float _time = 15.f;
    std::vector<engine::Ref<TextureOffsetChagne>> _textureOffsetMeshes;

    static constexpr float kFirstRepeatSeconds = 3.f;
    static constexpr float kRepeatSeconds = 1.f;
    static constexpr float kClosingShotSeconds = 5.f;

    void onEnable() override;

    void CollectStones();
    engine::Routine Wait();

    static bool done() { return done_; }
    static void hookLevelReset();
    static void ResetForNewRun() { done_ = false; }

    static void describe(engine::ClassBuilder<StoneCollector>& c);

  private:
    void runBelts(bool running);

    static inline bool done_ = false;
};

}  // namespace game
