/*
 * Owns the run's single store in a function-local static, built on first use and therefore ready
 * for the earliest caller.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/OverlayPreferenceStore.h"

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
    // Assigning destroys the previous store, so a reference taken from store() must not be kept
    // across this call.
    installed() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

void Prefs::keepForThisRun(std::string_view key, PreferenceValue value) {
    auto* overlay = dynamic_cast<OverlayPreferenceStore*>(installed().get());
    if (!overlay) {
        // The current store moves into the overlay, leaving the holder empty until the assignment
        // below; later calls find this overlay and add keys to it instead of stacking another.
        auto laid = std::make_unique<OverlayPreferenceStore>(std::move(installed()));
        overlay = laid.get();
        installed() = std::move(laid);
    }
    overlay->keepForThisRun(key, std::move(value));
}

}  // namespace engine
