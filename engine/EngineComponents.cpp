#include "engine/EngineComponents.h"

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
    r.add<AdOverlay>("AdOverlay");
}

}  // namespace engine
