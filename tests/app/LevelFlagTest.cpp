/*
 * Checks that --level picks the level for one run while the saved level survives, and that an
 * unusable level is refused during parsing. The first test fills a store on disk, runs the game on
 * the same folder, then reads that folder again. The run's store is uninstalled before that last
 * look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/GameComponents.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace {

// argv points into the strings of `args`, so the vector must not change between filling argv and
// the parser's return.
std::optional<app::CommandLine> parse(std::vector<std::string> args, int& exitCode) {
    args.insert(args.begin(), "parkbuilder");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

int storedLevelNo(const std::filesystem::path& dataDir) {
    engine::SqlitePreferenceStore store(dataDir);
    return store.getInt("LevelNo", -1);
}

TEST(LevelFlag, PlaysThatLevelAndTheSavedLevelStaysAsItWas) {
    engine::testing::ScratchDir data;
    {
        // The inner scope closes this store before the game opens the same folder.
        engine::SqlitePreferenceStore store(data.path());
        store.setInt("LevelNo", 5);
        store.setInt("LevelOpened", 5);
    }
    int exitCode = 0;
    auto cmd = parse({"--headless", "--level", "3", "--data-dir", data.path().string()}, exitCode);
    ASSERT_TRUE(cmd);
    ASSERT_EQ(cmd->scene, "Gameplay");
    {
        engine::Engine engine(engine::Engine::Options{cmd->assetDir});
        std::string error;
        ASSERT_TRUE(app::setUpGame(engine, *cmd, true, error)) << error;
        ASSERT_TRUE(engine.scenes().loadSceneNow(*cmd->scene));
        for (int i = 0; i < 120; ++i)
            engine.runFrame(1.0 / 60);
        EXPECT_TRUE(engine.scenes().find("Levels/Level 3")->activeSelf());
        EXPECT_FALSE(engine.scenes().find("Levels/Level 5")->activeSelf());
        EXPECT_EQ(engine::Prefs::getInt("LevelNo"), 3);
        // If the run's level reached the disk, the last check would find 3 or 4 instead of 5.
        engine::Prefs::setInt("LevelNo", 4);  // the next-level button during that run
        engine::Prefs::setInt("Volume", 7);   // other settings are kept as usual
    }
    engine::Prefs::install(nullptr);
    game::resetGameState();
    EXPECT_EQ(storedLevelNo(data.path()), 5);
    engine::SqlitePreferenceStore store(data.path());
    EXPECT_EQ(store.getInt("Volume"), 7);
}

// 0 and 11 lie just outside levels 1 to 10; the third case has a good level but the wrong scene.
TEST(LevelFlag, OnlyALevelOfTheGameInTheGameplaySceneIsTaken) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--level", "0"}, {"--level", "11"}, {"--level", "3", "--scene", "MainMenu"}}) {
        SCOPED_TRACE(args[1]);
        int exitCode = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(args, exitCode));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 2);
    }
}

}  // namespace
