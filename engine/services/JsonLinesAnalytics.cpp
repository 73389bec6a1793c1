#include "engine/services/JsonLinesAnalytics.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/UtcClock.h"

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path dataDir) {
    if (!dataDir.empty())
        file_ = dataDir / "analytics.jsonl";
}

void JsonLinesAnalytics::initialize() {
    ++initializeCount_;
}

void JsonLinesAnalytics::sendDesignEvent(const std::string& eventId) {
    events_.push_back({eventId, UtcClock::iso(UtcClock::now())});
    append(events_.back());
}

// A full disk or a read-only folder costs the event file, never the game: the failure is
// reported once and the capture goes on.
void JsonLinesAnalytics::append(const Event& event) {
    if (file_.empty() || fileFailed_)
        return;
    if (!out_.is_open()) {
        std::error_code ignored;
        std::filesystem::create_directories(file_.parent_path(), ignored);
        out_.open(file_, std::ios::app);
    }
    if (out_.is_open()) {
        out_ << nlohmann::json{{"id", event.id}, {"time", event.time}}.dump() << '\n';
        out_.flush();
    }
    if (!out_.is_open() || !out_) {
        fileFailed_ = true;
        Log::error(fmt::format("{}: cannot write analytics events; they are kept in memory only",
                               file_.string()));
    }
}

}  // namespace engine
