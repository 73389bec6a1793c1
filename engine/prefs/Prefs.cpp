#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& installed() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

}  // namespace

PreferenceStore& Prefs::store() {
    return *installed();
}

void Prefs::install(std::unique_ptr<PreferenceStore> store) {
    installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
