#include <gtest/gtest.h>

#include "game/core/GameConstants.h"

using game::GameConstants;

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
