#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/prefs/Prefs.h"

namespace game {

template <typename T>
concept PrefValue = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string>;

// One stored key of the game: its name, its type and what a read gives while it is absent. Reads
// and writes go through the run's preference store.
template <PrefValue T>
class PrefKey {
  public:
    // A string key holds its default as a view so that the whole key table is compile-time data.
    using Default = std::conditional_t<std::same_as<T, std::string>, std::string_view, T>;

    static constexpr engine::PreferenceType type =
        std::same_as<T, int>     ? engine::PreferenceType::Int
        : std::same_as<T, float> ? engine::PreferenceType::Float
                                 : engine::PreferenceType::String;

    constexpr explicit PrefKey(std::string_view name, Default absent = Default{})
        : name_(name), absent_(absent) {}

    constexpr std::string_view name() const { return name_; }
    constexpr Default absentValue() const { return absent_; }

    T get() const { return get(absent_); }

    // For the few readers that ask for something else while the key is absent.
    T get(Default def) const {
        if constexpr (std::same_as<T, int>) {
            return engine::Prefs::getInt(name_, def);
        } else if constexpr (std::same_as<T, float>) {
            return engine::Prefs::getFloat(name_, def);
        } else {
            return engine::Prefs::getString(name_, std::string(def));
        }
    }

    void set(Default value) const {
        if constexpr (std::same_as<T, int>) {
            engine::Prefs::setInt(name_, value);
        } else if constexpr (std::same_as<T, float>) {
            engine::Prefs::setFloat(name_, value);
        } else {
            engine::Prefs::setString(name_, value);
        }
    }

    bool exists() const { return engine::Prefs::hasKey(name_); }

  private:
    std::string_view name_;
    Default absent_;
};

}  // namespace game
