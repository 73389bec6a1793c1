#include "engine/EngineComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdOverlay.h"
#include "engine/testing/ScenarioProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void registerEngineComponents() {
    auto& r = Registry::global();
    r.add<Canvas>("Canvas");
    r.add<TextLabel>("TextLabel");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<ScenarioProbe>("ScenarioProbe");
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    // Scenes name their clips, so the clip loader must be there even before sound is set up.
    if (Engine::exists())
        SoundSynth::registerLoader(Engine::current().assets());
    r.add<AdOverlay>("AdOverlay");
}

}  // namespace engine
