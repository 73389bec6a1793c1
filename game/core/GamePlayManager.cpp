/*
 * Runs one level from set-up to result. awake picks the level and begins the level-1 intro or the
 * music, start sets the clock, the content and the steering, and update counts down. The end comes
 * as an event from EventManager, or from update when the time is up; LevelComplete and LevelFail
 * then freeze play, show a dialogue, silence the scene, record the result and schedule analytics.
 * GameEnd is a separate routine that leads to a win without passing through LevelComplete.
 */
#include "game/core/GamePlayManager.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/TextLabel.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/Ads_Analytics.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GamePlayUIManager.h"
#include "game/core/LevelResults.h"
#include "game/core/SoundManager.h"
#include "game/course/VehicleHitLevelFail.h"
#include "game/storage/PrefKeys.h"

namespace game {

using engine::Log;
using engine::Ref;
using engine::SceneObject;
using engine::setActive;

namespace {

constexpr float kFrozen = GameConstants::kFreezeTimeScale;

// Two digits at least, a minus sign before them for a negative number.
std::string twoDigits(int value) {
    // The width in the format counts the minus sign, so -5 formatted directly would give "-5";
    // adding the sign apart gives "-05".
    if (value < 0)
        return fmt::format("-{:02d}", -value);
    return fmt::format("{:02d}", value);
}

}  // namespace

void GamePlayManager::describe(engine::ClassBuilder<GamePlayManager>& c) {
    c.doc("Level manager: set-up, countdown, win and loss of one level.");
    c.field("gameStartCutscene", &GamePlayManager::gameStartCutscene, "Level-1 intro cut-scene");
    c.field("levels", &GamePlayManager::levels, "Parent of the ten level contents");
    c.field("controls", &GamePlayManager::controls, "Control groups hidden at the level's end");
    c.field("gpuic", &GamePlayManager::gpuic, "The gameplay screen");
    c.field("vehiclePosition", &GamePlayManager::vehiclePosition, "Scene reference only");
    c.field("gameEndCamera", &GamePlayManager::gameEndCamera, "Scene reference only");
    c.field("gameEndCameraPosition", &GamePlayManager::gameEndCameraPosition,
            "Scene reference only");
    c.field("levelCompleteSound", &GamePlayManager::levelCompleteSound, "Win jingle");
    c.field("levelFailSound", &GamePlayManager::levelFailSound, "Loss jingle");
    c.field("bgMusic", &GamePlayManager::bgMusic, "Music of levels 2 to 10");
    c.field("levelTime", &GamePlayManager::levelTime, "Countdown start per level, seconds")
        .range(1, 86400);
    c.field("fadingImage", &GamePlayManager::fadingImage, "Fades hidden after the level-1 intro");
    c.field("timer", &GamePlayManager::timer, "Seconds left on the clock");
    c.method("LevelFail", &GamePlayManager::LevelFail, "End the level as lost");
    c.method("LevelCompleteAnalytics", &GamePlayManager::LevelCompleteAnalytics);
    c.method("LevelFailAnalytics", &GamePlayManager::LevelFailAnalytics);
    c.method("GameEndAnalytics", &GamePlayManager::GameEndAnalytics);
    c.routine("DisableGameStartCutScene", &GamePlayManager::DisableGameStartCutScene);
    c.routine("GameEnd", &GamePlayManager::GameEnd, "Win after a 2 s pause (scene wiring only)");
}

void GamePlayManager::ResetForNewRun() {
    onceRevived = false;
    LevelResults::Clear();
}

std::string GamePlayManager::ClockText(float seconds) {
    // 125.7 seconds give 2 whole minutes and a rest of 5.7, cut to 5, so the clock reads "02:05".
    const int minutes = static_cast<int>(std::floor(seconds / 60.f));
    const int rest = static_cast<int>(std::fmod(seconds, 60.f));
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

void GamePlayManager::awake() {
    // Has to come first: the branch below, SetupLevel and the recorded result all depend on it.
    level_ = levelToPlay();
    SoundManager* sound = SoundManager::Instance.get();
    if (level_ == 1) {
        setActive(gameStartCutscene, true);
        if (sound)
            sound->StopMusic();
        startRoutine(DisableGameStartCutScene(), "DisableGameStartCutScene");
    } else if (sound) {
        sound->PlayMusic(bgMusic);
    }
    mainCamera = engine::Camera::main();
}

// "LevelNo" is set by the level selection before this scene loads. Started any other way (a
// fresh data folder and --scene Gameplay) it holds no level; level 1 is played then, for this run
// only, so every reader of "LevelNo" in the scene agrees and the saved progress stays as it was.
int GamePlayManager::levelToPlay() const {
    const int stored = PrefKeys::LevelNo.get();
    // The number of entries in levelTime is the upper limit, so a further level is refused until
    // it has a time there.
    if (stored >= 1 && static_cast<std::size_t>(stored) <= levelTime.size())
        return stored;
    Log::warning(fmt::format("\"LevelNo\" is {}, which is no level: level 1 is played", stored));
    engine::Prefs::keepForThisRun(PrefKeys::LevelNo.name(), 1);
    return 1;
}

void GamePlayManager::start() {
    SetupLevel();
}

void GamePlayManager::SetupLevel() {
    // Levels count from 1 and the entries from 0, so level 3 takes levelTime[2].
    if (level_ >= 1 && static_cast<std::size_t>(level_) <= levelTime.size())
        timer = levelTime[level_ - 1];
    // Level 1 is left out because DisableGameStartCutScene switches its content on near the end of
    // the intro.
    if (level_ != 1 && levels && level_ >= 1 &&
        static_cast<std::size_t>(level_) <= levels->childCount())
        levels->child(level_ - 1)->setActive(true);

    auto& vehicles = engine::VehicleSettings::current();
    // Each known choice writes both flags, so nothing of an earlier choice lingers in the shared
    // settings. An unknown value leaves them as they are.
    switch (PrefKeys::Controls.get()) {
        case 0:
            vehicles.steerByAccelerometer = false;
            vehicles.steerByWheel = false;
            break;
        case 1:
            vehicles.steerByAccelerometer = true;
            vehicles.steerByWheel = false;
            break;
        case 2:
            vehicles.steerByAccelerometer = false;
            vehicles.steerByWheel = true;
            break;
        default:
            break;
    }
}

// The level content appears half a second before the intro ends, under the intro's last fade.
engine::Routine GamePlayManager::DisableGameStartCutScene() {
    auto* timeline =
        gameStartCutscene ? gameStartCutscene->getComponent<engine::TimelinePlayer>() : nullptr;
    const float length = timeline ? static_cast<float>(timeline->duration()) : 0.f;
    co_await engine::WaitSeconds{length - 0.5f};
    if (levels && levels->childCount() > 0)
        levels->child(0)->setActive(true);
    if (timeline)
        timeline->stop();
    setActive(gameStartCutscene, false);
    // The fades stay up until the frame in which the cut-scene was switched off has finished.
    co_await engine::EndOfFrame{};
    for (auto& image : fadingImage)
        setActive(image, false);
}

void GamePlayManager::update() {
    timer -= engine::gameTime().deltaTime();
    // timeUsed_ goes into the level's result and stops at the end, while the timer may run on
    // without effect.
    if (!gameEnd)
        timeUsed_ += engine::gameTime().deltaTime();
    if (gpuic && gpuic->timeText)
        gpuic->timeText->text = ClockText(timer);
    // gameEnd also stops the time-up branch from running again after LevelFail has been called
    // below.
    if (timer > 0.f || gameEnd)
        return;
    // Once onceRevived is set, running out of time is a loss at once; otherwise the screen gets to
    // show its time-up dialogue.
    if (onceRevived) {
        Log::info("Fail Portion");
        timer = 0.f;
        LevelFail();
        return;
    }
    // gameEnd is still unset here, so this is called on each update for as long as the timer stays
    // at or below zero.
    if (gpuic)
        gpuic->ShowTimeupDialog();
}

void GamePlayManager::onEnable() {
    // Tied to the enabled state, so no level event reaches this object while CutSceneCamera keeps
    // it inactive. The lists are static and hold a plain pointer to this object, so each
    // subscription needs its match in onDisable, or a later event would call a destroyed manager.
    EventManager::SubscribeLevelComplete(
        EventManager::Handler::of<GamePlayManager, &GamePlayManager::LevelComplete>(this));
    EventManager::SubscribeLevelFailed(
        EventManager::Handler::of<GamePlayManager, &GamePlayManager::LevelFail>(this));
}

void GamePlayManager::onDisable() {
    // Handlers compare by target and function pointer, so one built afresh equals the one added in
    // onEnable and no token has to be kept.
    EventManager::UnsubscribeLevelComplete(
        EventManager::Handler::of<GamePlayManager, &GamePlayManager::LevelComplete>(this));
    EventManager::UnsubscribeLevelFailed(
        EventManager::Handler::of<GamePlayManager, &GamePlayManager::LevelFail>(this));
}

void GamePlayManager::hideControls() {
    for (auto& group : controls)
        setActive(group, false);
}

void GamePlayManager::LevelComplete() {
    gameEnd = true;
    engine::gameTime().setTimeScale(kFrozen);
    hideControls();
    if (gpuic)
        setActive(gpuic->levelCompleteDialogue, true);
    // Must come before the jingle is started, because it mutes the sources it finds, the jingle's
    // own included.
    StopAllAudio();
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayLevelEndSound(levelCompleteSound);
    unlockNextLevel();
    recordResult(true);
    GameConstants::LevelComplete(true);
    // If the event is raised again before the delay is over, cancelling first leaves one pending
    // report instead of two.
    cancelInvoke("LevelCompleteAnalytics");
    invoke("LevelCompleteAnalytics", 0.2f);
}

// Reached through the level-failed event and directly from update. It follows the same order as
// LevelComplete but unlocks nothing.
void GamePlayManager::LevelFail() {
    gameEnd = true;
    engine::gameTime().setTimeScale(kFrozen);
    hideControls();
    if (gpuic)
        setActive(gpuic->levelFailDialogue, true);
    StopAllAudio();
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayLevelEndSound(levelFailSound);
    recordResult(false);
    GameConstants::LevelFailed(true);
    cancelInvoke("LevelFailAnalytics");
    invoke("LevelFailAnalytics", 0.2f);
}

// The gauge is the player's vehicle's, the first one in play.
void GamePlayManager::recordResult(bool won) {
    // The first result stands: a loss raised after a win in the same level does not replace it,
    // and the time and fuel stay those of the first end.
    if (resultRecorded_)
        return;
    resultRecorded_ = true;
    // Stays -1 when no gauge is found, which keeps that case apart from an empty gauge at 0.
    float fuel = -1.f;
    auto* hazards = engine::scenes().findFirst<VehicleHitLevelFail>();
    if (hazards && hazards->fuelGuage)
        fuel = hazards->fuelGuage->fillAmount();
    LevelResults::Record({level_, won, timeUsed_, fuel});
}

bool GamePlayManager::unlockNextLevel() {
    const int opened = PrefKeys::LevelOpened.get();
    // Winning the newest opened level opens one more: with LevelOpened at 4, level 4 stores 5,
    // while a replay of level 2 changes nothing. A second win event finds 5 against 4 and stops
    // here. At 10 there is no further level to open.
    if (PrefKeys::LevelNo.get() != opened || opened > 9)
        return false;
    PrefKeys::LevelOpened.set(opened + 1);
    return true;
}

void GamePlayManager::LevelCompleteAnalytics() {
    if (Ads_Analytics* a = Ads_Analytics::Instance.get())
        a->LevelCompleteAd_Analytics(level_);
}

void GamePlayManager::LevelFailAnalytics() {
    if (Ads_Analytics* a = Ads_Analytics::Instance.get())
        a->LevelFailAd_Analytics(level_);
}

// A name of its own for GameEnd to schedule, so cancelling its pending report leaves one from
// LevelComplete alone.
void GamePlayManager::GameEndAnalytics() {
    LevelCompleteAnalytics();
}

// Everything goes quiet at the end of a level except the jingle that is about to play.
void GamePlayManager::StopAllAudio() {
    for (auto* source : engine::scenes().findAll<engine::AudioSource>(true)) {
        // Muted as well as disabled, so a source that other code enables again stays silent until
        // it is unmuted too.
        source->mute = true;
        source->setEnabled(false);
    }
    SoundManager* sound = SoundManager::Instance.get();
    // The loop can catch the jingle's source as well, and a disabled source could not play it.
    if (sound && sound->levelEndSound)
        sound->levelEndSound->setEnabled(true);
}

// A slower win kept for scene content that ends a level by name.
engine::Routine GamePlayManager::GameEnd() {
    // Unlike LevelComplete, this path adds nothing to LevelResults, leaves the controls as they
    // are and mutes just the audio source on this object.
    co_await engine::WaitSeconds{2.f};
    engine::gameTime().setTimeScale(kFrozen);
    if (gpuic)
        setActive(gpuic->levelCompleteDialogue, true);
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayLevelEndSound(levelCompleteSound);
    // The return value tells whether a level was really opened, so replaying an older level logs
    // no opening.
    if (unlockNextLevel())
        Log::info(fmt::format("Level Opened: {}", PrefKeys::LevelOpened.get()));
    Log::info(fmt::format("Level Played: {}", PrefKeys::LevelNo.get()));
    if (auto* own = object().getComponent<engine::AudioSource>())
        own->mute = true;
    GameConstants::LevelComplete(true);
    cancelInvoke("GameEndAnalytics");
    invoke("GameEndAnalytics", 0.2f);
}

}  // namespace game
