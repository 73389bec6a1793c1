/*
 * Grants menu rewards and keeps the level video button on the right lock. ShowVideo stores the
 * type, and GiveReward reads it back once the advert has paid out, or at once off a phone. Type 0
 * goes to openNextLevel, which updates the level screen and the saved progress; other types go to
 * grantUnlock, which sets a saved flag and closes the offer.
 */
#include "game/rewards/RewardedVideo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/frontend/MainMenuController.h"
#include "game/rewards/RewardUnlocks.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

// A next level exists only while the opened count is 1 to 9.
constexpr int kLastLevel = 10;

bool rewardedReady() {
    auto* ads = AdsManagerWrapper::Instance.get();
    return ads && ads->IsRewardedVideoAvailable();
}

}  // namespace

void RewardedVideo::describe(engine::ClassBuilder<RewardedVideo>& c) {
    c.doc("Menu rewards for watched videos: next level (0) and the five offers (1-5).");
    c.field("refMainMenuController", &RewardedVideo::refMainMenuController,
            "Found at start in MainMenu");
    c.field("videoBtns", &RewardedVideo::videoBtns,
            "Level video buttons; element i is on the lock of level i + 2");
    c.field("rewardBtn", &RewardedVideo::rewardBtn, "Not used by the component");
    c.method("ShowVideo", &RewardedVideo::ShowVideo, "Reward type 0-5");
}

void RewardedVideo::start() {
    // The level manager and gameplay screen of "Gameplay" are looked up by their own component;
    // this one only needs the menu.
    if (engine::scenes().activeSceneName() == "MainMenu")
        refMainMenuController = engine::scenes().findFirst<MainMenuController>(true);
    if (rewardedReady())
        showVideoButtonOfFirstLockedLevel();
    engine::Log::info("**** uncomment video availability call ****");
}

// The button index is the opened count less one: with 3 levels open it is element 2, on the lock
// of level 4. With all 10 open there is nothing to show.
void RewardedVideo::showVideoButtonOfFirstLockedLevel() {
    const int opened = PrefKeys::LevelOpened.get(PrefKeys::LevelOpenedRewardButtonDefault);
    if (opened < 1 || opened > kLastLevel - 1)
        return;
    const auto index = static_cast<std::size_t>(opened - 1);
    if (index < videoBtns.size() && videoBtns[index])
        videoBtns[index]->setActive(true);
}

void RewardedVideo::ShowVideo(int rewardID) {
    // Kept in a member because the grant callback takes no argument; a second call before the
    // grant replaces the type.
    rewardType = rewardID;
    if (!engine::Application::isMobile()) {
        GiveReward();
        engine::Log::info("**** main menu rewards ****");
        return;
    }
    engine::Log::info("**** show video ****");
    auto* ads = AdsManagerWrapper::Instance.get();
    // Without the ads wrapper a press on a phone grants nothing.
    if (!ads)
        return;
    ads->ShowRewardedVideo(AdsManagerWrapper::grantTo(*this, &RewardedVideo::GiveReward));
}

void RewardedVideo::GiveReward() {
    if (rewardType == 0)
        openNextLevel();
    else
        grantUnlock(rewardType);
}

// Updates the screen first, then the saved count. A missing button skips only the screen part, and
// the level is still opened.
void RewardedVideo::openNextLevel() {
    const int n = PrefKeys::LevelOpened.get();
    if (n < 1 || n > kLastLevel - 1)
        return;
    const auto index = static_cast<std::size_t>(n - 1);
    engine::SceneObject* button = index < videoBtns.size() ? videoBtns[index].get() : nullptr;
    if (button) {
        button->setActive(false);
        engine::Log::info(fmt::format("**** button name : {} ****", button->name()));
        // Climbs from the video button to the lock overlay, which is hidden, and on to the level
        // button, which becomes pressable. Each parent is checked, so a shorter hierarchy just
        // ends the climb.
        if (engine::SceneObject* overlay = button->parent()) {
            overlay->setActive(false);
            engine::Log::info(fmt::format("**** parent name : {} ****", overlay->name()));
            if (engine::SceneObject* level = overlay->parent()) {
                if (auto* b = level->getComponent<engine::Button>())
                    b->interactable = true;
            }
        }
        engine::Log::info("**** unlocked level ****");
    }
    PrefKeys::LevelOpened.set(std::min(n + 1, kLastLevel));
    // Must follow the save, since the count is read again there: going from 3 to 4 moves the video
    // button on to the lock of level 5.
    if (rewardedReady())
        showVideoButtonOfFirstLockedLevel();
}

void RewardedVideo::grantUnlock(int type) {
    const PrefKey<int>* key = PrefKeys::unlockedByReward(type);
    // A type without a saved flag ends here, before anything is logged or closed.
    if (!key)
        return;
    engine::Log::info(rewardUnlockLine(type));
    key->set(1);
    MainMenuController* menu = refMainMenuController.get();
    // The reference is filled only in the MainMenu scene; elsewhere the unlock is saved all the
    // same and no dialog is closed.
    if (menu)
        menu->CloseOffer(type);
}

}  // namespace game
