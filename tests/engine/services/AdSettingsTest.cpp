/*
 * Checks how ad settings are read from JSON, using both the game's own file and small texts.
 * Loading yields a settings object or nothing, and in the second case the reason is in the error
 * string. Ad units belong to named slots and can be looked up by slot or by identifier.
 */
#include "engine/services/AdSettings.h"

#include <gtest/gtest.h>

#include "engine/io/JsonFile.h"

namespace {

TEST(AdSettings, TheGameFileNamesEverySlotOfTheFacade) {
    std::string error;
    // Reads the asset the game ships with, so an edit to that file can fail this test without any
    // code change.
    auto settings = engine::AdSettings::load(
        std::filesystem::path(PARKBUILDER_ASSET_DIR) / "settings" / "ads.json", error);
    ASSERT_TRUE(settings) << error;
    // The list is written out by hand: a slot missing from it is not checked here.
    for (const char* slot : {"banner", "rectBanner", "inter", "cp", "rewardInter", "appOpen"}) {
        EXPECT_FALSE(settings->unitIds(slot).empty()) << slot;
    }
    EXPECT_FALSE(settings->testDeviceIds.empty());
    EXPECT_GT(settings->rewardedSeconds, 0);
}

TEST(AdSettings, UnitsKeepTheirOrderAndTheirSlot) {
    std::string error;
    // Shows both ways to write a unit, a bare identifier and an object with options. The bare form
    // gets fills set to true, as checked below.
    auto doc = engine::parseJsonText(
        R"({ "slots": { "inter": { "units": [ "a", { "id": "b", "fills": false, "latency": 2 } ] } } })",
        "ads.json", error);
    auto settings = engine::AdSettings::fromJson(*doc, "ads.json", error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->unitIds("inter"), (std::vector<std::string>{"a", "b"}));
    std::string slot;
    // The second argument is optional and receives the name of the slot in which the unit was
    // found.
    const auto* b = settings->unit("b", &slot);
    ASSERT_TRUE(b);
    EXPECT_EQ(slot, "inter");
    EXPECT_FALSE(b->fills);
    EXPECT_DOUBLE_EQ(b->latencySeconds, 2.0);
    EXPECT_TRUE(settings->unit("a")->fills);
    // An unknown identifier gives a null pointer, so callers must test the result.
    EXPECT_FALSE(settings->unit("c"));
}

TEST(AdSettings, ABrokenFileIsNamedWithItsProblem) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text has a single mistake in otherwise acceptable settings, so the message can be tied
    // to it. The problems are fragments of the message, leaving the rest of its wording free to
    // change.
    const Case cases[] = {
        {R"({})", "needs a \"slots\" object"},
        {R"({ "slots": { "inter": { "units": [] } } })", "slot \"inter\": needs a non-empty"},
        {R"({ "slots": { "inter": { "units": [ 3 ] } } })", "an ad unit is an identifier"},
        {R"({ "slots": { "inter": { "units": [ { "id": "a", "fills": "yes" } ] } } })",
         "\"fills\" must be true or false"},
        {R"({ "slots": { "inter": { "units": [ { "id": "a", "latency": -1 } ] } } })",
         "\"latency\" must be seconds"},
        {R"({ "slots": { "inter": { "units": [ "a" ] } }, "testDeviceIds": "x" })",
         "\"testDeviceIds\" must be a list"},
        {R"({ "slots": { "inter": { "units": [ "a" ] } }, "rewardedSeconds": "long" })",
         "\"rewardedSeconds\" must be seconds"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto doc = engine::parseJsonText(c.text, "settings/ads.json", error);
        // The text itself has to parse, so that the refusal below comes from the settings check
        // and not from the JSON parser.
        ASSERT_TRUE(doc) << error;
        EXPECT_FALSE(engine::AdSettings::fromJson(*doc, "settings/ads.json", error)) << c.text;
        // The name passed to fromJson must appear in the message next to the problem, so a reader
        // knows which file to mend.
        EXPECT_NE(error.find("settings/ads.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

}  // namespace
