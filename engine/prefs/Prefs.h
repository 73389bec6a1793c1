#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// The one preference store of the run, which every component reads and writes through. Until the
// app installs the persistent store it is an empty in-memory one, so a component that runs early
// (or a test) never finds it missing.
class Prefs {
  public:
    static PreferenceStore& store();
    // Replaces the run's store; nullptr puts back an empty in-memory one.
    static void install(std::unique_ptr<PreferenceStore> store);

    static int getInt(std::string_view key, int def = 0) { return store().getInt(key, def); }
    static float getFloat(std::string_view key, float def = 0.f) {
        return store().getFloat(key, def);
    }
    static std::string getString(std::string_view key, std::string def = "") {
        return store().getString(key, std::move(def));
    }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }

    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) {
        store().setString(key, value);
    }

    // From now until the run ends the key reads `value` and writes to it are not kept; the
    // player's store keeps what it had (a tester's --level, a level started with none chosen).
    static void keepForThisRun(std::string_view key, PreferenceValue value);

    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }
};

}  // namespace engine
