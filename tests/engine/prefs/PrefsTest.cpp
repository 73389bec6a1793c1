/*
 * Checks that the static Prefs functions work on whichever store was installed last. Values are
 * written on one side and read on the other, through Prefs and through the store itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
  protected:
    // The installed store is shared by the whole process, so it is dropped here to keep one test's
    // values out of the next.
    void TearDown() override { Prefs::install(nullptr); }
};

TEST_F(PrefsTest, ShortcutsReachTheInstalledStore) {
    auto owned = std::make_unique<MemoryPreferenceStore>();
    // Taken before the pointer is moved away; the move hands over ownership but leaves the object
    // where it is.
    PreferenceStore& installed = *owned;
    installed.setInt("LevelOpened", 4);
    Prefs::install(std::move(owned));

    EXPECT_EQ(&Prefs::store(), &installed);
    EXPECT_EQ(Prefs::getInt("LevelOpened"), 4);
    EXPECT_TRUE(Prefs::hasKey("LevelOpened"));
    Prefs::setInt("LevelNo", 2);
    Prefs::setFloat("Volume", 0.75f);
    Prefs::setString("LastDateTime", "now");
    EXPECT_EQ(installed.getInt("LevelNo"), 2);
    EXPECT_EQ(installed.getFloat("Volume"), 0.75f);
    EXPECT_EQ(installed.getString("LastDateTime"), "now");
    EXPECT_EQ(Prefs::getFloat("Volume"), 0.75f);
    EXPECT_EQ(Prefs::getString("LastDateTime"), "now");
    EXPECT_EQ(Prefs::getInt("Missing", 3), 3);

    Prefs::deleteKey("LevelNo");
    EXPECT_FALSE(installed.hasKey("LevelNo"));
    Prefs::deleteAll();
    EXPECT_FALSE(installed.hasKey("LevelOpened"));
}

TEST_F(PrefsTest, InstallingNothingLeavesAnEmptyWorkingStore) {
    // Goes into whatever store is in use. Installing null then replaces that store, so the 9 must
    // be gone.
    Prefs::setInt("LevelNo", 9);
    Prefs::install(nullptr);
    EXPECT_FALSE(Prefs::hasKey("LevelNo"));
    Prefs::setInt("LevelNo", 1);
    EXPECT_EQ(Prefs::getInt("LevelNo"), 1);
}

}  // namespace
}  // namespace engine
