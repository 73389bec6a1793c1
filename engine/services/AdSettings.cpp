/*
 * Turns the ads settings JSON into an AdSettings value and answers lookups on it. load reads the
 * file and hands the document to fromJson, which checks slots, test devices and durations in turn
 * and stops at the first problem. A caller gets complete settings or nothing, not a half-filled
 * value. Optional keys that are absent keep the defaults of the struct.
 */
#include "engine/services/AdSettings.h"

#include <fmt/format.h>

#include "engine/io/JsonFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An empty list passes. Testing each item first keeps the later conversion to strings from
// throwing.
bool isStringList(const Json& j) {
    if (!j.is_array())
        return false;
    for (const auto& item : j) {
        if (!item.is_string())
            return false;
    }
    return true;
}

std::optional<AdSettings::Unit> readUnit(const Json& j, const std::string& where,
                                         std::string& error) {
    AdSettings::Unit unit;
    // The short form, a bare identifier, keeps the defaults: "abc" gives id abc, fills true and
    // latency 0.5.
    if (j.is_string()) {
        unit.id = j.get<std::string>();
        return unit;
    }
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string()) {
        error =
            where +
            ": an ad unit is an identifier or { \"id\": ..., \"fills\": ..., \"latency\": ... }";
        return std::nullopt;
    }
    unit.id = j["id"].get<std::string>();
    if (j.contains("fills")) {
        if (!j["fills"].is_boolean()) {
            error = where + ": \"fills\" must be true or false";
            return std::nullopt;
        }
        unit.fills = j["fills"].get<bool>();
    }
    if (j.contains("latency")) {
        if (!j["latency"].is_number() || j["latency"].get<double>() < 0) {
            error = where + ": \"latency\" must be seconds, 0 or more";
            return std::nullopt;
        }
        unit.latencySeconds = j["latency"].get<double>();
    }
    return unit;
}

bool readSeconds(const Json& doc, const char* key, double& out, const std::string& file,
                 std::string& error) {
    // An absent key is no error and leaves `out` untouched, so rewardedSeconds stays 15 when the
    // document omits it.
    if (!doc.contains(key))
        return true;
    if (!doc[key].is_number() || doc[key].get<double>() < 0) {
        error = fmt::format("{}: \"{}\" must be seconds, 0 or more", file, key);
        return false;
    }
    out = doc[key].get<double>();
    return true;
}

}  // namespace

// Identifiers come in file order. An unknown slot gives an empty list, which a slot read by
// fromJson cannot, since that demands at least one unit.
std::vector<std::string> AdSettings::unitIds(const std::string& slot) const {
    std::vector<std::string> ids;
    auto it = slots.find(slot);
    if (it == slots.end())
        return ids;
    for (const auto& u : it->second.units)
        ids.push_back(u.id);
    return ids;
}

// The map is sorted, so slots are searched in name order and the first match wins: an identifier
// under both "inter" and "banner" is reported as "banner". The pointer leads into this object's
// own vectors and must not outlive them or a change to them. On a miss slotName keeps its old
// content.
const AdSettings::Unit* AdSettings::unit(const std::string& adUnitId, std::string* slotName) const {
    for (const auto& [name, slot] : slots) {
        for (const auto& u : slot.units) {
            if (u.id != adUnitId)
                continue;
            if (slotName)
                *slotName = name;
            return &u;
        }
    }
    return nullptr;
}

std::optional<AdSettings> AdSettings::fromJson(const Json& doc, const std::string& file,
                                               std::string& error) {
    if (!doc.is_object() || !doc.contains("slots") || !doc["slots"].is_object()) {
        error = file + ": needs a \"slots\" object of slot name: { \"units\": [...] }";
        return std::nullopt;
    }
    AdSettings settings;
    for (auto it = doc["slots"].begin(); it != doc["slots"].end(); ++it) {
        const std::string where = fmt::format("{}: slot \"{}\"", file, it.key());
        // A slot that is not an object and one without "units" both become null here, so the
        // single array test below covers them. The const reference keeps the temporary alive for
        // the rest of the loop body.
        const Json& units = it.value().is_object() ? it.value().value("units", Json()) : Json();
        if (!units.is_array() || units.empty()) {
            error = where + ": needs a non-empty \"units\" list";
            return std::nullopt;
        }
        Slot slot;
        for (const auto& u : units) {
            auto unit = readUnit(u, where, error);
            if (!unit)
                return std::nullopt;
            slot.units.push_back(*unit);
        }
        settings.slots[it.key()] = std::move(slot);
    }
    if (doc.contains("testDeviceIds")) {
        if (!isStringList(doc["testDeviceIds"])) {
            error = file + ": \"testDeviceIds\" must be a list of strings";
            return std::nullopt;
        }
        settings.testDeviceIds = doc["testDeviceIds"].get<std::vector<std::string>>();
    }
    // The first bad key ends the evaluation, so its message is not overwritten by the second.
    if (!readSeconds(doc, "rewardedSeconds", settings.rewardedSeconds, file, error) ||
        !readSeconds(doc, "startSeconds", settings.startSeconds, file, error)) {
        return std::nullopt;
    }
    return settings;
}

std::optional<AdSettings> AdSettings::load(const std::filesystem::path& file, std::string& error) {
    auto doc = readJsonFile(file, error);
    if (!doc)
        return std::nullopt;
    return fromJson(*doc, file.string(), error);
}

}  // namespace engine
