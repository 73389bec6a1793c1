/*
 * Checks the analytics writer, which appends one JSON object per event to a file and keeps the
 * events of the current run in memory, and the UTC clock that stamps them. The clock is set to a
 * fixed time and moved by hand, so timestamps can be compared as exact text.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/UtcClock.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace {

// Parses each line by itself, so an event spread over two lines throws and fails the test. A file
// that cannot be opened gives an empty list.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAnalytics, EachEventIsOneLineWithItsTimeAndTheFileGrowsAcrossRuns) {
    engine::testing::ScratchDir dir;
    engine::UtcClock::setFixed(*engine::UtcClock::parseIso("2026-12-23T10:00:00Z"));
    {
        // The inner scope destroys the first writer before the second opens the same folder,
        // standing in for the end of a run.
        engine::JsonLinesAnalytics analytics(dir.path());
        analytics.sendDesignEvent("LogScreen:Main Menu Screen");
        engine::UtcClock::advance(std::chrono::seconds(5));
        analytics.sendDesignEvent("Level Progression:Level 1 Started:0");
        ASSERT_EQ(analytics.events().size(), 2u);
    }
    engine::JsonLinesAnalytics nextRun(dir.path());
    nextRun.sendDesignEvent("LogScreen:Exit Screen");
    const auto lines = readLines(dir / "analytics.jsonl");
    // Two events from the first run and one from the second: opening the file again must append,
    // not truncate.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["id"], "LogScreen:Main Menu Screen");
    EXPECT_EQ(lines[0]["time"], "2026-12-23T10:00:00Z");
    EXPECT_EQ(lines[1]["time"], "2026-12-23T10:00:05Z");
    EXPECT_EQ(lines[2]["id"], "LogScreen:Exit Screen");
    EXPECT_EQ(nextRun.events().size(), 1u) << "the capture is this run's";
}

TEST(JsonLinesAnalytics, AFolderThatCannotBeWrittenCostsTheFileNotTheEvents) {
    engine::testing::ScratchDir dir;
    // The temporary stream closes at the end of this statement. With a plain file under that name,
    // no folder can exist there.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    engine::Log::clear();
    engine::JsonLinesAnalytics analytics(dir / "blocker");
    analytics.sendDesignEvent("a");
    analytics.sendDesignEvent("b");
    EXPECT_EQ(analytics.events().size(), 2u);
    long errors = 0;
    for (const auto& l : engine::Log::lines()) {
        if (l.level == engine::LogLevel::Error &&
            l.text.find("analytics.jsonl") != std::string::npos)
            ++errors;
    }
    // Two events were sent but one error is expected: the problem is reported once, not for every
    // event.
    EXPECT_EQ(errors, 1);
}

TEST(UtcClock, IsoTextRoundTripsAndTheClockMovesOnWhileThePlayerIsAway) {
    const auto t = engine::UtcClock::parseIso("2024-02-29T23:59:59Z");
    ASSERT_TRUE(t);
    // 2024 is a leap year, so one second after the end of 29 February is 1 March.
    EXPECT_EQ(engine::UtcClock::iso(*t + std::chrono::seconds(1)), "2024-03-01T00:00:00Z");
    // Text that is not a timestamp gives an empty result, not a default time.
    EXPECT_FALSE(engine::UtcClock::parseIso("yesterday"));
    engine::UtcClock::setFixed(*t);
    engine::UtcClock::advance(std::chrono::seconds(31));
    EXPECT_EQ(engine::UtcClock::now() - *t, std::chrono::seconds(31));
}

}  // namespace
