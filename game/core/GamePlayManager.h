#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

class GamePlayUIManager;

// Runs one level of the "Gameplay" scene: picks the level's content, plays the level-1 intro or
// the level music, hands the control scheme to the vehicles, counts the level's time down on the
// clock and turns the two level events into a won or a lost level.
class GamePlayManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> gameStartCutscene;
    engine::Ref<engine::SceneObject> levels;  // child N-1 holds level N
    std::vector<engine::Ref<engine::SceneObject>> controls;
    engine::Ref<GamePlayUIManager> gpuic;
    std::vector<engine::Ref<engine::SceneObject>> vehiclePosition;
    engine::Ref<engine::SceneObject> gameEndCamera;
    std::vector<engine::Ref<engine::SceneObject>> gameEndCameraPosition;
    std::shared_ptr<engine::AudioClip> levelCompleteSound;
    std::shared_ptr<engine::AudioClip> levelFailSound;
    std::shared_ptr<engine::AudioClip> bgMusic;
    std::vector<float> levelTime;  // element N-1 for level N
    std::vector<engine::Ref<engine::SceneObject>> fadingImage;
    float timer = 0.f;  // seconds left; the time-up grant adds to it

    // The one extension of time of the whole run of the app has been granted.
    static inline bool onceRevived = false;

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void LevelFail();

    int level() const { return level_; }
    bool gameEnded() const { return gameEnd; }

    // "mm:ss" of a countdown value: minutes rounded down, seconds the remainder with the sign of
    // the value and the fraction dropped, so -0.01 reads "-01:00".
    static std::string ClockText(float seconds);

    static void describe(engine::ClassBuilder<GamePlayManager>& c);
    static void ResetForNewRun();

  private:
    void LevelComplete();
    void LevelCompleteAnalytics();
    void LevelFailAnalytics();
    void GameEndAnalytics();
    engine::Routine DisableGameStartCutScene();
    engine::Routine GameEnd();

    int levelToPlay() const;
    void SetupLevel();
    void StopAllAudio();
    void hideControls();
    // Winning the highest open level opens the next one, never beyond 10; true when it did.
    bool unlockNextLevel();
    // Once a level: how it ended, for the demo's table.
    void recordResult(bool won);

    int level_ = 0;
    engine::Ref<engine::Camera> mainCamera;
    bool gameEnd = false;
    bool resultRecorded_ = false;
    float timeUsed_ = 0.f;
};

}  // namespace game
