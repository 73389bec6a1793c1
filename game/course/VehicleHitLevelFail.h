#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

class GamePlayUIManager;

// On the player's vehicle: counts hits with traffic (one per 3 seconds at most) and calls up the
// crash dialog after the third, and drains the fuel gauge in fixed steps at the level's pace,
// calling up the fuel dialog when it is empty.
class VehicleHitLevelFail : public engine::Component {
  public:
    bool once = false;
    bool twice = false;
    bool thrice = false;
    engine::Ref<engine::SceneObject> crashedSound;
    engine::Ref<engine::Image> fuelGuage;
    engine::Ref<engine::TextLabel> collisionsRemaining;
    engine::Ref<GamePlayUIManager> refGamePlayUIManager;

    // One step of the gauge.
    static constexpr float kStep = 0.03f;
    static constexpr float kLowFuel = 0.4f;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void EmptyFuel();
    void StartInvoke();
    void CancelInvoke();
    engine::Routine EnableCollision(float delayTime);
    engine::Routine CrashVehicle(float delayTime);

    bool canCollide() const { return canCollide_; }
    int levelNumber() const { return levelNumber_; }

    // Seconds of game time between drain steps on a level (1-10), and before the first one.
    struct Drain {
        float firstDelay = 0.f;
        float interval = 0.f;
        float intervalAfterRefill = 0.f;
    };
    // Nothing for a level without a drain (level 10 and anything outside 1-9).
    static const Drain* drainOf(int level);

    static void describe(engine::ClassBuilder<VehicleHitLevelFail>& c);

  private:
    void countHit(bool& flag, int number, const char* label);

    bool canCollide_ = true;
    int levelNumber_ = 0;
    bool drains_ = false;  // this level drains the tank at all
};

}  // namespace game
