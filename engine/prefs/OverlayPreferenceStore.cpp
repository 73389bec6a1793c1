/*
 * Splits keys between a run-only map and the owned store below: a key's presence in the map alone
 * decides where a read or write goes, and only keepForThisRun adds keys to it.
 */
#include "engine/prefs/OverlayPreferenceStore.h"

namespace engine {

// The store below must not be null, as keys without a run value are forwarded to it unchecked.
OverlayPreferenceStore::OverlayPreferenceStore(std::unique_ptr<PreferenceStore> below)
    : below_(std::move(below)) {}

void OverlayPreferenceStore::keepForThisRun(std::string_view key, PreferenceValue value) {
    thisRun_.insert_or_assign(std::string(key), std::move(value));
}

const PreferenceValue* OverlayPreferenceStore::find(std::string_view key) const {
    auto it = thisRun_.find(key);
    // A run value of another type still hides the one below, so a typed read then gives its
    // default.
    return it != thisRun_.end() ? &it->second : below_->find(key);
}

void OverlayPreferenceStore::store(std::string_view key, PreferenceValue value) {
    auto it = thisRun_.find(key);
    if (it != thisRun_.end()) {
        it->second = std::move(value);
        return;
    }
    below_->store(key, std::move(value));
}

// Forgetting a key forgets the run's value too; the tools that do it mean the whole key.
void OverlayPreferenceStore::erase(std::string_view key) {
    if (auto it = thisRun_.find(key); it != thisRun_.end())
        thisRun_.erase(it);
    below_->erase(key);
}

void OverlayPreferenceStore::eraseAll() {
    thisRun_.clear();
    below_->eraseAll();
}

}  // namespace engine
