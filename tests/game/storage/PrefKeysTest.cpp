/*
 * Pins down the stored names, value types and defaults of the game's preference keys, which have
 * to stay stable for saved data to be found again. A table of integer keys drives both the read
 * and write checks and the check of the complete key list, so a new integer key needs a row there.
 * The tests go through the key objects and then read the same entry by its plain name. The store
 * is reinstalled before and after each test, since the checks begin with absent keys.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

using engine::PreferenceType;
using engine::Prefs;

class PrefKeysTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::install(nullptr); }
    void TearDown() override { Prefs::install(nullptr); }
};

// One expected integer key. The key is held by reference, so the tests write through the game's
// own key object. In each row `stored` differs from `absent`, so a set that did nothing would be
// noticed.
struct IntKeyRow {
    const PrefKey<int>& key;
    std::string_view name;
    int absent;
    int stored;  // a value from the key's range
};

// Names, types and read-when-absent values as the rest of the game relies on them.
const IntKeyRow intKeys[] = {
    {PrefKeys::LevelNo, "LevelNo", 0, 7},
    {PrefKeys::LevelOpened, "LevelOpened", 0, 10},
    {PrefKeys::Controls, "Controls", 0, 2},
    {PrefKeys::loginreward, "loginreward", 0, 1},
    {PrefKeys::NightMode, "NightMode", 0, 1},
    {PrefKeys::RainMode, "RainMode", 0, 1},
    {PrefKeys::Steering, "Steering", 0, 1},
    {PrefKeys::Tilt, "Tilt", 0, 1},
    {PrefKeys::UnlimitedPetrol, "UnlimitedPetrol", 0, 1},
    {PrefKeys::TermsShown, "TermsShown", 0, 1},
    {PrefKeys::userConsent, "userConsent", 0, 1},
    {PrefKeys::RenderScale, "RenderScale", 0, 75},
    {PrefKeys::BatteryMode, "BatteryMode", 0, 1},
    {PrefKeys::PadSize, "PadSize", 1, 2},
    {PrefKeys::LeftHanded, "LeftHanded", 0, 1},
};

TEST_F(PrefKeysTest, IntKeysReadTheirDefaultUntilWrittenAndStoreInts) {
    for (const IntKeyRow& row : intKeys) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.key.name(), row.name);
        EXPECT_EQ(PrefKey<int>::type, PreferenceType::Int);
        // These two checks have to come before the set: reading an absent key gives its default,
        // as with PadSize, which reads 1 until 2 is written.
        EXPECT_FALSE(row.key.exists());
        EXPECT_EQ(row.key.get(), row.absent);
        row.key.set(row.stored);
        EXPECT_TRUE(row.key.exists());
        EXPECT_EQ(row.key.get(), row.stored);
        // Reading by plain name shows that the key writes under that name. No row stores -1, so
        // the fallback cannot pass for a stored value. The float read must return its fallback,
        // because the entry holds an int.
        EXPECT_EQ(Prefs::getInt(row.name, -1), row.stored);
        EXPECT_EQ(Prefs::getFloat(row.name, -1.f), -1.f);
    }
}

TEST_F(PrefKeysTest, VolumeIsAFloatAndLastDateTimeIsText) {
    EXPECT_EQ(PrefKeys::Volume.name(), "Volume");
    EXPECT_EQ(PrefKeys::Volume.get(), 0.f);
    PrefKeys::Volume.set(0.4f);
    EXPECT_EQ(Prefs::getFloat("Volume", -1.f), 0.4f);
    // A stored float is not converted for an int read, which gets the fallback instead.
    EXPECT_EQ(Prefs::getInt("Volume", -1), -1);

    EXPECT_EQ(PrefKeys::LastDateTime.name(), "LastDateTime");
    EXPECT_FALSE(PrefKeys::LastDateTime.exists());
    EXPECT_EQ(PrefKeys::LastDateTime.get(), "");
    PrefKeys::LastDateTime.set("23/12/2024 10:03:41");
    EXPECT_EQ(Prefs::getString("LastDateTime"), "23/12/2024 10:03:41");
    EXPECT_EQ(PrefKeys::LastDateTime.get(), "23/12/2024 10:03:41");
}

TEST_F(PrefKeysTest, TheKeyListHoldsEveryKeyOnceWithItsType) {
    std::set<std::pair<std::string_view, PreferenceType>> expected{
        {"Volume", PreferenceType::Float},          {"LastDateTime", PreferenceType::String},
        {"PadOpacity", PreferenceType::Float},      {"TiltNeutralZone", PreferenceType::Float},
        {"TiltSensitivity", PreferenceType::Float}, {"KeyBindings", PreferenceType::String},
        {"PadBindings", PreferenceType::String}};
    for (const IntKeyRow& row : intKeys)
        expected.insert({row.name, PreferenceType::Int});

    std::set<std::pair<std::string_view, PreferenceType>> listed;
    for (const PrefKeys::Entry& entry : PrefKeys::all())
        listed.insert({entry.name, entry.type});
    EXPECT_EQ(listed, expected);
    // Both sets drop duplicates, so the comparison above cannot see a key listed twice. The size
    // does: 15 integer rows and 7 other keys make 22 entries.
    EXPECT_EQ(PrefKeys::all().size(), expected.size()) << "a key is listed twice";
}

TEST_F(PrefKeysTest, RewardButtonsReadLevelOpenedWithTheirOwnDefault) {
    const auto& key = PrefKeys::LevelOpened;
    // The default passed in replaces the key's own for this read: an absent LevelOpened gives 1
    // here but 0 through plain get().
    EXPECT_EQ(key.get(PrefKeys::LevelOpenedRewardButtonDefault), 1);
    key.set(0);
    EXPECT_EQ(key.get(PrefKeys::LevelOpenedRewardButtonDefault), 0) << "a stored 0 is kept";
    key.set(4);
    EXPECT_EQ(key.get(PrefKeys::LevelOpenedRewardButtonDefault), 4);
}

TEST_F(PrefKeysTest, EachRewardTypeUnlocksItsFlag) {
    const std::pair<int, std::string_view> unlocks[] = {
        {1, "Steering"}, {2, "Tilt"}, {3, "NightMode"}, {4, "RainMode"}, {5, "UnlimitedPetrol"}};
    for (const auto& [rewardType, name] : unlocks) {
        SCOPED_TRACE(rewardType);
        const PrefKey<int>* key = PrefKeys::unlockedByReward(rewardType);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->name(), name);
    }
    // Types outside 1 to 5 have no flag and give a null pointer, so a caller has to check before
    // using the result.
    for (int noFlag : {0, 6, -1})
        EXPECT_EQ(PrefKeys::unlockedByReward(noFlag), nullptr) << noFlag;
}

}  // namespace
}  // namespace game
