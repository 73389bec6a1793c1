#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDescription.h"

namespace engine {

class Assets;

// Turns sound descriptions into clips. The game ships no recorded audio: every hum, click and
// tune is a few oscillators described in assets/sounds/, rendered when the clip is first loaded.
// The same description always gives the same samples (noise comes from a seeded generator).
class SoundSynth {
  public:
    static std::shared_ptr<AudioClip> render(const SoundDescription& description);

    // Reads and renders one file; nothing with `error` naming the file when it is bad.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file,
                                               std::string& error);

    // Lets scenes name clips as "sounds/click" (assets/sounds/click.json).
    static void registerLoader(Assets& assets);
};

}  // namespace engine
