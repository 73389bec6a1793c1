/*
 * Checks materials loaded from asset files and the built-in meshes. The material tests load
 * through the engine's assets, then follow what is shared and what is copied: a renderer's own
 * material, a texture reached by two routes, an offset on a copy. The bad-file test writes its own
 * asset folder and starts an engine on it. The mesh tests need no engine; they walk the index
 * lists three at a time and compare winding, normals and size.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// What the crane's placing step does to a see-through placeholder, in its order.
void setupMaterialWithBlendMode(Material& m) {
    m.color = {1, 1, 1, 1};
    m.setFloat("_Mode", 0);
    m.setInt("_SrcBlend", 1);
    m.setInt("_DstBlend", 0);
    m.setInt("_ZWrite", 1);
    m.disableKeyword("_ALPHATEST_ON");
    m.disableKeyword("_ALPHABLEND_ON");
    m.disableKeyword("_ALPHAPREMULTIPLY_ON");
    // Drops a queue set by hand, so effectiveRenderQueue() falls back to the one that suits the
    // material: the test sets 3100 first and expects kOpaqueQueue afterwards.
    m.renderQueue = -1;
}

}  // namespace

TEST(Material, SwitchingASeeThroughPlaceholderToOpaqueLeavesItOpaque) {
    Engine engine;
    registerEngineComponents();
    auto glass = engine.assets().load<Material>("materials/glass");
    ASSERT_TRUE(glass);
    EXPECT_TRUE(glass->blends());
    EXPECT_EQ(glass->effectiveRenderQueue(), Material::kTransparentQueue);
    EXPECT_FALSE(glass->writesDepth());

    auto& placeholder = scenes().createObject("Placeholder");
    auto* renderer = placeholder.addComponent<MeshRenderer>();
    renderer->sharedMaterial = glass;
    auto& other =
        scenes().createObject("Other placeholder").addComponent<MeshRenderer>()->sharedMaterial;
    other = glass;

    // material() gives this renderer a copy of its own. Writing through sharedMaterial instead
    // would change glass, and with it each renderer that holds it.
    Material& own = renderer->material();
    own.renderQueue = 3100;
    setupMaterialWithBlendMode(own);
    EXPECT_FALSE(own.blends());
    EXPECT_TRUE(own.writesDepth());
    EXPECT_FLOAT_EQ(own.getFloat("_Mode"), 0.f);
    EXPECT_EQ(own.effectiveRenderQueue(), Material::kOpaqueQueue);
    EXPECT_EQ(own.color, (Color{1, 1, 1, 1}));
    // A negative cutoff means no alpha test: no alpha from 0 to 1 lies below it.
    EXPECT_LT(own.alphaCutoff(), 0.f);
    // The shared material and the other placeholder keep their see-through look.
    EXPECT_TRUE(glass->blends());
    EXPECT_FLOAT_EQ(glass->getFloat("_Mode"), 3.f);
}

TEST(Material, TheSameTexturePathIsTheSameTextureAndOffsetsMoveTheMainTexture) {
    Engine engine;
    registerEngineComponents();
    auto tyre = engine.assets().load<Material>("materials/tyre");
    auto asphalt = engine.assets().load<Texture>("textures/asphalt.json");
    ASSERT_TRUE(tyre && asphalt);
    // Compares pointers, not contents: the texture the material refers to and the one loaded by
    // path must be one object.
    EXPECT_EQ(tyre->mainTexture, asphalt);
    EXPECT_EQ(tyre->texture("_MainTex"), asphalt);
    EXPECT_NE(engine.assets().load<Material>("materials/hazard")->mainTexture, asphalt);

    // Copies the material by value. The offset belongs to the copy, while the texture pointer is
    // still shared with tyre.
    Material copy = *tyre;
    copy.setTextureOffset("_MainTex", {0.5f, 2.f});
    EXPECT_EQ(copy.textureOffset("_MainTex"), glm::vec2(0.5f, 2.f));
    EXPECT_EQ(tyre->textureOffset("_MainTex"), glm::vec2(0.f));
    EXPECT_EQ(copy.mainTexture, tyre->mainTexture);
}

TEST(Material, BadFilesAreReportedWithTheFileAndTheProblem) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "bad-assets";
    std::filesystem::create_directories(dir / "materials");
    std::filesystem::create_directories(dir / "textures");
    std::ofstream(dir / "materials" / "broken.json") << R"({ "color": "yellow" })";
    std::ofstream(dir / "materials" / "notexture.json") << R"({ "texture": "textures/missing" })";
    std::ofstream(dir / "textures" / "odd.json") << R"({ "kind": "marble" })";
    std::ofstream(dir / "textures" / "typo.json") << R"({ "kind": "noise", "size": "big" })";
    // Found by fuzzing: a short tiling was read past its end, a huge seed cast to an int.
    std::ofstream(dir / "materials" / "short.json") << R"({ "tiling": [1] })";
    std::ofstream(dir / "textures" / "seed.json") << R"({ "kind": "dirt", "seed": 3.3e51 })";
    // The engine takes this folder in place of its default one, so the paths below are found among
    // the files just written.
    Engine engine(Engine::Options{dir});
    registerEngineComponents();
    // Each row pairs an asset path with a piece of the message it must give. A new kind of bad
    // file needs a file above and a row here.
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {{"materials/broken", "\"color\" is not a colour"},
                 {"materials/notexture", "missing"},
                 {"textures/odd", "unknown texture kind \"marble\""},
                 {"textures/typo", "\"size\" must be a whole number"},
                 {"materials/short", "\"tiling\" must be [u, v]"},
                 {"textures/seed", "\"seed\" must be a whole number"}};
    for (const auto& c : cases) {
        std::string error;
        // The path's folder picks the asset type, so a row must start with "textures" to be loaded
        // as a Texture.
        const bool loaded = std::string(c.path).starts_with("textures")
                                ? engine.assets().load<Texture>(c.path, error) != nullptr
                                : engine.assets().load<Material>(c.path, error) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message must also name the file asked for. For "materials/notexture" that means both
        // "notexture" and the "missing" texture it refers to.
        EXPECT_NE(error.find(std::filesystem::path(c.path).filename().string()), std::string::npos)
            << error;
    }
}

// Seen from the side its normals point to, every triangle winds the way a box's faces do, so the
// shapes survive back-face culling; the boulder's faces also point away from its middle.
TEST(Primitives, TheQuarryShapesFaceOutwards) {
    for (const char* name : {"track", "belt", "lattice", "hopper", "boulder"}) {
        const auto mesh = Primitives::shared(name);
        ASSERT_TRUE(mesh) << name;
        int away = 0, inward = 0;
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const Vertex& a = mesh->vertices[mesh->indices[i]];
            const Vertex& b = mesh->vertices[mesh->indices[i + 1]];
            const Vertex& c = mesh->vertices[mesh->indices[i + 2]];
            // With a at the origin, b = (0, 0, 1) and c = (1, 0, 0), this gives (0, 1, 0): such a
            // triangle faces up. Swapping b and c turns it down.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Adds 1 for each bad triangle. The <= also counts one with no area, whose cross
            // product is zero.
            away += glm::dot(face, a.normal + b.normal + c.normal) <= 0.f;
            // The corners' sum points from the mesh's origin towards the triangle's middle. It is
            // counted for all five shapes but only the boulder is held to it.
            inward += glm::dot(face, a.position + b.position + c.position) <= 0.f;
        }
        EXPECT_EQ(away, 0) << name;
        if (std::string(name) == "boulder") {
            EXPECT_EQ(inward, 0) << name;
        }
    }
}

TEST(Primitives, EveryShapeIsIndexedWithUnitNormalsAndUnitSize) {
    for (const char* name : {"box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "wedge",
                             "plane", "track", "belt", "lattice", "hopper", "boulder"}) {
        auto mesh = Primitives::shared(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->indices.size() % 3, 0u) << name;
        // Starts inside out, so the first vertex replaces both corners; a mesh without vertices
        // would fail the size checks below.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f) << name;
        }
        for (auto i : mesh->indices)
            ASSERT_LT(i, mesh->vertices.size()) << name;
        // Only width and depth are held to 1 here; height is left unchecked.
        EXPECT_NEAR(hi.x - lo.x, 1.f, 1e-3f) << name;
        EXPECT_NEAR(hi.z - lo.z, 1.f, 1e-3f) << name;
    }
    EXPECT_FALSE(Primitives::shared("teapot"));
}

// The heap is few flat facets, every one lit from outside (a facet wound the wrong way is culled
// or drawn black), inside the unit box its object's scale sizes.
TEST(Primitives, TheHeapIsFewOutwardFacetsInsideTheUnitBox) {
    const auto heap = Primitives::shared("heap");
    ASSERT_TRUE(heap);
    EXPECT_LE(heap->triangleCount(), 120u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    // Outward is judged from the middle of the base, not of the box. A facet with its middle at
    // (0.2, -0.3, 0) and normal (0.6, 0.8, 0) scores 0.28 from here but -0.12 from the box's
    // centre, though it faces out. A facet lying in the base and facing down would score 0 and
    // fail.
    const glm::vec3 foot(0, -0.5f, 0);
    for (std::size_t i = 0; i < heap->indices.size(); i += 3) {
        const Vertex& a = heap->vertices[heap->indices[i]];
        const Vertex& b = heap->vertices[heap->indices[i + 1]];
        const Vertex& c = heap->vertices[heap->indices[i + 2]];
        const glm::vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
        const glm::vec3 middle = (a.position + b.position + c.position) / 3.f;
        // One corner's normal is enough to test here because the facets are flat.
        EXPECT_GT(glm::dot(wound, a.normal), 0.f) << "facet " << i / 3;
        EXPECT_GT(glm::dot(a.normal, middle - foot), 0.f) << "facet " << i / 3;
        for (const Vertex* v : {&a, &b, &c})
            lo = glm::min(lo, v->position), hi = glm::max(hi, v->position);
    }
    // The smallest and largest coordinate on any axis stand for all three, so one pair of checks
    // covers the whole box.
    EXPECT_GE(glm::min(lo.x, glm::min(lo.y, lo.z)), -0.5f);
    EXPECT_LE(glm::max(hi.x, glm::max(hi.y, hi.z)), 0.5f);
    EXPECT_GT(hi.x - lo.x, 0.8f) << "fills most of the box";
}
