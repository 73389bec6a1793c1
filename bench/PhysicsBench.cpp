#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/io/Prefab.h"
#include "engine/path/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "engine/vehicle/VehicleController.h"

namespace {

using namespace engine;

BoxCollider& addBox(SceneObject& o, glm::vec3 size, bool trigger = false) {
    auto* c = o.addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    c->refresh();
    return *c;
}

// A driving level's load: the player's pickup under full gas, 20 traffic cars on a round (each a
// kinematic body with a solid box and a trigger volume in front) and 200 static props.
void BM_PhysicsStepOfADrivingLevel(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    registerEngineComponents();
    PhysicsWorld& world = installPhysics(engine);

    SceneObject& ground = scenes().createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    addBox(ground, {600, 1, 600});
    for (int i = 0; i < 200; ++i) {
        SceneObject& prop = scenes().createObject("Prop");
        prop.transform().setPosition({(i % 20) * 12.f - 120.f, 1.f, (i / 20) * 12.f + 30.f});
        addBox(prop, {2, 2, 2});
    }
    for (int i = 0; i < 20; ++i) {
        // Each car drives its own block, so the cars meet the props and the player, not a pile
        // of each other.
        SceneObject& route = scenes().createObject("Route");
        const glm::vec3 c((i % 5) * 60.f - 120.f, 0.6f, (i / 5) * 60.f - 150.f);
        for (glm::vec3 corner : {glm::vec3(-25, 0, -25), glm::vec3(25, 0, -25),
                                 glm::vec3(25, 0, 25), glm::vec3(-25, 0, 25)}) {
            scenes().createObject("Point", &route).transform().setPosition(c + corner);
        }
        SceneObject& car = scenes().createObject("Traffic");
        car.setTag("Traffic");
        car.addComponent<RigidBody>()->setKinematic(true);
        addBox(car, {1.8f, 1.2f, 4});
        SceneObject& front = scenes().createObject("Front", &car);
        front.transform().setLocalPosition({0, 0, 4});
        addBox(front, {2, 1, 4}, true);
        auto* mover = car.addComponent<PathMover>();
        mover->path = &route;
        mover->speed = 8.f + i * 0.5f;
    }
    auto prefab = engine.assets().load<Prefab>("prefabs/vehicles/pickup");
    SceneObject* pickup = scenes().instantiate(*prefab, {0, 0.1f, -100}, glm::quat(1, 0, 0, 0));
    engine.input().setAxis("bench", "Gas", 1.f);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(1.0 / 60);  // everything placed and moving

    for (auto _ : state) {
        pickup->getComponent<VehicleController>()->fixedUpdate();
        world.fixedStep(0.02f);
    }
    state.counters["touching"] = static_cast<double>(world.touchingPairCount());
}
BENCHMARK(BM_PhysicsStepOfADrivingLevel)->Unit(benchmark::kMicrosecond);

// One strike of the digger: a 52 × 52-sample block of a 513 × 513 terrain, read and written,
// the height field following it.
void BM_TerrainBlockWrite52(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    installPhysics(engine);
    auto pristine = std::make_shared<TerrainData>(513, glm::vec3(500, 40, 500), 512, 512, 4);
    SceneObject& o = scenes().createObject("Terrain");
    auto* terrain = o.addComponent<Terrain>();
    terrain->terrainData = pristine;
    o.addComponent<TerrainCollider>();
    engine.runFrame(1.0 / 60);

    float lower = 0.f;
    for (auto _ : state) {
        std::vector<float> block = terrain->data().getHeights(230, 230, 52, 52);
        lower = lower > 0.9f ? 0.f : lower + 0.01f;
        for (float& h : block)
            h = lower;
        terrain->setHeights(230, 230, 52, 52, block);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_TerrainBlockWrite52)->Unit(benchmark::kMicrosecond);

}  // namespace
