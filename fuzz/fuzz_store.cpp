// The preference store's file: any bytes in prefs.db are opened as the game opens them (checked,
// moved aside when damaged), then every kind of value is read back by type and one is written.

#include <fstream>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine();
    const auto& folder = fuzz::scratchFolder();
    // Each run starts from its own bytes alone: no log, no damaged files moved aside earlier.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
    std::ofstream(folder / "prefs.db", std::ios::binary) << fuzz::text(data, size);
    engine::SqlitePreferenceStore store(folder);
    for (const char* key : {"LevelNo", "LevelOpened", "Volume", "LastDateTime", "Controls", ""}) {
        store.getInt(key, -1);
        store.getFloat(key, -1.f);
        store.getString(key, "none");
        store.hasKey(key);
    }
    store.setInt("LevelNo", 3);
    store.deleteKey("Volume");
    // Whatever the file held, the store plays on and keeps what the game writes.
    if (store.getInt("LevelNo") != 3)
        __builtin_trap();
    return 0;
}
