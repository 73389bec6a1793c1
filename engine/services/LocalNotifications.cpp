/*
 * Keeps reminders in two places: a list of what this run scheduled and, once install has named a
 * folder, a JSON file that outlives the run. schedule stamps the due time from LocalClock, adds to
 * the list, then reads the file, appends and rewrites it. takeDue uses the same read and write
 * pair to split the file into due and later entries. With no folder the file steps do nothing and
 * takeDue returns an empty list.
 */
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

// The keys must match those fromJson reads. The due time is stored in the form that parseIso takes
// back.
Json toJson(const LocalNotification& n) {
    return Json{{"title", n.title},         {"text", n.text},
                {"smallIcon", n.smallIcon}, {"smallIconColor", n.smallIconColor},
                {"largeIcon", n.largeIcon}, {"silent", n.silent},
                {"due", n.due.iso()}};
}

// A notification whose fields have the wrong types is skipped with the reason; the rest stay.
std::optional<LocalNotification> fromJson(const Json& j, std::string& error) {
    std::string due;
    if (!j.is_object() || !j.contains("due") || !readMember(j, "due", due, error)) {
        // readMember has not run when the value is no object or lacks the key, so the reason is
        // filled in here; this relies on the caller passing an empty error.
        if (error.empty())
            error = "a notification needs a \"due\" date and time";
        return std::nullopt;
    }
    LocalNotification n;
    const auto when = LocalDateTime::parseIso(due);
    const bool read =
        readMember(j, "title", n.title, error) && readMember(j, "text", n.text, error) &&
        readMember(j, "smallIcon", n.smallIcon, error) &&
        readMember(j, "smallIconColor", n.smallIconColor, error) &&
        readMember(j, "largeIcon", n.largeIcon, error) && readMember(j, "silent", n.silent, error);
    if (!read)
        return std::nullopt;
    if (!when) {
        error = fmt::format("\"due\" must look like 2026-12-23T10:00:00, not \"{}\"", due);
        return std::nullopt;
    }
    n.due = *when;
    return n;
}

// A broken file loses only the reminders in it, never the player's progress.
std::vector<LocalNotification> readKept() {
    const auto& file = state().file;
    std::vector<LocalNotification> out;
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return out;
    std::string error;
    auto doc = readJsonFile(file, error);
    if (!doc || !doc->is_array()) {
        Log::warning(fmt::format("{}: {}; the reminders in it are dropped", file.string(),
                                 doc ? "not a list of notifications" : error));
        return out;
    }
    // The next writeKept stores what was read here, so a skipped entry does not survive it.
    for (const auto& j : *doc) {
        std::string problem;
        if (auto n = fromJson(j, problem))
            out.push_back(*n);
        else
            Log::warning(fmt::format("{}: skipped a notification ({})", file.string(), problem));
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
    // Written beside the file and renamed over it, so a crash mid-write leaves the old list whole.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path fresh = file;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        // Bytes that are not valid UTF-8 are replaced, where the default handler would throw out
        // of the save.
        out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        // The flush comes before the test of the stream, so a full disk shows up as a failed write
        // and the rename is not tried.
        out.flush();
        if (out)
            std::filesystem::rename(fresh, file, ec);
        if (!out || ec) {
            std::filesystem::remove(fresh, ec);
            Log::warning(
                fmt::format("{}: could not be written; the reminder is lost", file.string()));
        }
    }
}

}  // namespace

// The path is just remembered; nothing is read or created until schedule or takeDue runs.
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
    // A reminder due at this very second counts as due. Both lists keep the file's order.
    for (auto& n : kept)
        (n.due.secondsSinceEpoch() <= now ? due : later).push_back(n);
    // The file is rewritten before the caller sees the due ones, and left untouched when there are
    // none.
    if (!due.empty())
        writeKept(later);
    return due;
}

std::filesystem::path LocalNotifications::file() {
    return state().file;
}

void LocalNotifications::resetForNewRun() {
    // The path and the file stay, so a later takeDue still finds what was kept before the reset.
    state().scheduled.clear();
}

}  // namespace engine
