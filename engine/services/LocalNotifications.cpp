#include "engine/services/LocalNotifications.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct NotificationState {
    std::filesystem::path file;
    std::vector<LocalNotification> scheduled;
};

NotificationState& state() {
    static NotificationState s;
    return s;
}

Json toJson(const LocalNotification& n) {
    return Json{{"title", n.title},         {"text", n.text},
                {"smallIcon", n.smallIcon}, {"smallIconColor", n.smallIconColor},
                {"largeIcon", n.largeIcon}, {"silent", n.silent},
                {"due", n.due.iso()}};
}

std::optional<LocalNotification> fromJson(const Json& j) {
    if (!j.is_object() || !j.contains("due") || !j["due"].is_string())
        return std::nullopt;
    auto due = LocalDateTime::parseIso(j["due"].get<std::string>());
    if (!due)
        return std::nullopt;
    LocalNotification n;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.smallIconColor = j.value("smallIconColor", n.smallIconColor);
    n.largeIcon = j.value("largeIcon", "");
    n.silent = j.value("silent", false);
    n.due = *due;
    return n;
}

// A broken file loses only the reminders in it, never the player's progress.
std::vector<LocalNotification> readKept() {
    const auto& file = state().file;
    std::vector<LocalNotification> out;
    if (file.empty() || !std::filesystem::exists(file))
        return out;
    std::string error;
    auto doc = readJsonFile(file, error);
    if (!doc || !doc->is_array()) {
        Log::warning(fmt::format("{}: {}; the reminders in it are dropped", file.string(),
                                 doc ? "not a list of notifications" : error));
        return out;
    }
    for (const auto& j : *doc) {
        if (auto n = fromJson(j))
            out.push_back(*n);
        else
            Log::warning(fmt::format("{}: skipped a notification without a readable \"due\"",
                                     file.string()));
    }
    return out;
}

void writeKept(const std::vector<LocalNotification>& list) {
    const auto& file = state().file;
    if (file.empty())
        return;
    Json doc = Json::array();
    for (const auto& n : list)
        doc.push_back(toJson(n));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out)
        Log::warning(fmt::format("{}: could not be written; the reminder is lost", file.string()));
}

}  // namespace

void LocalNotifications::install(const std::filesystem::path& dataDir) {
    state().file = dataDir.empty() ? std::filesystem::path() : dataDir / "notifications.json";
}

void LocalNotifications::schedule(LocalNotification notification, long long delaySeconds) {
    notification.due = LocalClock::now().plusSeconds(delaySeconds);
    Log::info(fmt::format("notification \"{}\" scheduled for {}", notification.title,
                          notification.due.iso()));
    state().scheduled.push_back(notification);
    if (state().file.empty())
        return;
    auto kept = readKept();
    kept.push_back(notification);
    writeKept(kept);
}

const std::vector<LocalNotification>& LocalNotifications::scheduled() {
    return state().scheduled;
}

std::vector<LocalNotification> LocalNotifications::takeDue() {
    auto kept = readKept();
    const long long now = LocalClock::now().secondsSinceEpoch();
    std::vector<LocalNotification> due, later;
    for (auto& n : kept)
        (n.due.secondsSinceEpoch() <= now ? due : later).push_back(n);
    if (!due.empty())
        writeKept(later);
    return due;
}

std::filesystem::path LocalNotifications::file() {
    return state().file;
}

void LocalNotifications::resetForNewRun() {
    state().scheduled.clear();
}

}  // namespace engine
