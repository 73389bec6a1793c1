/*
 * Lets scenario scripts drive the simulated ad network and check what it and the analytics capture
 * recorded. A function gets its JSON entry and the run's context, and returns an empty string for
 * success or a message saying what went wrong. Steps change state (the outcome of coming loads,
 * the advert on screen, the clocks), while checks only read it. registerAdScenarioSteps ties the
 * functions to the names that scripts use.
 */
#include "engine/services/AdScenarioSteps.h"

#include "engine/io/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalClock.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/services/UtcClock.h"
#include "engine/testing/ScenarioRunner.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Context = ScenarioRunner::Context;

// The result may be null, so each caller tests it and answers with kNoNetwork.
SimulatedAdNetwork* network(Context& ctx) {
    return ctx.engine().service<SimulatedAdNetwork>();
}
JsonLinesAnalytics* analytics(Context& ctx) {
    return ctx.engine().service<JsonLinesAnalytics>();
}

const char* kNoNetwork = "no simulated ad network in this run";
const char* kNoAnalytics = "no analytics capture in this run";

// { "adNextLoad": "inter", "fills": false, "times": 3 }
std::string stepNextLoad(const Json& s, Context& ctx) {
    auto* net = network(ctx);
    if (!net)
        return kNoNetwork;
    if (!s["adNextLoad"].is_string())
        return "\"adNextLoad\" names a slot of settings/ads.json";
    const std::string slot = s["adNextLoad"].get<std::string>();
    // A misspelt slot fails this step by name rather than some later check.
    if (!net->settings().slots.count(slot))
        return fmt::format("settings/ads.json has no slot \"{}\"", slot);
    // Without "fills" the loads succeed, and without "times" one load is set, so { "adNextLoad":
    // "inter" } alone means one filled load.
    net->setNextLoads(slot, s.value("fills", true),
                      s.contains("times") ? static_cast<int>(wholeNumber(s["times"])) : 1);
    return {};
}

std::string stepWatchToEnd(const Json&, Context& ctx) {
    auto* net = network(ctx);
    if (!net)
        return kNoNetwork;
    return net->watchToEnd() ? "" : "no full-screen advert is on screen";
}

std::string stepClose(const Json&, Context& ctx) {
    auto* net = network(ctx);
    if (!net)
        return kNoNetwork;
    return net->closeOnScreen() ? "" : "no full-screen advert is on screen";
}

// { "returnToApp": true, "after": 31 }: the player was away that long, then comes back.
std::string stepReturnToApp(const Json& s, Context& ctx) {
    const double away = s.value("after", 0.0);
    if (away < 0)
        return "\"after\" takes seconds, 0 or more";
    // Both clocks move before the engine announces the return, so whatever reacts to it and
    // measures the absence sees the full time. The cast drops fractions: 31.9 moves the clocks by
    // 31 seconds.
    UtcClock::advance(std::chrono::seconds(static_cast<long long>(away)));
    LocalClock::advance(static_cast<long long>(away));
    ctx.engine().notifyBackToForeground();
    // One frame runs so that work left for the next frame is done before the script goes on.
    ctx.runFrames(1);
    return {};
}

// { "adOnScreen": "banner" } or with "not": true
std::string checkOnScreen(const Json& c, Context& ctx) {
    auto* net = network(ctx);
    if (!net)
        return kNoNetwork;
    const std::string slot = c["adOnScreen"].is_string() ? c["adOnScreen"].get<std::string>() : "";
    const bool seen = net->onScreen(slot);
    // Passes when the two differ: seen without "not", or unseen with "not": true. When they are
    // equal, `seen` itself picks the wording of the message.
    if (seen != c.value("not", false))
        return {};
    return fmt::format("an advert of slot \"{}\" is {}on screen", slot, seen ? "" : "not ");
}

// { "adRequests": "inter" (or "*"), "count": 3 | "atLeast": 1, "extras": { "npa": "1" } }
std::string checkRequests(const Json& c, Context& ctx) {
    auto* net = network(ctx);
    if (!net)
        return kNoNetwork;
    // Anything but a string counts as "*", which takes the requests of every slot.
    const std::string slot = c["adRequests"].is_string() ? c["adRequests"].get<std::string>() : "*";
    std::vector<const SimulatedAdNetwork::Request*> matching;
    for (const auto& r : net->requests()) {
        if (slot == "*" || r.slot == slot)
            matching.push_back(&r);
    }
    const long n = static_cast<long>(matching.size());
    // The two limits are optional and independent: with 3 matches, "count": 3 and "atLeast": 1
    // pass together, while "atLeast": 4 fails.
    if (c.contains("count") && n != wholeNumber(c["count"]))
        return fmt::format("{} requests for \"{}\", expected {}", n, slot, wholeNumber(c["count"]));
    if (c.contains("atLeast") && n < wholeNumber(c["atLeast"]))
        return fmt::format("{} requests for \"{}\", expected at least {}", n, slot,
                           wholeNumber(c["atLeast"]));
    // Each listed extra must have the wanted value in every matching request, so a single request
    // without "npa" fails the check and is shown as "(none)". With no matches there is nothing to
    // compare; add "atLeast": 1 to demand a request. Wanted values are strings: "1", not 1.
    const Json extras = c.value("extras", Json::object());
    for (const auto& [key, value] : extras.items()) {
        for (const auto* r : matching) {
            auto it = r->extras.find(key);
            const std::string actual = it == r->extras.end() ? "(none)" : it->second;
            if (actual != value.get<std::string>()) {
                return fmt::format("request for \"{}\" carries {} = {}, expected {}", r->adUnitId,
                                   key, actual, value.get<std::string>());
            }
        }
    }
    return {};
}

// { "event": "LogScreen:Main Menu Screen" } sent since the start, or with "not": true
std::string checkEvent(const Json& c, Context& ctx) {
    auto* capture = analytics(ctx);
    if (!capture)
        return kNoAnalytics;
    const std::string id = c["event"].get<std::string>();
    const auto& events = capture->events();
    const bool sent =
        std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.id == id; });
    if (sent != c.value("not", false))
        return {};
    return fmt::format("event \"{}\" was {}sent", id, sent ? "" : "not ");
}

// { "events": [a, b, c] }: sent since the start in this order, others may come between them
std::string checkEventsInOrder(const Json& c, Context& ctx) {
    auto* capture = analytics(ctx);
    if (!capture)
        return kNoAnalytics;
    const auto& events = capture->events();
    // One pass over the capture, where `at` is the first event still free to match. For captured
    // x, a, y, b and wanted [a, b] it stops at 1, steps to 2, then stops at 3.
    std::size_t at = 0;
    for (const auto& wanted : c["events"]) {
        const std::string id = wanted.get<std::string>();
        while (at < events.size() && events[at].id != id)
            ++at;
        if (at == events.size())
            return fmt::format("event \"{}\" was not sent after the ones before it", id);
        // Stepping past the match keeps one sent event from serving two wanted ones: [a, a] needs
        // a to be sent twice.
        ++at;
    }
    return {};
}

// { "eventCount": id, "equals": n }
std::string checkEventCount(const Json& c, Context& ctx) {
    auto* capture = analytics(ctx);
    if (!capture)
        return kNoAnalytics;
    const std::string id = c["eventCount"].get<std::string>();
    const auto& events = capture->events();
    // Only whole identifiers match, and "equals": 0 checks that the event was not sent at all.
    const long n =
        std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.id == id; });
    const long expected = wholeNumber(c["equals"]);
    return n == expected ? ""
                         : fmt::format("event \"{}\" sent {} times, expected {}", id, n, expected);
}

}  // namespace

// Where a function reads its entry under the registered name, the name and that key must change
// together. stepClose ignores its entry, which is why it can serve two names.
void registerAdScenarioSteps() {
    ScenarioRunner::registerStep("adNextLoad", stepNextLoad);
    ScenarioRunner::registerStep("adWatchToEnd", stepWatchToEnd);
    ScenarioRunner::registerStep("adClose", stepClose);
    ScenarioRunner::registerStep("adCloseEarly", stepClose);
    ScenarioRunner::registerStep("returnToApp", stepReturnToApp);
    ScenarioRunner::registerCheck("adOnScreen", checkOnScreen);
    ScenarioRunner::registerCheck("adRequests", checkRequests);
    ScenarioRunner::registerCheck("event", checkEvent);
    ScenarioRunner::registerCheck("events", checkEventsInOrder);
    ScenarioRunner::registerCheck("eventCount", checkEventCount);
}

}  // namespace engine
