/*
 * Builds colon-separated event identifiers and hands them to the engine's analytics service,
 * dropping an event when there is no engine or no such service.
 */
#include "game/ads/AnalyticsWrapper.h"

#include <fmt/format.h>

#include "engine/platform/Engine.h"
#include "engine/services/AnalyticsSdk.h"

namespace game {
namespace {

void send(const std::string& eventId) {
    if (!engine::Engine::exists())
        return;
    if (auto* sdk = engine::Engine::current().service<engine::AnalyticsSdk>()) {
        sdk->sendDesignEvent(eventId);
    }
}

}  // namespace

void AnalyticsWrapper::LogScreen(const std::string& ScreenName) {
    send("LogScreen:" + ScreenName);
}

void AnalyticsWrapper::LogEvent(const std::string& EventType, const std::string& EventName,
                                int Value) {
    // Type "Level", name "Start" and value 3 give "Level:Start:3".
    send(fmt::format("{}:{}:{}", EventType, EventName, Value));
}

}  // namespace game
