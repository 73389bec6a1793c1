/*
 * Passes a call on to the ad wrapper's ShowInterstitial, and does nothing when there is no wrapper
 * instance.
 */
#include "game/course/mainscript.h"

#include "game/ads/AdsManagerWrapper.h"

namespace game {

void mainscript::describe(engine::ClassBuilder<mainscript>& c) {
    c.doc("Asks the ad service for an interstitial.");
    c.method("Showad", &mainscript::Showad, "Show an interstitial (the number is not used)");
}

void mainscript::Showad(int /*index*/) {
    if (AdsManagerWrapper::Instance)
        AdsManagerWrapper::Instance->ShowInterstitial();
}

}  // namespace game
