/*
 * Connects the engine's classes to the two tables that find them at run time: component classes go
 * into the one global registry, asset loaders into the store of a particular engine. The JSON
 * loaders share one wrapper, which parses the file, hands the result to the asset type's own
 * factory and turns a failure into an error text. Factories whose assets refer to other assets get
 * a callback into the same store, so loading a controller or timeline can load its clips on the
 * way. The clip factory checks event names against the registry, so the component classes have to
 * be registered before a clip with events is loaded.
 */
#include "engine/EngineComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/character/Walker.h"
#include "engine/path/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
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
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Assets.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/ScenarioProbe.h"
#include "engine/tween/Tween.h"
#include "engine/ui/BackKeyButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyHintLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WalkingStick.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/DrivingControls.h"
#include "engine/vehicle/PlayArea.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleRecovery.h"
#include "engine/vehicle/VehicleWheel.h"

namespace engine {
namespace {

// A loader that reads a JSON description and names the file in every error it reports.
template <class T, class Make>
void addJsonLoader(Assets& assets, Make make) {
    // The loader is registered under both the type and the extension, which lets several asset
    // types share ".json": the type asked for decides which factory reads the file. T has to be
    // named by the caller, while Make is deduced from the lambda.
    assets.registerLoader(
        typeid(T), ".json", [make](const std::filesystem::path& file, std::string& error) {
            auto json = readJsonFile(file, error);
            if (!json)
                return std::shared_ptr<Asset>();
            // The factory writes its reason here and not into error, so that the file can be put
            // in front of it. A walk.json that holds an array ends up as "walk.json: an animation
            // clip is a JSON object", with the path as it was given.
            std::string why;
            std::shared_ptr<Asset> asset;
            // Factories may read values without checking each type first, because the JSON library
            // throws on a mismatch. The throw leaves asset null, so it takes the same error path
            // as a refusal. Other kinds of exception pass through to the caller.
            try {
                asset = make(*json, why);
            } catch (const nlohmann::json::exception& e) {
                // A value of the wrong kind deep in the description.
                why = std::string("a value has the wrong type (") + e.what() + ")";
            }
            if (!asset)
                error = file.string() + ": " + why;
            return asset;
        });
}

}  // namespace

void registerEngineAssets(Assets& assets) {
    addJsonLoader<Texture>(assets, [](const Json& j, std::string& error) {
        return std::shared_ptr<Asset>(Texture::generate(j, error));
    });
    // The store is captured by reference, so it must stay at the same address for as long as its
    // loaders can run.
    addJsonLoader<Material>(assets, [&assets](const Json& j, std::string& error) {
        auto loadTexture = [&assets](const std::string& path, std::string& e) {
            return assets.load<Texture>(path, e);
        };
        return std::shared_ptr<Asset>(Material::fromJson(j, loadTexture, error));
    });
    auto loadClip = [&assets](const std::string& path, std::string& e) {
        return assets.load<AnimationClip>(path, e);
    };
    addJsonLoader<AnimationClip>(assets, [](const Json& j, std::string& error) {
        return std::shared_ptr<Asset>(AnimationClip::fromJson(j, error));
    });
    // loadClip is a local of this function, so each loader that needs it takes a copy; a reference
    // would dangle once registration returns.
    addJsonLoader<AnimatorController>(assets, [loadClip](const Json& j, std::string& error) {
        return std::shared_ptr<Asset>(AnimatorController::fromJson(j, loadClip, error));
    });
    addJsonLoader<Timeline>(assets, [loadClip](const Json& j, std::string& error) {
        return std::shared_ptr<Asset>(Timeline::fromJson(j, loadClip, error));
    });
}

void registerEngineComponents() {
    auto& r = Registry::global();
    // The string is given apart from the C++ type, so renaming a class leaves its registered name
    // as it was.
    r.add<Canvas>("Canvas");
    r.add<TextLabel>("TextLabel");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<BackKeyButton>("BackKeyButton");
    r.add<RectTransform>("RectTransform");
    r.add<HoldButton>("HoldButton");
    r.add<Slider>("Slider");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<Environment>("Environment");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<TerrainRenderer>("TerrainRenderer");
    r.add<Animator>("Animator");
    r.add<Animation>("Animation");
    r.add<TimelinePlayer>("TimelinePlayer");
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
    r.add<ConfigurableJoint>("ConfigurableJoint");
    r.add<TriggerLog>("TriggerLog");
    r.add<Terrain>("Terrain");
    r.add<TerrainCollider>("TerrainCollider");
    r.add<VehicleController>("VehicleController");
    r.add<Walker>("Walker");
    r.add<VehicleWheel>("VehicleWheel");
    r.add<VehicleRecovery>("VehicleRecovery");
    r.add<PlayArea>("PlayArea");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<DrivingControls>("DrivingControls");
    r.add<SteeringWheel>("SteeringWheel");
    r.add<WalkingStick>("WalkingStick");
    r.add<KeyHintLabel>("KeyHintLabel");
    r.add<PathMover>("PathMover");
    r.add<Tween>("Tween");
    // Without a running engine there is no store to fill, and just the classes are registered. A
    // store made later needs its own registerEngineAssets call.
    if (Engine::exists())
        registerEngineAssets(Engine::current().assets());
}

}  // namespace engine
