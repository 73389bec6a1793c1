/*
 * Mirrors this component's enabled state onto the object in cpAd, activating it on enable and
 * deactivating it on disable; an empty reference is skipped.
 */
#include "game/ads/HandleNativeAd.h"

#include "engine/scene/SceneObject.h"

namespace game {

void HandleNativeAd::describe(engine::ClassBuilder<HandleNativeAd>& c) {
    c.doc("Shows cpAd while this panel is open.");
    c.field("cpAd", &HandleNativeAd::cpAd, "The advert object to show with the panel");
}

void HandleNativeAd::onEnable() {
    if (engine::SceneObject* ad = cpAd.get())
        ad->setActive(true);
}

void HandleNativeAd::onDisable() {
    if (engine::SceneObject* ad = cpAd.get())
        ad->setActive(false);
}

}  // namespace game
