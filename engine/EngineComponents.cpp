#include "engine/EngineComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/input/HoldButton.h"
#include "engine/path/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexMeshCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerLog.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdOverlay.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/testing/ScenarioProbe.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DrivingControls.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleWheel.h"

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
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<CylinderCollider>("CylinderCollider");
    r.add<ConvexMeshCollider>("ConvexMeshCollider");
    r.add<TriggerLog>("TriggerLog");
    r.add<Terrain>("Terrain");
    r.add<TerrainCollider>("TerrainCollider");
    r.add<VehicleController>("VehicleController");
    r.add<VehicleWheel>("VehicleWheel");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<DrivingControls>("DrivingControls");
    r.add<SteeringWheel>("SteeringWheel");
    r.add<HoldButton>("HoldButton");
    r.add<PathMover>("PathMover");
    r.add<Tween>("Tween");
}

}  // namespace engine
