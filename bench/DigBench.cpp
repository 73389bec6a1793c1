#include <benchmark/benchmark.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Engine.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"
#include "game/GameComponents.h"
#include "game/machines/RaiseLowerTerrain.h"

namespace {

using namespace engine;

// The pond dig's own ground and scoop cutter as the dig site sets them up.
struct DigSite {
    Engine engine;
    Terrain* terrain = nullptr;
    TerrainRenderer* drawn = nullptr;
    game::RaiseLowerTerrain* cutter = nullptr;
    std::shared_ptr<TerrainData> pristine;
    TerrainCollider* ground_ = nullptr;

    DigSite() {
        Log::setEcho(false);
        registerEngineComponents();
        game::registerGameComponents();
        installPhysics(engine);
        std::string error;
        pristine = TerrainData::load(
            std::string(PARKBUILDER_SOURCE_DIR) + "/assets/terrains/pond_dig_site.json", error);
        SceneObject& ground = scenes().createObject("Terrain");
        ground.setTag("Terrain");
        ground.transform().setPosition({-24, -1.2f, -20});
        terrain = ground.addComponent<Terrain>();
        terrain->terrainData = pristine;
        ground_ = ground.addComponent<TerrainCollider>();
        drawn = ground.addComponent<TerrainRenderer>();
        SceneObject& bucket = scenes().createObject("Scoop Cutter");
        bucket.transform().setPosition({0.45f, 2, 6});
        cutter = bucket.addComponent<game::RaiseLowerTerrain>();
        cutter->myTerrain = terrain;
        cutter->SmoothArea = 6;
        cutter->paintDiameter = 8;
        engine.runFrame(1.0 / 60);
    }

    // One bite: the terrain block and its paint, the collider's block, the ground mesh's blocks.
    void strike() {
        Collision hit;
        hit.collider = ground_;
        hit.contacts = {{{0.45f, 0, 6.4f}}};
        cutter->onCollisionEnter(hit);
        drawn->lateUpdate();
        cutter->fixedUpdate();  // lifted out of the ground for the next bite
    }
};

// The strikes of a dig after the first: the same spot, its paint already there.
void BM_DigStrikeWithColliderAndMesh(benchmark::State& state) {
    DigSite site;
    site.strike();
    for (auto _ : state)
        site.strike();
}
BENCHMARK(BM_DigStrikeWithColliderAndMesh)->Unit(benchmark::kMicrosecond);

// The first strike of a dig, which paints the soil too.
void BM_DigFirstStrikeWithPaint(benchmark::State& state) {
    DigSite site;
    for (auto _ : state) {
        state.PauseTiming();
        site.terrain->restoreFrom(*site.pristine);
        site.drawn->lateUpdate();
        state.ResumeTiming();
        site.strike();
    }
}
BENCHMARK(BM_DigFirstStrikeWithPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
