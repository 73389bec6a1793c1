/*
 * Opens the level buttons the player has reached and turns a press into a stored level number and
 * a visible loading panel. The stored LevelOpened is read in start and decides which buttons can
 * be pressed; SelectLevel itself takes whatever number it is given. The choice travels on in the
 * LevelNo preference, which is written before OnBtnSelect shows the panel.
 */
#include "game/frontend/LevelSelection.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/Ads_Analytics.h"
#include "game/frontend/MenuActions.h"
#include "game/storage/PrefKeys.h"

namespace game {

void LevelSelection::describe(engine::ClassBuilder<LevelSelection>& c) {
    c.doc("Level selection: the ten level buttons, open up to LevelOpened.");
    c.field("levels", &LevelSelection::levels, "Parent of the ten level buttons");
    c.field("highlight", &LevelSelection::highlight, "Not used by the screen");
    c.field("loading", &LevelSelection::loading, "The loading panel (starts inactive)");
    c.field("nativeFacebookAd", &LevelSelection::nativeFacebookAd, "Not used by the screen");
    c.field("bgMusic", &LevelSelection::bgMusic, "Not used by the screen");
    c.field("modeScreen", &LevelSelection::modeScreen, "The mode-selection screen");
    c.method("SelectLevel", &LevelSelection::SelectLevel, "Play level 1-10");
    c.method("OnBtnSelect", &LevelSelection::OnBtnSelect);
    c.method("OnBtnBack", &LevelSelection::OnBtnBack);
}

void LevelSelection::awake() {
    _instance = this;
}

// Clears the shared reference only while it still points here, so a newer instance that registered
// itself in awake keeps its place.
void LevelSelection::onDestroy() {
    if (_instance.get() == this)
        _instance.reset();
}

// A level is only ever played through SelectLevel, which overwrites this.
void LevelSelection::onEnable() {
    PrefKeys::LevelNo.set(1);
    if (auto* analytics = Ads_Analytics::Instance.get())
        analytics->LevelSelectionAd_Analytics();
}

void LevelSelection::start() {
    // With nothing stored yet, 1 is written, so the first button is open for a new player.
    if (!PrefKeys::LevelOpened.exists())
        PrefKeys::LevelOpened.set(1);
    if (!PrefKeys::LevelNo.exists())
        PrefKeys::LevelNo.set(1);
    engine::Log::info("**** comment level unlocking call in final build ****");
    levelOpened = PrefKeys::LevelOpened.get();
    engine::Log::info(fmt::format("**** unlocked levels : {} ****", levelOpened));
    engine::SceneObject* parent = levels.get();
    if (!parent)
        return;
    // The smaller number wins, so a stored level beyond the last button cannot index past the
    // children: LevelOpened 3 opens children 0 to 2, and 12 with ten children opens ten. The loop
    // only opens buttons; the rest keep the state the scene gave them.
    const int count = std::min(levelOpened, static_cast<int>(parent->childCount()));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* button = parent->child(static_cast<std::size_t>(i));
        if (auto* b = button->getComponent<engine::Button>())
            b->interactable = true;
        if (button->childCount() > 0)
            button->child(0)->setActive(false);
    }
}

void LevelSelection::SelectLevel(int level) {
    SoundManager::Click();
    PrefKeys::LevelNo.set(level);
    OnBtnSelect();
}

void LevelSelection::OnBtnSelect() {
    SoundManager::Click();
    engine::setActive(loading, true);
    engine::Log::info("**** showing native facebook ad ****");
    engine::Log::info("**** hiding medium rectangle banner and showing top banner ****");
}

void LevelSelection::OnBtnBack() {
    SoundManager::Click();
    engine::setActive(modeScreen, true);
    object().setActive(false);
}

}  // namespace game
