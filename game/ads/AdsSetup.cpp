/*
 * Installs the ad and analytics services for a run and gives scenarios one check and one step for
 * adverts. setUpAds installs first and registers the scenario entries once that has worked; the
 * check and the step then reach the ad code through the façade's static Instance and return a
 * problem as text.
 */
#include "game/ads/AdsSetup.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/services/AdScenarioSteps.h"
#include "engine/services/PlatformServices.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/ads/AdsManagerWrapper.h"

namespace game {
namespace {

// { "adAvailable": "interstitial" | "rewarded", "equals": false }: the façade's own answer, as a
// caller that checks before it offers a video would get it.
std::string checkAvailable(const nlohmann::json& c, engine::ScenarioRunner::Context&) {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return "no ad façade in the loaded scenes";
    const std::string kind =
        c["adAvailable"].is_string() ? c["adAvailable"].get<std::string>() : "";
    bool available = false;
    if (kind == "interstitial") {
        available = ads->IsInterstitialAvailable();
    } else if (kind == "rewarded") {
        available = ads->IsRewardedVideoAvailable();
    } else {
        return "\"adAvailable\" takes \"interstitial\" or \"rewarded\"";
    }
    // Without "equals" the check expects an advert to be there. With "equals": false and a
    // rewarded advert ready, the two values differ and the text reads "the rewarded advert is
    // available".
    const bool expected = c.value("equals", true);
    return available == expected
               ? ""
               : fmt::format("the {} advert is {}available", kind, available ? "" : "not ");
}

// { "requestRewardedVideo": "handler" | "video" }: a caller asks for a rewarded video, through
// ShowRewardedInterStitialHandler or ShowRewardedVideo, with a grant that only writes its log line.
std::string stepRequestRewardedVideo(const nlohmann::json& s, engine::ScenarioRunner::Context&) {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads)
        return "no ad façade in the loaded scenes";
    // Captures nothing, so it can still run long after this step has returned.
    auto grant = [] { engine::Log::info(kScenarioGrantLine); };
    const std::string how = s["requestRewardedVideo"].is_string()
                                ? s["requestRewardedVideo"].get<std::string>()
                                : "handler";
    if (how == "handler") {
        ads->ShowRewardedInterStitialHandler(grant);
    } else if (how == "video") {
        // The façade drops this request while InitSucceded is false, and the step reports no
        // problem even then; the grant's log line is what shows that a reward arrived.
        ads->ShowRewardedVideo(grant);
    } else {
        return "\"requestRewardedVideo\" takes \"handler\" or \"video\"";
    }
    return {};
}

}  // namespace

bool setUpAds(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
              bool headless, std::string& error) {
    // A given folder wins, headless or not. Without one, a headless run passes an empty path and a
    // normal run the default folder.
    const std::filesystem::path analyticsDir =
        dataDir ? *dataDir : (headless ? std::filesystem::path() : engine::defaultDataDir());
    if (!engine::installAdAndAnalyticsServices(engine, analyticsDir, headless, error))
        return false;
    engine::registerAdScenarioSteps();
    engine::ScenarioRunner::registerCheck("adAvailable", checkAvailable);
    engine::ScenarioRunner::registerStep("requestRewardedVideo", stepRequestRewardedVideo);
    return true;
}

}  // namespace game
