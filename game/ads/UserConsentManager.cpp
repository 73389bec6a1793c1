/*
 * Decides at start what the scene needs. In the scene with build index 0 it either reuses the
 * saved answer or opens the question; in others it swaps the backdrop for the privacy button. A
 * saved or fresh answer goes to initializeAds and, in the first scene, on to LoadNextScene, which
 * asks for the app-open advert and then loads the following scene.
 */
#include "game/ads/UserConsentManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/AnalyticsSdk.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

void initializeAds(bool agreed) {
    if (auto* ads = AdsManagerWrapper::Instance.get())
        ads->initialize(agreed);
}

}  // namespace

void UserConsentManager::describe(engine::ClassBuilder<UserConsentManager>& c) {
    c.doc("Consent question at first start; starts the ad and analytics services.");
    c.field("TermsPanel", &UserConsentManager::TermsPanel, "The question with yes and no buttons");
    c.field("PrivacyButton", &UserConsentManager::PrivacyButton, "Opens the question again");
    c.field("Background", &UserConsentManager::Background, "Backdrop of the first scene");
    c.method("OnClickYes", &UserConsentManager::OnClickYes);
    c.method("OnClickNo", &UserConsentManager::OnClickNo);
    c.method("OnClickPrivacy", &UserConsentManager::OnClickPrivacy);
    c.routine("LoadNextScene", &UserConsentManager::LoadNextScene);
}

bool UserConsentManager::inFirstScene() const {
    auto& scenes = engine::scenes();
    return scenes.buildIndexOf(scenes.activeSceneName()) == 0;
}

void UserConsentManager::start() {
    if (!inFirstScene()) {
        setActive(Background, false);
        setActive(PrivacyButton, true);
    } else if (PrefKeys::TermsShown.get() != 0) {
        // TermsShown was tested first because a stored 0 here can also be a real "no", which must
        // not bring the question up again.
        userConsent = PrefKeys::userConsent.get() != 0;
        initializeAds(userConsent);
        startRoutine("LoadNextScene");
    } else {
        setActive(TermsPanel, true);
    }
    if (auto* analytics = engine::Engine::current().service<engine::AnalyticsSdk>()) {
        analytics->initialize();
    }
}

void UserConsentManager::OnClickYes() {
    answer(true);
}

void UserConsentManager::OnClickNo() {
    answer(false);
}

void UserConsentManager::OnClickPrivacy() {
    setActive(TermsPanel, true);
}

void UserConsentManager::answer(bool agreed) {
    PrefKeys::userConsent.set(agreed ? 1 : 0);
    PrefKeys::TermsShown.set(1);
    userConsent = agreed;
    initializeAds(userConsent);
    setActive(TermsPanel, false);
    // Answering again from a later scene changes the stored choice but must not move the player
    // on.
    if (inFirstScene())
        startRoutine("LoadNextScene");
}

engine::Routine UserConsentManager::LoadNextScene() {
    // The advert is asked for after 12 seconds and the scene changes 2 seconds later, 14 in all,
    // whether or not an advert appears.
    co_await engine::WaitSeconds{12.f};
    if (auto* ads = AdsManagerWrapper::Instance.get()) {
        engine::Log::error("OpenAdFromSplash");
        ads->ShowAppOpen();
    }
    co_await engine::WaitSeconds{2.f};
    auto& scenes = engine::scenes();
    const int next = scenes.buildIndexOf(scenes.activeSceneName()) + 1;
    // With three scenes in the list, index 2 gives next = 3 and nothing is loaded. An index of -1
    // would give 0, which is refused too, so the first scene never loads itself again.
    if (next <= 0 || next >= static_cast<int>(scenes.buildList().size()))
        co_return;
    scenes.loadSceneAsync(scenes.buildList()[next]);
}

}  // namespace game
