/*
 * Checks the run-wide flags: the cap on the level number, the values a new run starts with, and
 * that scene loads leave them alone. The flags are static, so they also pass from one test to the
 * next unless reset.
 */
#include <gtest/gtest.h>

#include "engine/platform/Engine.h"
#include "game/core/GameConstants.h"
#include "tests/support/AssetFolder.h"

using game::GameConstants;

// Only the upper end is limited: 11 and 15 are stored as 10, while 0 and -3 are kept as given.
TEST(GameConstants, LevelIsCappedAtTenFromAboveOnly) {
    struct Case {
        int set, stored;
    } cases[] = {{9, 9}, {10, 10}, {11, 10}, {15, 10}, {0, 0}, {-3, -3}};
    for (const auto& c : cases) {
        GameConstants::Level(c.set);
        EXPECT_EQ(GameConstants::Level(), c.stored) << "set " << c.set;
    }
}

TEST(GameConstants, FreshRunStartsInDayMode) {
    GameConstants::gameplayModeID = 2;
    GameConstants::ResetForNewRun();
    EXPECT_EQ(GameConstants::gameplayModeID, 0);
    EXPECT_FALSE(GameConstants::Paused());
    EXPECT_EQ(GameConstants::Level(), 1);
}

// The flags are run-wide: loading scenes, even the same one again, leaves them as they were.
TEST(GameConstants, FlagsSurviveSceneLoads) {
    GameConstants::ResetForNewRun();
    engine::testing::AssetFolder assets;
    assets.scene("MainMenu", R"({ "objects": [ { "name": "Menu" } ] })");
    assets.scene("Gameplay", R"({ "objects": [ { "name": "Level" } ] })");
    engine::Engine engine(engine::Engine::Options{assets.path()});
    ASSERT_TRUE(engine::scenes().loadSceneNow("MainMenu"));
    GameConstants::gameplayModeID = 2;
    GameConstants::Paused(true);
    GameConstants::Level(4);
    // Gameplay appears twice in a row to cover reloading the scene that is already active.
    for (const char* scene : {"Gameplay", "Gameplay", "MainMenu"}) {
        engine::scenes().loadScene(scene);
        engine.runFrame(1.0 / 60);
        EXPECT_EQ(engine::scenes().activeSceneName(), scene);
        EXPECT_EQ(GameConstants::gameplayModeID, 2);
        EXPECT_TRUE(GameConstants::Paused());
        EXPECT_EQ(GameConstants::Level(), 4);
    }
    // Leaves level 4, mode 2 and the pause behind, so that later tests start from a new run.
    GameConstants::ResetForNewRun();
}
