#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Engine.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GamePlayUIManager.h"
#include "game/course/VehicleHitLevelFail.h"
#include "game/storage/PrefKeys.h"
#include "tests/game/ads/AdsFixture.h"

namespace gameplay_testing {

// The gameplay test scene of the scenarios, loaded into a fresh run with the ad network and the
// analytics capture in place.
class GameplayTest : public ads_testing::AdsTest {
  protected:
    // Loads the scene for a level and runs its first frame; with `confirm` the objective OK too.
    // `extraObjects` are more objects for the scene file, as JSON text.
    void startLevel(int level, bool confirm = true, const std::string& extraObjects = "") {
        game::PrefKeys::LevelNo.set(level);
        if (!game::PrefKeys::LevelOpened.exists())
            game::PrefKeys::LevelOpened.set(level);
        std::ifstream file(std::string(PARKBUILDER_TEST_DIR) + "/scenes/GameplayCore.json");
        std::stringstream text;
        text << file.rdbuf();
        std::string scene = text.str();
        if (!extraObjects.empty())
            scene.insert(scene.find("\"objects\": [") + 12, extraObjects + ",");
        loadScene("GameplayCore", scene);
        runFrames(1);
        if (confirm)
            screen().OnBtnOk();
    }

    game::GamePlayManager& manager() { return component<game::GamePlayManager>("Level Manager"); }
    game::GamePlayUIManager& screen() { return component<game::GamePlayUIManager>("Canvas"); }
    game::VehicleHitLevelFail& hazards() { return component<game::VehicleHitLevelFail>("Pickup"); }
    bool active(const std::string& path) { return find(path).activeInHierarchy(); }
    float timeScale() { return engine().time().timeScale(); }

    long eventCount(const std::string& id) {
        long n = 0;
        for (const auto& e : analytics().events())
            n += e.id == id;
        return n;
    }
};

}  // namespace gameplay_testing
