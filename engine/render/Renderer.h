#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleEmitter;
class TerrainMeshSource;
class TerrainRenderer;

// Draws the loaded scenes with OpenGL 3.3 core (or ES 3.0 on phones) in the render step of the
// frame: the sun's shadow map, the sky, opaque surfaces by render queue, see-through surfaces far
// to near, particles, then the screen elements of every enabled canvas. It needs a current GL
// context (the window's, or an offscreen one in tests) and owns every GL object it makes.
class Renderer : public EngineSystem {
  public:
    // The enabled components a frame draws, gathered once a frame.
    struct Drawn {
        std::vector<MeshRenderer*> meshes;
        std::vector<ParticleEmitter*> emitters;
        std::vector<TerrainRenderer*> terrains;
    };

    struct Stats {
        int drawCalls = 0;
        std::size_t triangles = 0;
        int uiVertices = 0;
        bool world = false;  // a camera drew the 3D scene (not a plain screen)
    };

    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false with a message when the GL context cannot run them.
    bool init(std::string& error);
    void setViewport(int width, int height);
    glm::ivec2 viewport() const { return viewport_; }
    // The share of the viewport's resolution the 3D scene is drawn at (0.25..1), scaled up to
    // the full picture; the screens over it are always drawn at full resolution.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    glm::ivec2 sceneSize() const;

    void render() override {
        if (enabled_)
            drawFrame();
    }
    // Off: the render step draws nothing (frames that nobody will see).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void drawFrame();

    // The last drawn frame as RGBA rows from the top. Call after drawFrame, before the swap.
    std::vector<std::uint8_t> readPixels() const;
    bool saveScreenshot(const std::filesystem::path& file) const;

    void setTerrain(const TerrainMeshSource* terrain) { terrain_ = terrain; }
    const Stats& stats() const { return stats_; }
    const UiLayout& uiLayout() const { return uiLayout_; }

  private:
    struct Program;
    struct GpuMesh;
    struct Draw;
    // What a surface is to the order of drawing: the ground goes after what stands on it.
    enum class Layer { Solid, FlatGround, Terrain };
    struct Batch;
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // What every lit surface of a frame shares.
    struct SurfaceLighting {
        std::uint64_t frame = 0;
        glm::mat4 viewProjection{1.f}, lightViewProjection{1.f};
        glm::vec3 sunDirection{0.f}, sunColor{1.f}, ambient{0.f}, eye{0.f}, forward{0.f, 0.f, 1.f};
        glm::vec3 fogColor{0.f};
        glm::vec3 fog{0.f};  // start, 1 / (end - start), on (1) or off (0)
        bool shadows = false;
    };

    unsigned textureFor(const Texture* texture);
    GpuMesh& meshFor(const Mesh& mesh);
    void collectDraws(const glm::vec3& eye);
    void orderForCamera(const glm::mat4& viewProjection);
    void buildBatches(const std::vector<const Draw*>& draws, std::vector<Batch>& batches);
    void prepareShadowBatches(const glm::mat4& lightViewProjection);
    void uploadInstances();
    void drawBatch(const Batch& batch);
    void drawShadowMap(const glm::mat4& lightViewProjection);
    SurfaceLighting surfaceLighting(const Camera& camera, const glm::mat4& viewProjection,
                                    const glm::mat4& lightViewProjection, bool shadows);
    std::unique_ptr<Program> buildProgram(const ShaderSource& source, std::string& error);
    // The lit variant for a surface, built the first time a surface needs it.
    Program& surfaceProgram(const SurfaceVariant& variant);
    Program& useSurfaceProgram(const SurfaceVariant& variant, const SurfaceLighting& light);
    void drawSurfaces(const std::vector<Batch>& batches, std::size_t from, std::size_t to,
                      const SurfaceLighting& light);
    void forgetUnusedMeshes();
    // Where the 3D scene goes: the window itself at full scale, else a smaller picture.
    unsigned sceneTarget();
    void showScene(unsigned target);
    void drawScene(Camera& camera);
    // The sky's variant, built the first time a sky needs it; null when it cannot be built.
    Program* skyProgram(bool sun, bool stars, bool clouds);
    void drawSky(const glm::mat4& viewProjection, const glm::vec3& sunDirection);
    // What the 3D scene is cleared to: the sky's ground colour where a sky will be drawn.
    Color clearColour(const Camera& camera) const;
    void drawParticles(const glm::mat4& viewProjection, const glm::vec3& eye);
    void drawUi();
    void applyBlend(const Draw& draw);

    Engine& engine_;
    glm::ivec2 viewport_{1280, 720};
    std::unique_ptr<Program> shadow_, upscale_, particle_, ui_, uiPlain_;
    std::map<int, std::unique_ptr<Program>> skyPrograms_;      // by its sun, stars and clouds
    std::map<int, std::unique_ptr<Program>> surfacePrograms_;  // by SurfaceVariant::key()
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    // Keyed by address: textures and meshes are assets or built-ins that outlive the renderer.
    std::map<const Texture*, unsigned> textures_;
    Drawn drawn_;
    std::vector<Draw> draws_;
    std::vector<const Draw*> visible_;
    std::vector<Batch> batches_, shadowBatches_;
    std::vector<Instance> instances_;
    unsigned instanceVbo_ = 0;
    std::uint64_t frameNumber_ = 0;
    float pixelsAtOneMetre_ = 600.f;  // the vertical focal length, in the scene's pixels
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 1024;  // 6 cm a texel over the default 30 m: enough on a phone screen
    unsigned emptyVao_ = 0;
    float renderScale_ = 1.f;
    unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneBufferSize_{0, 0};
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    const TerrainMeshSource* terrain_ = nullptr;
    UiLayout uiLayout_;
    UiDrawList uiDrawList_;
    Stats stats_;
    bool ready_ = false;
    bool enabled_ = true;
};

}  // namespace engine
