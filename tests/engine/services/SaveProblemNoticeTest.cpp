/*
 * Checks that the player is told when progress cannot be saved, and is left alone when it can.
 * Each test installs a preference store first, then the notice, and then loads a scene for it to
 * appear over. The notice is recognised by the name of its root object, and time is moved on by
 * running frames.
 */
#include "engine/services/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/prefs/ScratchDir.h"
#include "tests/support/GameTest.h"

namespace {

class SaveProblemNoticeTest : public testing_support::GameTest {
  protected:
    // A data folder that cannot be made, whoever runs the test: its parent is a plain file.
    void installStoreThatCannotSave() {
        std::ofstream(scratch_ / "taken") << "a file where the folder should be";
        engine::Prefs::install(
            std::make_unique<engine::SqlitePreferenceStore>(scratch_ / "taken" / "data"));
    }
    void installStoreThatSaves() {
        engine::Prefs::install(std::make_unique<engine::SqlitePreferenceStore>(scratch_.path()));
    }
    void installNotice() {
        // Uses the game's own notice settings, so changes to that file can affect these tests.
        engine::installSaveProblemNotice(
            engine(), PARKBUILDER_TEST_DIR "/../assets/settings/save_notice.json");
    }
    // An object lookup by name: renaming the notice's root would make the checks for its absence
    // pass for the wrong reason.
    bool noticeShown() { return engine().scenes().find("Save Problem Notice") != nullptr; }

    engine::testing::ScratchDir scratch_;
};

TEST_F(SaveProblemNoticeTest, ThePlayerIsToldOnceThatProgressCannotBeSaved) {
    installStoreThatCannotSave();
    installNotice();
    loadScene("Menu", R"({ "objects": [ { "name": "Canvas" } ] })");
    // The notice has to be up within two frames of the load, before anything is written to the
    // store.
    runFrames(2);
    ASSERT_TRUE(noticeShown());
    auto* label =
        engine().scenes().find("Save Problem Notice/Card/Text")->getComponent<engine::TextLabel>();
    // Only this phrase is required, so the text around it may change.
    EXPECT_NE(label->text.find("PROGRESS CANNOT BE SAVED"), std::string::npos) << label->text;
    engine::Prefs::setInt("LevelOpened", 4);  // the game plays on from memory
    EXPECT_EQ(engine::Prefs::getInt("LevelOpened"), 4);
    // Ten seconds is an upper limit for the notice to disappear, not its exact duration.
    runSeconds(10);
    EXPECT_FALSE(noticeShown()) << "the notice stays only a few seconds";
    // A second scene is the likeliest moment for a repeat, so it runs for a further ten seconds
    // without one.
    loadScene("Gameplay", R"({ "objects": [ { "name": "Canvas" } ] })");
    runSeconds(10);
    EXPECT_FALSE(noticeShown()) << "the notice came back";
}

TEST_F(SaveProblemNoticeTest, NothingIsShownWhileProgressIsSaved) {
    installStoreThatSaves();
    installNotice();
    loadScene("Menu", R"({ "objects": [ { "name": "Canvas" } ] })");
    // Gives the working store a value to save, so the silence covers an actual write and not just
    // an idle store.
    engine::Prefs::setInt("LevelOpened", 4);
    runSeconds(3);
    EXPECT_FALSE(noticeShown());
}

}  // namespace
