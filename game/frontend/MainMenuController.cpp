/*
 * Runs the main menu by switching panels on and off and reporting to the ad and analytics objects.
 * A back press takes the longest path: update either puts up an offer through ShowSpecialOffer or
 * goes to the exit dialog through OnBtnExit, and a declined offer ends at that dialog too. Offers
 * and dialogs are matched by a reward type from 1 to 5, resolved in offerDialog. The ad and
 * analytics objects are looked up at each use and skipped when absent.
 */
#include "game/frontend/MainMenuController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/Application.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/Ads_Analytics.h"
#include "game/core/GameConstants.h"
#include "game/frontend/ControlSettings.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {

void MainMenuController::describe(engine::ClassBuilder<MainMenuController>& c) {
    c.doc("Main menu: play, settings, store pages, exit dialog, offers and the login gift.");
    c.field("mainPanel", &MainMenuController::mainPanel, "The panel with the menu buttons");
    c.field("settingsPanel", &MainMenuController::settingsPanel, "Carries ControlSettings");
    c.field("exitPanel", &MainMenuController::exitPanel, "The exit dialog (Yes / No)");
    c.field("bgMusic", &MainMenuController::bgMusic, "Menu music");
    c.field("levelSelectionPanel", &MainMenuController::levelSelectionPanel, "Not used here");
    c.field("steeringDLG", &MainMenuController::steeringDLG, "Offer: steering wheel");
    c.field("tiltDLG", &MainMenuController::tiltDLG, "Offer: tilt");
    c.field("nightDLG", &MainMenuController::nightDLG, "Offer: night mode");
    c.field("rainDLG", &MainMenuController::rainDLG, "Offer: rain mode");
    c.field("petrolDLG", &MainMenuController::petrolDLG, "Offer: unlimited fuel");
    c.field("mapDLG", &MainMenuController::mapDLG, "Not used here");
    c.field("modeScreen", &MainMenuController::modeScreen, "The mode-selection screen");
    c.field("specialOfferVideoBtn", &MainMenuController::specialOfferVideoBtn, "Not used here");
    c.field("loginRewardPanel", &MainMenuController::loginRewardPanel, "First-login gift");
    c.method("OnBtnPlay", &MainMenuController::OnBtnPlay);
    c.method("OnBtnSettings", &MainMenuController::OnBtnSettings);
    c.method("ShowSpecialOffer", &MainMenuController::ShowSpecialOffer);
    c.method("NoThanks", &MainMenuController::NoThanks);
    c.method("OnBtnExit", &MainMenuController::OnBtnExit);
    c.method("OnBtnYes", &MainMenuController::OnBtnYes);
    c.method("OnBtnNo", &MainMenuController::OnBtnNo);
    c.method("OnBtnMoreApps", &MainMenuController::OnBtnMoreApps);
    c.method("OnBtnRateUs", &MainMenuController::OnBtnRateUs);
    c.method("OnBtnPrivacyPolicy", &MainMenuController::OnBtnPrivacyPolicy);
    c.method("OnBtnAgree", &MainMenuController::OnBtnAgree);
    c.method("loginRewardClaim", &MainMenuController::loginRewardClaim);
}

void MainMenuController::awake() {
    _instance = this;
}

void MainMenuController::onDestroy() {
    if (_instance.get() == this)
        _instance.reset();
}

// Runs again when the menu comes back from another screen, so an unclaimed gift is offered again
// then.
void MainMenuController::onEnable() {
    showLoginRewardIfUnclaimed();
}

void MainMenuController::start() {
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->ShowBanner(engine::AdPosition::Top, engine::AdSize::smartBanner());
    if (auto* analytics = engine::Engine::current().service<engine::AnalyticsSdk>())
        analytics->initialize();
    if (auto* sound = SoundManager::Instance.get())
        sound->PlayMusic(bgMusic);
    if (auto* analytics = Ads_Analytics::Instance.get()) {
        analytics->LoadMainSceneAds();
        analytics->MainMenuScreen();
    }
    // The player left a level from its pause dialog: that quit is reported here, once.
    if (GameConstants::Paused()) {
        // Cleared even when there is no analytics object to take the report, so the same quit is
        // not reported at a later start.
        GameConstants::Paused(false);
        if (auto* analytics = Ads_Analytics::Instance.get())
            analytics->MainMenuAd_Analytics(PrefKeys::LevelNo.get());
    }
    showLoginRewardIfUnclaimed();
}

void MainMenuController::showLoginRewardIfUnclaimed() {
    // Anything but a stored 1 counts as unclaimed. This only ever shows the panel; hiding it is
    // left to loginRewardClaim and the back key.
    if (PrefKeys::loginreward.get(0) != 1)
        engine::setActive(loginRewardPanel, true);
}

void MainMenuController::update() {
    if (!engine::Engine::current().input().backPressed())
        return;
    // Back hides the gift without claiming it, and the same press carries on below. As loginreward
    // is unchanged, the gift returns the next time the menu is enabled.
    engine::setActive(loginRewardPanel, false);
    // With the exit dialog or the settings open, back does nothing more here, so no offer is
    // stacked on top of them.
    if (isShown(exitPanel) || isShown(settingsPanel))
        return;
    auto* ads = AdsManagerWrapper::Instance.get();
    if (ads && ads->IsRewardedVideoAvailable())
        ShowSpecialOffer();
    else
        OnBtnExit();
}

void MainMenuController::OnBtnPlay() {
    SoundManager::Click();
    engine::setActive(modeScreen, true);
    object().setActive(false);
}

void MainMenuController::OnBtnSettings() {
    SoundManager::Click();
    engine::setActive(mainPanel, false);
    engine::setActive(settingsPanel, true);
    if (engine::SceneObject* panel = settingsPanel.get()) {
        if (auto* settings = panel->getComponent<ControlSettings>())
            settings->LockControls();
    }
}

// An unknown reward type finds no dialog, yet the main panel still comes back.
void MainMenuController::CloseOffer(int rewardType) {
    if (engine::SceneObject* dialog = offerDialog(rewardType))
        dialog->setActive(false);
    if (engine::SceneObject* panel = mainPanel.get())
        panel->setActive(true);
}

// An unknown type and a dialog the scene left unset both come back as null, so callers test the
// result. A sixth type needs a case here and a higher bound in the loop of NoThanks.
engine::SceneObject* MainMenuController::offerDialog(int rewardType) const {
    switch (rewardType) {
        case 1:
            return steeringDLG.get();
        case 2:
            return tiltDLG.get();
        case 3:
            return nightDLG.get();
        case 4:
            return rainDLG.get();
        case 5:
            return petrolDLG.get();
        default:
            return nullptr;
    }
}

// The offers go in a fixed order: the first reward still locked is the one put up.
void MainMenuController::ShowSpecialOffer() {
    SoundManager::Click();
    engine::setActive(mainPanel, false);
    for (const RewardUnlock& unlock : rewardUnlocks) {
        // A non-zero value means the reward is already unlocked: if the table lists types 1, 2 and
        // 3 in that order and only 3 is locked, the night dialog is the one shown.
        if (unlock.key->get(0) != 0)
            continue;
        if (engine::SceneObject* dialog = offerDialog(unlock.rewardType))
            dialog->setActive(true);
        return;
    }
    // Reached only when no reward in the table is still locked, which leaves nothing to offer.
    OnBtnExit();
}

void MainMenuController::NoThanks() {
    SoundManager::Click();
    // The call does not say which offer was declined, so all five dialogs are closed.
    for (int type = 1; type <= 5; ++type) {
        if (engine::SceneObject* dialog = offerDialog(type))
            dialog->setActive(false);
    }
    OnBtnExit();
}

void MainMenuController::OnBtnExit() {
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->ShowInterstitial();
    SoundManager::Click();
    engine::setActive(mainPanel, false);
    engine::setActive(exitPanel, true);
    if (auto* analytics = Ads_Analytics::Instance.get())
        analytics->AppExitAd_Analytics();
}

void MainMenuController::OnBtnYes() {
    SoundManager::Click();
    engine::Application::quit();
    if (auto* analytics = Ads_Analytics::Instance.get())
        analytics->ExitYesBtn_Analytics();
}

void MainMenuController::OnBtnNo() {
    SoundManager::Click();
    engine::setActive(exitPanel, false);
    engine::setActive(mainPanel, true);
    if (auto* analytics = Ads_Analytics::Instance.get())
        analytics->ExitNoBtn_Analytics();
}

void MainMenuController::OnBtnMoreApps() {
    SoundManager::Click();
    openStorePage("moreGames");
}

void MainMenuController::OnBtnRateUs() {
    SoundManager::Click();
    openStorePage("rateUs");
}

// The store addresses are a designer's setting, so a changed store listing needs no build.
void MainMenuController::openStorePage(const char* setting) {
    // Read again on each press, so an edited file counts from the next press on.
    const auto file = engine::Engine::current().assets().root() / "settings" / "store.json";
    std::string error;
    auto doc = engine::readJsonFile(file, error);
    if (!doc) {
        engine::Log::error(error);
        return;
    }
    // The key is tested before its value is used, and a value of another kind, such as a number,
    // is logged and opens nothing.
    if (!doc->contains(setting) || !(*doc)[setting].is_string()) {
        engine::Log::error(fmt::format("{}: \"{}\" must be an address", file.string(), setting));
        return;
    }
    engine::Application::openUrl((*doc)[setting].get<std::string>());
}

void MainMenuController::loginRewardClaim() {
    PrefKeys::loginreward.set(1);
    // Raises the level but never lowers it: 1 becomes 2, while a player already at 5 stays at 5.
    if (PrefKeys::LevelOpened.get() < 2)
        PrefKeys::LevelOpened.set(2);
    engine::setActive(loginRewardPanel, false);
}

}  // namespace game
