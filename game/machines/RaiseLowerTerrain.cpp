#include "game/machines/RaiseLowerTerrain.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/core/SoundManager.h"

namespace game {

namespace {

constexpr float kSandPuffSeconds = 3.f;
// The test tool's raise is a small bump, its lower a full strike.
constexpr int kRaiseSamples = 10;

}  // namespace

void RaiseLowerTerrain::describe(engine::ClassBuilder<RaiseLowerTerrain>& c) {
    c.doc("Scoop cutter: each strike on the ground lowers and paints a patch of the terrain.");
    c.field("TestWithMouse", &RaiseLowerTerrain::TestWithMouse,
            "Desktop tool: left click raises the ground, right click lowers it");
    c.field("myTerrain", &RaiseLowerTerrain::myTerrain, "The terrain that is dug");
    c.field("SmoothArea", &RaiseLowerTerrain::SmoothArea,
            "Rings that blend a patch into the ground around it");
    c.field("sandParticles", &RaiseLowerTerrain::sandParticles, "Sand puff of a strike");
    c.field("clip", &RaiseLowerTerrain::clip, "Strike sound");
    c.field("progressBar", &RaiseLowerTerrain::progressBar,
            "Dig progress fill; its parent is the bar's panel");
    c.field("DeformationTextureNum", &RaiseLowerTerrain::DeformationTextureNum,
            "Paint layer of the test tool's raise");
    c.field("strikeSamples", &RaiseLowerTerrain::strikeSamples,
            "Side of the lowered patch in height samples, less one");
    c.field("strikeDepth", &RaiseLowerTerrain::strikeDepth, "Normalised height one strike digs");
    c.field("paintDiameter", &RaiseLowerTerrain::paintDiameter,
            "Metres of dug soil painted round a strike");
    c.field("strikesToFinish", &RaiseLowerTerrain::strikesToFinish,
            "Strikes that dig the pond and complete the level");
    c.field("nextObjective", &RaiseLowerTerrain::nextObjective,
            "Switched on by the strike that finishes the dig");
    c.field("completeLevelOnDig", &RaiseLowerTerrain::completeLevelOnDig,
            "The finishing strike completes the level; off, what it switches on does");
    c.field("xResolution", &RaiseLowerTerrain::xResolution, "Height samples along X");
    c.field("zResolution", &RaiseLowerTerrain::zResolution, "Height samples along Z");
    c.field("alphaMapWidth", &RaiseLowerTerrain::alphaMapWidth, "Paint samples along X");
    c.field("alphaMapHeight", &RaiseLowerTerrain::alphaMapHeight, "Paint samples along Z");
    c.field("numOfAlphaLayers", &RaiseLowerTerrain::numOfAlphaLayers, "Paint layers");
    c.field("areaDepth", &RaiseLowerTerrain::areaDepth, "Strikes so far");
    c.method("ResetTerrain", &RaiseLowerTerrain::ResetTerrain,
             "Put back the terrain as digging found it");
}

void RaiseLowerTerrain::start() {
    backUp();
}

// The cutter is switched on inside a dig area and may strike in the same physics step, before
// its start: whichever comes first takes the backup.
void RaiseLowerTerrain::backUp() {
    if (backedUp_ || !myTerrain)
        return;
    backedUp_ = true;
    const engine::TerrainData& d = myTerrain->data();
    xResolution = zResolution = d.heightmapResolution();
    alphaMapWidth = d.alphamapWidth();
    alphaMapHeight = d.alphamapHeight();
    numOfAlphaLayers = d.alphamapLayers();
    engine::Log::info(fmt::format("xres: {} yres: {}", xResolution, zResolution));
    engine::Log::info(fmt::format("awidth: {} aHeight: {}", alphaMapWidth, alphaMapHeight));
    heightMapBackup_ = d.getHeights(0, 0, xResolution, zResolution);
    alphaMapBackup_ = d.getAlphamaps(0, 0, alphaMapWidth, alphaMapHeight);
}

void RaiseLowerTerrain::ResetTerrain() {
    if (!backedUp_ || !myTerrain)
        return;
    myTerrain->setHeights(0, 0, xResolution, zResolution, heightMapBackup_);
    myTerrain->setAlphamaps(0, 0, alphaMapWidth, alphaMapHeight, alphaMapBackup_);
}

void RaiseLowerTerrain::onApplicationQuit() {
    ResetTerrain();
}

// The ground is a surface: a cutter pushed right through it loses touch and meets it again on
// the way out, which is not a second bite. A bite counts once the cutter has come out of the
// ground since the last one.
void RaiseLowerTerrain::fixedUpdate() {
    if (biting_ && clearOfGround())
        biting_ = false;
}

// Every corner of the cutter's box is above the ground under it.
bool RaiseLowerTerrain::clearOfGround() const {
    const auto* box = object().getComponent<engine::BoxCollider>();
    if (!box || !myTerrain)
        return true;
    const glm::mat4& toWorld = transform().localToWorld();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f,
                             (corner & 4) ? 1.f : -1.f);
        const glm::vec3 at(toWorld * glm::vec4(box->center + sign * box->size * 0.5f, 1.f));
        if (at.y <= myTerrain->sampleHeight(at))
            return false;
    }
    return true;
}

void RaiseLowerTerrain::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object().compareTag("Terrain") || !myTerrain || biting_)
        return;
    biting_ = true;
    // The middle contact lies inside the bite, away from the edges of the touching faces.
    const auto& contacts = collision.contacts;
    strike(contacts.empty() ? transform().position() : contacts[contacts.size() / 2].point);
}

void RaiseLowerTerrain::strike(glm::vec3 point) {
    backUp();
    if (areaDepth <= 0)
        showProgress();
    if (SoundManager* sound = SoundManager::Instance.get(); sound && clip)
        sound->PlayOneShot(clip);
    raiselowerTerrainArea(point, strikeSamples, strikeSamples, SmoothArea, -strikeDepth);
    TextureDeformation(point, paintDiameter, 0);
    ++areaDepth;
    puffSand();
    if (progressBar)
        progressBar->setFillAmount(static_cast<float>(areaDepth) /
                                   static_cast<float>(std::max(strikesToFinish, 1)));
    if (areaDepth >= strikesToFinish)
        finishDig();
}

// The strike that finishes the dig hands over once; a level that completes on the dig itself
// hears every further strike complete it again.
void RaiseLowerTerrain::finishDig() {
    if (!dug_) {
        dug_ = true;
        engine::setActive(nextObjective, true);
    }
    if (completeLevelOnDig && EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

void RaiseLowerTerrain::showProgress() {
    if (progressBar && progressBar->object().parent())
        progressBar->object().parent()->setActive(true);
}

void RaiseLowerTerrain::puffSand() {
    if (!sandParticles)
        return;
    auto& scenes = engine::scenes();
    if (engine::SceneObject* puff =
            scenes.instantiate(*sandParticles, transform().position(), glm::quat(1, 0, 0, 0)))
        scenes.destroy(*puff, kSandPuffSeconds);
}

// The patch is a block of (len + smooth + 1) samples a side round the point. Its middle is set
// to the height under the point plus `incdec`; each ring of the `smooth` rings round it goes a
// share of the way there from the ground it lies on, less the further out it is, so a patch
// blends into the ground around it instead of leaving a trench.
void RaiseLowerTerrain::raiselowerTerrainArea(glm::vec3 point, int lenx, int lenz, int smooth,
                                              float incdec) {
    if (!myTerrain || smooth < 0)
        return;
    engine::Terrain& terrain = *myTerrain;
    const engine::TerrainData& d = terrain.data();
    const int res = d.heightmapResolution();
    // Relative to the terrain's corner, so a dig site works wherever the level puts it.
    const glm::vec3 local = point - terrain.transform().position();
    const int ax = static_cast<int>(local.x / d.size().x * res);
    const int az = static_cast<int>(local.z / d.size().z * res);
    const int w = lenx + smooth + 1, h = lenz + smooth + 1;
    const int bx = std::clamp(ax - w / 2, 0, res), bz = std::clamp(az - h / 2, 0, res);
    const std::vector<float> before = d.getHeights(bx, bz, w, h);
    std::vector<float> after = before;
    const float target = before[static_cast<std::size_t>(h / 2) * w + w / 2] + incdec;
    for (int r = 1; r <= smooth + 1; ++r) {
        const float half = r * 0.5f;
        const float share = static_cast<float>(r) / static_cast<float>(smooth + 1);
        const int from = static_cast<int>(half);
        for (int z = from; z < h - half; ++z) {
            for (int x = from; x < w - half; ++x) {
                const std::size_t i = static_cast<std::size_t>(z) * w + x;
                after[i] = std::clamp(before[i] + (target - before[i]) * share, 0.f, 1.f);
            }
        }
    }
    terrain.setHeights(bx, bz, w, h, after);
}

// Paints layer `textureIDnum` over a circle of `craterSizeInMeters` round `pos`. Paint that is
// already there is not written again, so the ground is rebuilt only where its look changes.
void RaiseLowerTerrain::TextureDeformation(glm::vec3 pos, float craterSizeInMeters,
                                           int textureIDnum) {
    if (!myTerrain)
        return;
    engine::Terrain& terrain = *myTerrain;
    const engine::TerrainData& d = terrain.data();
    const int aw = d.alphamapWidth(), ah = d.alphamapHeight(), layers = d.alphamapLayers();
    const glm::vec3 q = GetRelativeTerrainPositionFromPos(pos, terrain, aw, ah);
    const float perMetreX = aw / d.size().x, perMetreZ = ah / d.size().z;
    const int cw = static_cast<int>(perMetreX * craterSizeInMeters);
    const int cl = static_cast<int>(perMetreZ * craterSizeInMeters);
    if (cw <= 0 || cl <= 0)
        return;
    const int sx = static_cast<int>(q.x - cw / 2), sz = static_cast<int>(q.z - cl / 2);
    std::vector<float> block = d.getAlphamaps(sx, sz, cw, cl);
    const std::vector<float> before = block;
    for (int i = 0; i < cl; ++i) {
        for (int j = 0; j < cw; ++j) {
            const float dz = (i - cl / 2) / perMetreZ, dx = (j - cw / 2) / perMetreX;
            if (std::sqrt(dx * dx + dz * dz) >= craterSizeInMeters * 0.5f)
                continue;
            for (int l = 0; l < layers; ++l)
                block[(static_cast<std::size_t>(i) * cw + j) * layers + l] =
                    l == textureIDnum ? 1.f : 0.f;
        }
    }
    if (block != before)
        terrain.setAlphamaps(sx, sz, cw, cl, block);
}

glm::vec3 RaiseLowerTerrain::GetNormalizedPositionRelativeToTerrain(glm::vec3 pos,
                                                                    engine::Terrain& terrain) {
    return (pos - terrain.transform().position()) / terrain.data().size();
}

glm::vec3 RaiseLowerTerrain::GetRelativeTerrainPositionFromPos(glm::vec3 pos,
                                                               engine::Terrain& terrain,
                                                               int mapWidth, int mapHeight) {
    const glm::vec3 n = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return {n.x * mapWidth, 0.f, n.z * mapHeight};
}

void RaiseLowerTerrain::update() {
    if (TestWithMouse)
        useTestTool();
}

void RaiseLowerTerrain::useTestTool() {
    glm::vec3 hit;
    if (pointedAt(0, hit)) {
        raiselowerTerrainArea(hit, kRaiseSamples, kRaiseSamples, SmoothArea, strikeDepth);
        TextureDeformation(hit, paintDiameter, DeformationTextureNum);
    }
    if (pointedAt(1, hit)) {
        raiselowerTerrainArea(hit, strikeSamples, strikeSamples, SmoothArea, -strikeDepth);
        TextureDeformation(hit, paintDiameter, 0);
    }
}

// Where a click of `button` this frame meets the world, seen from the main camera.
bool RaiseLowerTerrain::pointedAt(int button, glm::vec3& hit) const {
    const engine::Input::MouseClick* click = engine::Input::current().mouseClicked(button);
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* world = engine::PhysicsWorld::find();
    if (!click || !camera || !world)
        return false;
    const glm::vec3 from = camera->transform().position();
    engine::RaycastHit ground;
    engine::RaycastOptions pastTheCutter;
    pastTheCutter.ignoreBody = object().getComponent<engine::RigidBody>();
    if (!world->raycast(from, camera->directionThrough(click->position, click->screen),
                        camera->farClip, ground, pastTheCutter))
        return false;
    hit = ground.point;
    return true;
}

}  // namespace game
