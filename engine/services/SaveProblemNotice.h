#pragma once

#include <filesystem>

namespace engine {

class Engine;

// When the preference store cannot save (a read-only or full data folder), the player is told
// once, on screen, that progress cannot be saved, while the game plays on from memory. The store
// is asked every few seconds to try its writes again, so progress reaches the disk as soon as
// the disk takes it. The card's text and time are in `settingsFile`.
void installSaveProblemNotice(Engine& engine, const std::filesystem::path& settingsFile);

}  // namespace engine
