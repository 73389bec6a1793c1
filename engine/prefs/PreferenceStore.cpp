/*
 * Turns the typed getters and setters into calls on four virtual methods, so a concrete store
 * handles only untyped variants.
 */
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

// Null both for an absent key and for a value of another type, without conversion: getFloat on a
// key holding the int 3 gives the default, not 3.0.
template <typename T>
const T* findAs(const PreferenceValue* value) {
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

PreferenceType typeOf(const PreferenceValue& value) {
    // The index is the position in the variant (int 0, float 1, string 2), so reordering only one
    // of the two lists would mislabel values.
    return static_cast<PreferenceType>(value.index());
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    const int* value = findAs<int>(find(key));
    return value ? *value : def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const float* value = findAs<float>(find(key));
    return value ? *value : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string def) const {
    const std::string* value = findAs<std::string>(find(key));
    return value ? *value : def;
}

// The type does not matter here: a key holding a string is present even though getInt on it gives
// the default.
bool PreferenceStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    store(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    store(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    store(key, std::string(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
    erase(key);
}

void PreferenceStore::deleteAll() {
    eraseAll();
}

}  // namespace engine
