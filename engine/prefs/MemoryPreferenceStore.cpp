/*
 * Keeps preferences in an ordered map whose transparent comparator lets a lookup take a
 * string_view without building a string.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

const PreferenceValue* MemoryPreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::store(std::string_view key, PreferenceValue value) {
    // Replaces the whole variant, so a key that held an int can become a string.
    values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPreferenceStore::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
}

void MemoryPreferenceStore::eraseAll() {
    values_.clear();
}

}  // namespace engine
