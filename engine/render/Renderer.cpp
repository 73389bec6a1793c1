/*
 * Draws each frame with OpenGL: the 3D world first, then the UI over it. drawFrame lays out the UI
 * and hands the camera to drawScene, which gathers components into draws_, culls and sorts them,
 * and packs them into instanced batches. Shadow casters and camera draws share one instance array,
 * so both lists must be complete before its single upload, and the shadow map is drawn before the
 * surfaces that sample it. GPU copies of meshes and textures are made on first use and cached. The
 * GL context must be current throughout, from init to the destructor.
 */
#include "engine/render/Renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SkyArea.h"
#include "engine/render/TerrainMeshSource.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Font.h"

namespace engine {

// Owns one linked GL program and remembers its uniform locations by name. The set calls write to
// whichever program is in use, so glUseProgram must have named this one first.
struct Renderer::Program {
    GLuint id = 0;
    // Compared with SurfaceLighting::frame in useSurfaceProgram, so a program shared by many
    // batches takes the camera, sun and fog uniforms once a frame.
    std::uint64_t lightingFrame = 0;  // a lit variant's: the frame whose lighting it holds
    // The transparent std::less<> lets at() search by string_view; a std::string is built only on
    // a miss.
    std::map<std::string, GLint, std::less<>> uniforms;

    ~Program() {
        if (id)
            glDeleteProgram(id);
    }
    // A name the linked program does not have yields -1, and that answer is cached too. GL ignores
    // writes to location -1, so callers may set uniforms that a variant has no use for.
    GLint at(std::string_view name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end())
            return it->second;
        const GLint location = glGetUniformLocation(id, std::string(name).c_str());
        uniforms.emplace(std::string(name), location);
        return location;
    }
    void set(std::string_view n, const glm::mat4& m) {
        glUniformMatrix4fv(at(n), 1, GL_FALSE, glm::value_ptr(m));
    }
    void set(std::string_view n, const glm::mat3& m) {
        glUniformMatrix3fv(at(n), 1, GL_FALSE, glm::value_ptr(m));
    }
    void set(std::string_view n, const glm::vec4& v) { glUniform4fv(at(n), 1, glm::value_ptr(v)); }
    void set(std::string_view n, const glm::vec3& v) { glUniform3fv(at(n), 1, glm::value_ptr(v)); }
    void set(std::string_view n, const glm::vec2& v) { glUniform2fv(at(n), 1, glm::value_ptr(v)); }
    void set(std::string_view n, float v) { glUniform1f(at(n), v); }
    void set(std::string_view n, int v) { glUniform1i(at(n), v); }
};

// The GPU copy of one Mesh, kept in meshes_ under the mesh's address. The destructor deletes GL
// objects, so erasing an entry needs the context.
struct Renderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    unsigned terrainLayers = 0;  // the ground layers its vertices weigh in, a bit each
    // The Mesh::version() the buffers were filled from. When the mesh reports another one, meshFor
    // uploads it again into the same buffers.
    std::uint64_t version = 0;
    // Refreshed by each meshFor call; forgetUnusedMeshes drops the copy once this lags too far
    // behind.
    std::uint64_t lastUsedFrame = 0;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// One thing to draw this frame, with the facts that culling and sorting need worked out once. Mesh
// and material are borrowed pointers: both must stay alive until the frame is drawn.
struct Renderer::Draw {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    glm::vec4 color;
    bool castShadows;
    bool blends;
    bool mirrored;  // an odd number of negative scales turns the triangles' winding round
    Layer layer;
    int queue;
    // From the eye to the centre of the bounding sphere, not to its surface; orderForCamera
    // subtracts the radius where it wants the near side.
    float distance;
    glm::vec3 centre;  // of the bounding sphere, in the world
    float radius;
};

// Draws of one mesh and material next to each other in the order, drawn as one instanced call.
struct Renderer::Batch {
    // Speaks for the whole batch: in the camera pass its material, layer and mirrored flag set the
    // GL state for all the instances.
    const Draw* first;
    const Mesh* mesh;  // what is drawn: the first draw's mesh, or its shadow caster
    // An index into instances_, where the shadow casters come first and the camera's draws after
    // them. drawBatch turns it into a byte offset.
    int firstInstance;
    int count;
};

namespace {

glm::vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}
glm::vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Returns 0 on failure with the driver's log in `error`, cut to what fits in 2048 bytes. The
// failed shader is deleted here, so the caller has nothing to release.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

// The position in the table is the number a material stores, so the order must not change. Source
// 5 with destination 10 gives ordinary transparency: source alpha over one minus source alpha. A
// number outside 0 to 10 becomes GL_ONE.
GLenum blendFactor(int number) {
    // The numbering that "_SrcBlend" and "_DstBlend" use.
    static const GLenum factors[] = {GL_ZERO,
                                     GL_ONE,
                                     GL_DST_COLOR,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_SRC_ALPHA_SATURATE,
                                     GL_ONE_MINUS_SRC_ALPHA};
    if (number < 0 || number > 10)
        return GL_ONE;
    return factors[number];
}

// The six planes of a view-projection's clip volume (x, y, z from -w to w), pointing inwards.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    // glm stores columns, so after the transpose t[i] is row i. A point is inside the left edge
    // when x >= -w, that is when (row 3 + row 0) dotted with it is not negative; the other five
    // planes follow the same pattern.
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        // Dividing by the normal's length turns the plane equation into a distance in world units,
        // which sees() can compare with a radius.
        for (glm::vec4& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: a centre 2 units outside stays
    // with radius 3 and goes with radius 1. A sphere near a corner of the volume may pass without
    // showing, which costs a draw but loses nothing visible.
    bool sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
                return false;
        }
        return true;
    }
};

// Every enabled component the renderer draws, gathered in one walk of the scenes' objects.
void collectDrawn(SceneObject& o, Renderer::Drawn& out) {
    // Returning here skips the children as well, so an inactive or dying object hides everything
    // below it.
    if (!o.activeSelf() || o.destroyQueued())
        return;
    for (const auto& c : o.components()) {
        if (!c->enabled())
            continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c.get()))
            out.meshes.push_back(mesh);
        else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c.get()))
            out.emitters.push_back(emitter);
        else if (auto* terrain = dynamic_cast<TerrainRenderer*>(c.get()))
            out.terrains.push_back(terrain);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectDrawn(*o.child(i), out);
}

// One set bit for each ground layer: four layers would give (1 << 4) - 1 = 15, binary 1111.
constexpr unsigned kAllLayers = (1u << SurfaceVariant::kLayers) - 1;
// A part smaller than this on the screen casts a shadow smaller still: it is left out of the map.
constexpr float kCastsFromPixels = 2.5f;

// A mesh's bounding sphere placed in the world.
Mesh::Bounds worldBounds(const Mesh& mesh, const glm::mat4& model) {
    const Mesh::Bounds& b = mesh.bounds();
    // The first three columns of the model matrix are the scaled axes, so their lengths are the
    // scales whatever the rotation. The largest one is used so that the sphere still holds a
    // stretched mesh: radius 0.5 under a scale of (1, 2, 3) becomes 1.5.
    const float largestScale =
        std::sqrt(std::max({glm::dot(model[0], model[0]), glm::dot(model[1], model[1]),
                            glm::dot(model[2], model[2])}));
    return {glm::vec3(model * glm::vec4(b.centre, 1.f)), b.radius * largestScale};
}

// What a sky shows below the horizon, and what the screen is cleared to under it.
Color skyGroundColour(const Material& sky) {
    return sky.getColor("_GroundColor", Color::fromBytes(120, 125, 115));
}

// The ground layers a terrain block's vertices give any weight (the ones its pixels may show).
unsigned layersWeighed(const Mesh& mesh) {
    // Walks all the vertices, so meshFor runs it only on an upload and keeps the answer. A weight
    // of 0.004 or less counts as none. A block weighed in layers 0 and 2 gives binary 101, or 5,
    // and that mask picks its shader variant.
    unsigned layers = 0;
    for (const Vertex& v : mesh.vertices) {
        for (int layer = 0; layer < SurfaceVariant::kLayers; ++layer) {
            if (v.weights[layer] > 0.004f)
                layers |= 1u << layer;
        }
    }
    return layers;
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

// The body deletes GL names, and the programs held by unique pointers delete theirs as the members
// go afterwards, so the context must outlive the renderer.
Renderer::~Renderer() {
    meshes_.clear();
    for (auto& [texture, id] : textures_)
        glDeleteTextures(1, &id);
    if (shadowFramebuffer_)
        glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    if (sceneFramebuffer_)
        glDeleteFramebuffers(1, &sceneFramebuffer_);
    if (sceneColor_)
        glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_)
        glDeleteRenderbuffers(1, &sceneDepth_);
    // GL skips a name of 0 in these calls, so they need no checks of their own.
    const GLuint vaos[] = {emptyVao_, particleVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[] = {particleVbo_, uiVbo_, uiIbo_, instanceVbo_};
    glDeleteBuffers(4, buffers);
}

// Returns null on failure, with the shader's name and the driver's log in `error`. The fragment
// stage is compiled only once the vertex stage has passed, so stageError holds the log of the
// stage that failed.
std::unique_ptr<Renderer::Program> Renderer::buildProgram(const ShaderSource& s,
                                                          std::string& error) {
    std::string stageError;
    const GLuint vs =
        compile(GL_VERTEX_SHADER, ShaderSources::withVersion(s.vertex, false), stageError);
    const GLuint fs =
        vs ? compile(GL_FRAGMENT_SHADER, ShaderSources::withVersion(s.fragment, false), stageError)
           : 0;
    if (!vs || !fs) {
        error = "shader \"" + s.name + "\": " + stageError;
        if (vs)
            glDeleteShader(vs);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // While attached, the shaders are only marked for deletion, and GL frees them together with
    // the program. That covers a failed link too, where the destructor of `p` deletes the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof(log), nullptr, log);
        error = "shader \"" + s.name + "\" does not link: " + log;
        return nullptr;
    }
    return p;
}

// Must succeed before drawFrame does anything. A shader that does not build ends it with `error`
// filled in and before ready_ is set; a shadow map that cannot be made costs only the shadows.
bool Renderer::init(std::string& error) {
    auto build = [&](const char* name) { return buildProgram(ShaderSources::get(name), error); };
    // The lit variants every level uses, and the terrain's with all its layers (the one any
    // other terrain variant falls back to), are built now so that a broken one says so at once.
    for (const SurfaceVariant& v : {SurfaceVariant{true, false, 0}, SurfaceVariant{false, false, 0},
                                    SurfaceVariant{true, true, 0}, SurfaceVariant{false, true, 0},
                                    SurfaceVariant{true, false, kAllLayers}}) {
        if (!(surfacePrograms_[v.key()] = buildProgram(ShaderSources::surface(v), error)))
            return false;
    }
    if (!(shadow_ = build("shadow")) || !(upscale_ = build("upscale")) ||
        !(particle_ = build("particle")) || !(ui_ = build("ui")) ||
        !(uiPlain_ = build("uiPlain"))) {
        return false;
    }

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared in the texture unit and filtered over four texels: one tap, soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A sample gives 1 where the surface's depth is not beyond the stored one, so where nothing
    // nearer to the light covers it. Linear filtering then blends the answers of neighbouring
    // texels, not their depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // This framebuffer has depth only. Some GL versions call it incomplete unless the colour
    // buffers for drawing and reading are switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        Log::warning("the shadow map cannot be made on this GPU; drawing without shadows");
        // drawScene takes a zero shadowFramebuffer_ as the sign to skip the shadow pass.
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }

    glGenBuffers(1, &instanceVbo_);
    // Core GL needs a vertex array bound for every draw. The sky and the upscaling triangle have
    // no vertex attributes, so they bind this empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Nine floats a vertex: position (3), colour (4) and corner (2), so the attributes start at
    // floats 0, 3 and 7. drawParticles must write them in this order.
    constexpr GLsizei kParticleStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kParticleStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleStride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kParticleStride,
                          reinterpret_cast<void*>(7 * sizeof(float)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Bound while uiVao_ is, so the vertex array remembers this index buffer. It does not remember
    // GL_ARRAY_BUFFER itself; each glVertexAttribPointer call below records the buffer bound at
    // that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    using V = UiDrawList::Vertex;
    const GLsizei stride = sizeof(V);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(V, shape)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// At least one pixel each way, so that a size of 0 can neither divide by zero in drawScene's
// aspect ratio nor ask for empty buffers.
void Renderer::setViewport(int width, int height) {
    viewport_ = {std::max(1, width), std::max(1, height)};
}

void Renderer::setRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.25f, 1.f);
}

// Rounded to the nearest pixel and at least 1 x 1. A viewport of 1366 x 768 at 0.75 is 1024.5 x
// 576, which gives 1025 x 576.
glm::ivec2 Renderer::sceneSize() const {
    return glm::max(glm::ivec2(glm::vec2(viewport_) * renderScale_ + 0.5f), glm::ivec2(1));
}

// Returns the framebuffer the scene goes into: 0, the window itself, at full size, otherwise an
// off-screen one made when first needed. Its GL names are kept and only the storage is replaced
// when the size changes, so steady frames allocate nothing.
unsigned Renderer::sceneTarget() {
    const glm::ivec2 size = sceneSize();
    if (size == viewport_)
        return 0;
    if (size == sceneBufferSize_ && sceneFramebuffer_)
        return sceneFramebuffer_;
    if (!sceneFramebuffer_) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::warning("the 3D scene cannot be drawn smaller on this GPU; drawing it at full size");
        // At scale 1 sceneSize() equals the viewport, so the scene goes straight to the window
        // until a smaller scale is set again.
        renderScale_ = 1.f;
        return 0;
    }
    // Noted only after the check for completeness, so the early return above cannot take a failed
    // size for a usable one.
    sceneBufferSize_ = size;
    return sceneFramebuffer_;
}

void Renderer::showScene(unsigned target) {
    if (target == 0)
        return;
    // Scaled up with bilinear filtering; the screens then go on top at full resolution.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
    // On this path the window's own depth buffer has not been cleared for the frame, so a depth
    // test could reject parts of the picture.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(upscale_->id);
    upscale_->set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

// Uploads a texture the first time it is seen and returns its GL name; null stands for the white
// texture. An upload binds to the active texture unit, so callers select the unit first, and they
// still bind the returned name themselves.
unsigned Renderer::textureFor(const Texture* texture) {
    if (!texture)
        texture = Texture::white().get();
    if (auto it = textures_.find(texture); it != textures_.end())
        return it->second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // Textures are shared assets that outlive any one renderer, and the GPU keeps the picture.
    texture->releasePixels();
    // `repeat` and `smooth` are read only during the upload: changing them later does not reach
    // the GPU copy.
    const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture->smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, and a texture without them would be
        // incomplete, so this branch must set a filter too.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    textures_[texture] = id;
    return id;
}

// Returns a copy that is ready to draw, uploading when the mesh is new or its version has changed.
// An upload leaves this mesh's vertex array and buffers bound, so callers bind what they need
// after the call.
Renderer::GpuMesh& Renderer::meshFor(const Mesh& mesh) {
    auto& slot = meshes_[&mesh];
    if (slot && slot->version == mesh.version()) {
        slot->lastUsedFrame = frameNumber_;
        return *slot;
    }
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, weights)));
        // Placement (four columns) and paint come per instance; drawBatch points them.
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(a, 1);
        }
    }
    slot->lastUsedFrame = frameNumber_;
    // The index buffer binding belongs to the vertex array. Without this bind a second upload
    // would write its indices into the buffer of whichever array was bound last.
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    slot->indexCount = static_cast<GLsizei>(mesh.indices.size());
    slot->terrainLayers = layersWeighed(mesh);
    slot->version = mesh.version();
    return *slot;
}

// Lists the enabled things on screen or not, because one behind the camera can still throw a
// shadow into view; each pass culls for itself. It also leaves the emitters in drawn_ for
// drawParticles.
void Renderer::collectDraws(const glm::vec3& eye) {
    draws_.clear();
    drawn_.meshes.clear();
    drawn_.emitters.clear();
    drawn_.terrains.clear();
    for (Scene* s : engine_.scenes().loadedScenes()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            collectDrawn(*s->root(i), drawn_);
    }
    auto add = [&](const Mesh& mesh, const Material& m, const glm::mat4& model, glm::vec4 color,
                   bool castShadows, Layer layer, const Mesh::Bounds& world) {
        const bool blends = m.blends();
        // A scale of (-1, 1, 1) has a negative determinant and reverses the winding. (-1, -1, 1)
        // has a positive one: it is only a half turn.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
        draws_.push_back({&mesh, &m, model, color, castShadows, blends, mirrored, layer,
                          m.effectiveRenderQueue(), glm::length(world.centre - eye), world.centre,
                          world.radius});
    };
    static const auto flatPlane = Primitives::shared("plane");
    for (MeshRenderer* r : drawn_.meshes) {
        auto mesh = r->drawnMesh();
        if (!mesh || mesh->indices.empty())
            continue;
        const Material& m = r->drawnMaterial();
        const Color tint = r->tint;
        const glm::mat4 model = r->transform().localToWorld();
        const Mesh::Bounds world = worldBounds(*mesh, model);
        // A round part a few dozen pixels across (a visitor's head, a wheel further off) is
        // drawn with fewer sides, for a third of the triangles or fewer; its copies are the
        // same size, so its bounds hold for them.
        const float distance = glm::length(world.centre - eye);
        // With 600 pixels at one metre, a radius of 0.5 at distance 20 covers 15 pixels, between
        // the two limits, so a round shape gets its middle copy. An eye inside the sphere counts
        // as infinitely close, which also keeps a distance of 0 out of the division.
        const float radiusPixels = distance <= world.radius
                                       ? std::numeric_limits<float>::infinity()
                                       : world.radius * pixelsAtOneMetre_ / distance;
        // This constructor points at the copy while sharing ownership of the original mesh. A
        // plane is its own copy, so the comparisons with flatPlane below still hold.
        mesh = std::shared_ptr<const Mesh>(mesh, &Primitives::copyForSize(*mesh, radiusPixels));
        // A flat plane's shadow falls on itself: only solid shapes go into the shadow map.
        const bool casts = r->castShadows && mesh != flatPlane;
        add(*mesh, m, model, rgba(m.color) * glm::vec4(tint.r, tint.g, tint.b, tint.a), casts,
            mesh == flatPlane ? Layer::FlatGround : Layer::Solid, world);
    }
    auto addTerrain = [&](const TerrainMeshSource& source) {
        for (const auto& block : source.blocks()) {
            if (!block.mesh || !block.material || block.mesh->indices.empty())
                continue;
            // Blocks are in world space. The ground takes shadows but casts none worth its cost:
            // it would fill the whole shadow map.
            add(*block.mesh, *block.material, glm::mat4(1.f), rgba(block.material->color), false,
                Layer::Terrain, block.mesh->bounds());
        }
    };
    if (terrain_)
        addTerrain(*terrain_);
    for (TerrainRenderer* t : drawn_.terrains) {
        if (const TerrainField* field = t->field())
            addTerrain(*field);
    }
}

// Merges neighbours only, so it relies on the order from orderForCamera: A A B A gives batches of
// 2, 1 and 1. It appends to instances_ without clearing it, since the shadow casters are already
// there; after ten of them these batches start at 10, 12 and 13.
void Renderer::buildBatches(const std::vector<const Draw*>& draws, std::vector<Batch>& batches) {
    batches.clear();
    for (const Draw* d : draws) {
        Batch* last = batches.empty() ? nullptr : &batches.back();
        // Material and winding are GL state set once per batch, so draws that differ in either
        // cannot share one. See-through draws each stay a batch of their own.
        const bool joins = last && !d->blends && last->mesh == d->mesh &&
                           last->first->material == d->material &&
                           last->first->mirrored == d->mirrored;
        if (joins) {
            ++last->count;
        } else {
            batches.push_back({d, d->mesh, static_cast<int>(instances_.size()), 1});
        }
        instances_.push_back({d->model, d->color});
    }
}

// Fills visible_ with pointers into draws_, so draws_ must not grow or be rebuilt before the frame
// is drawn.
void Renderer::orderForCamera(const glm::mat4& viewProjection) {
    const Frustum view(viewProjection);
    visible_.clear();
    for (const Draw& d : draws_) {
        if (view.sees(d.centre, d.radius))
            visible_.push_back(&d);
    }
    // Opaque by queue, each mesh and material together (one draw), the groups near to far so
    // that hidden pixels are seldom shaded; see-through far to near. The ground goes after what
    // stands on it, its top layer first (a road over the site's dirt over the grass, then the
    // terrain): a pixel of ground that a machine or a road covers fails the depth test before it
    // is shaded, where drawing the big planes first shaded the screen two and a half times over.
    std::map<std::tuple<int, const Mesh*, const Material*, bool>, float> nearest;
    for (const Draw* d : visible_) {
        if (d->blends)
            continue;
        // The nearest point of its sphere: a ground pad that lies over the terrain goes before
        // it, so the terrain beneath is never shaded.
        const float near = d->distance - d->radius;
        // One entry for each group that can become a batch, holding its nearest member: near sides
        // at 12, 30 and 7 give the group 7. All three then sort at 7 and end up next to each
        // other.
        auto [it, added] =
            nearest.emplace(std::tuple(d->queue, d->mesh, d->material, d->mirrored), near);
        if (!added)
            it->second = std::min(it->second, near);
    }
    // at() cannot miss: the sort asks only when both draws are opaque, and the loop above entered
    // each opaque visible draw.
    auto groupDistance = [&](const Draw* d) {
        return nearest.at(std::tuple(d->queue, d->mesh, d->material, d->mirrored));
    };
    // Stable, so draws that tie keep the order in which the scene walk found them.
    std::stable_sort(visible_.begin(), visible_.end(), [&](const Draw* a, const Draw* b) {
        const bool aBlend = a->queue >= Material::kTransparentQueue;
        const bool bBlend = b->queue >= Material::kTransparentQueue;
        // The queue decides unless both draws lie in the transparent range. There the numbers are
        // ignored: the ones that do not blend go first, then the rest from far to near.
        if (a->queue != b->queue && (!aBlend || !bBlend))
            return a->queue < b->queue;
        if (a->blends != b->blends)
            return !a->blends;
        if (a->blends)
            return a->distance > b->distance;
        if (a->layer != b->layer)
            return a->layer < b->layer;
        if (a->layer == Layer::FlatGround && a->centre.y != b->centre.y)
            return a->centre.y > b->centre.y;
        const float ga = groupDistance(a), gb = groupDistance(b);
        if (ga != gb)
            return ga < gb;
        return a->distance < b->distance;
    });
}

// Sends the placements of both passes at once. Respecifying the whole buffer lets the driver hand
// out fresh storage instead of waiting for draws that still read last frame's.
void Renderer::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// The order of binds matters: meshFor may rebind both the vertex array and the array buffer, and
// the attribute pointers are recorded into the bound array from the bound buffer.
void Renderer::drawBatch(const Batch& batch) {
    GpuMesh& g = meshFor(*batch.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL ES 3.0 has no base instance: the instance attributes point at the batch's first one.
    const auto base = static_cast<std::uintptr_t>(batch.firstInstance) * sizeof(Instance);
    // The matrix must stay the first member of Instance: its columns are read from the start of
    // the struct, 16 bytes apart, while the colour is found by its offset.
    for (int column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    // Clockwise triangles are the front. A mirrored placement reverses them, and without the
    // switch culling would remove the outside and show the inside.
    glFrontFace(batch.first->mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(g.indexCount) / 3 * batch.count;
}

// Picks what casts a shadow, tested against the light's volume and not the camera's. It appends to
// shadowBatches_ and instances_, so drawScene must have cleared both.
void Renderer::prepareShadowBatches(const glm::mat4& lightViewProjection) {
    const Frustum light(lightViewProjection);
    std::vector<const Draw*> casters;
    for (const Draw& d : draws_) {
        // The same size on screen as in collectDraws, written without a division so that a
        // distance of 0 passes. With 600 pixels at one metre, a radius of 0.1 casts up to 60 / 2.5
        // = 24 metres away.
        const bool visibleSize = d.radius * pixelsAtOneMetre_ >= kCastsFromPixels * d.distance;
        if (d.castShadows && !d.blends && visibleSize && light.sees(d.centre, d.radius))
            casters.push_back(&d);
    }
    // The order of addresses has no meaning of its own; it only brings equal meshes with equal
    // winding together so that they merge below.
    std::stable_sort(casters.begin(), casters.end(), [](const Draw* a, const Draw* b) {
        return std::tuple(a->mesh, a->mirrored) < std::tuple(b->mesh, b->mirrored);
    });
    // Casters of one mesh draw together whatever their paint: the shadow map has no colour.
    // Round shapes cast a coarser copy of themselves: the shadow's outline looks the same at the
    // map's few centimetres a texel, for half the vertex work or less.
    for (const Draw* d : casters) {
        const Mesh& mesh = Primitives::coarseCopy(*d->mesh);
        Batch* last = shadowBatches_.empty() ? nullptr : &shadowBatches_.back();
        if (last && last->mesh == &mesh && last->first->mirrored == d->mirrored) {
            ++last->count;
        } else {
            shadowBatches_.push_back({d, &mesh, static_cast<int>(instances_.size()), 1});
        }
        instances_.push_back({d->model, d->color});
    }
}

void Renderer::drawShadowMap(const glm::mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Cleared before the scissor is switched on, because glClear obeys it: this way the outer ring
    // is reset to the farthest depth as well.
    glClear(GL_DEPTH_BUFFER_BIT);
    // A ring of texels at the map's edge stays clear: a surface outside the map reads the edge
    // (clamped), so it is lit without a test of its own in every pixel's shader.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
    glUseProgram(shadow_->id);
    shadow_->set("uLightViewProjection", lightViewProjection);
    // Both faces go into the map: thin parts (a plank, the dumper's bed) cast from either side.
    glDisable(GL_CULL_FACE);
    const std::size_t trianglesBefore = stats_.triangles;
    for (const Batch& b : shadowBatches_)
        drawBatch(b);
    glDisable(GL_SCISSOR_TEST);
    stats_.triangles = trianglesBefore;  // triangles count what the camera sees
}

// Builds a sky variant when it is first asked for. The features are bits of the key, so sun (1)
// with clouds (4) is variant 5. Null means that the build failed, and callers must check for it.
Renderer::Program* Renderer::skyProgram(bool sun, bool stars, bool clouds) {
    const int key = (sun ? 1 : 0) | (stars ? 2 : 0) | (clouds ? 4 : 0);
    auto found = skyPrograms_.find(key);
    if (found != skyPrograms_.end())
        return found->second.get();
    std::string error;
    auto program = buildProgram(ShaderSources::sky(sun, stars, clouds), error);
    if (!program)
        Log::warning(error + "; the open sky shows the sky's ground colour");
    // A sky that cannot be built is not tried again every frame.
    return (skyPrograms_[key] = std::move(program)).get();
}

// Returns without drawing when there is no skybox, no corner or no program; the clear colour then
// stays in view. It needs the depth function at GL_LEQUAL, since the far plane has the very depth
// the buffer was cleared to and GL_LESS would reject it.
void Renderer::drawSky(const glm::mat4& viewProjection, const glm::vec3& sunDirection) {
    const auto& sky = RenderSettings::current().skybox;
    if (!sky)
        return;
    const glm::mat4 toWorld = glm::inverse(viewProjection);
    const std::vector<glm::vec2> corners = SkyArea::corners(toWorld);
    if (corners.empty())
        return;
    Program* program = skyProgram(sky->getFloat("_SunSize") > 0.f, sky->getFloat("_Stars") > 0.f,
                                  sky->getFloat("_Clouds") > 0.f);
    if (!program)
        return;
    Program& p = *program;
    // After the opaque world, at the far plane: the depth test leaves only the open sky.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p.id);
    p.set("uInverseViewProjection", toWorld);
    glUniform2fv(p.at("uCorners"), static_cast<GLsizei>(corners.size()),
                 glm::value_ptr(corners[0]));
    p.set("uTopColor", rgb(sky->getColor("_TopColor", Color::fromBytes(70, 150, 230))));
    p.set("uHorizonColor", rgb(sky->getColor("_HorizonColor", Color::fromBytes(190, 225, 250))));
    p.set("uGroundColor", rgb(skyGroundColour(*sky)));
    p.set("uSunDirection", sunDirection);
    p.set("uSunColor", rgb(sky->getColor("_SunColor", Color::fromBytes(255, 245, 220))));
    p.set("uSunSize", sky->getFloat("_SunSize"));
    p.set("uStars", sky->getFloat("_Stars"));
    p.set("uClouds", sky->getFloat("_Clouds"));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(corners.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Sets blending, culling and depth writes for one batch and puts nothing back; drawSurfaces resets
// what later passes depend on.
void Renderer::applyBlend(const Draw& d) {
    const Material& m = *d.material;
    if (d.blends) {
        glEnable(GL_BLEND);
        glBlendFunc(blendFactor(m.getInt("_SrcBlend")), blendFactor(m.getInt("_DstBlend")));
        // See-through surfaces show their far side through the near one.
        glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }
    glDepthMask(m.writesDepth() ? GL_TRUE : GL_FALSE);
}

Renderer::Program& Renderer::surfaceProgram(const SurfaceVariant& variant) {
    auto& slot = surfacePrograms_[variant.key()];
    if (!slot) {
        std::string error;
        slot = buildProgram(ShaderSources::surface(variant), error);
        if (!slot) {
            // Drawn as the general variant (all layers, or textured) rather than not at all.
            Log::warning(error);
            // The broken variant's empty slot goes before the fallback is looked up. init has
            // built each possible fallback, so the second call finds its program and the recursion
            // ends there. A cutout falls back to the cutout variant and keeps its holes.
            surfacePrograms_.erase(variant.key());
            return surfaceProgram(variant.terrainLayers ? SurfaceVariant{true, false, kAllLayers}
                                                        : SurfaceVariant{true, variant.cutout, 0});
        }
    }
    return *slot;
}

// Puts the variant in use and makes sure it holds this frame's lighting. A GL program keeps its
// uniform values between uses, so its later batches in the frame skip the whole upload.
Renderer::Program& Renderer::useSurfaceProgram(const SurfaceVariant& variant,
                                               const SurfaceLighting& light) {
    Program& p = surfaceProgram(variant);
    glUseProgram(p.id);
    if (p.lightingFrame == light.frame)
        return p;
    p.lightingFrame = light.frame;
    p.set("uViewProjection", light.viewProjection);
    p.set("uLightViewProjection", light.lightViewProjection);
    p.set("uSunDirection", light.sunDirection);
    p.set("uSunColor", light.sunColor);
    p.set("uAmbient", light.ambient);
    p.set("uCameraPosition", light.eye);
    p.set("uCameraForward", light.forward);
    p.set("uFogColor", light.fogColor);
    p.set("uFog", light.fog);
    p.set("uShadowsOn", light.shadows ? 1.f : 0.f);
    // These are texture unit numbers: 0 the main texture, 1 the shadow map, 2 to 4 the ground
    // layers. drawSurfaces binds to the same units, so the two must change together.
    p.set("uMainTex", 0);
    p.set("uShadowMap", 1);
    p.set("uLayer1", 2);
    p.set("uLayer2", 3);
    p.set("uLayer3", 4);
    return p;
}

// Draws the batches from `from` up to but not including `to`, so that drawScene can put the sky
// between two ranges. uploadInstances must already have run.
void Renderer::drawSurfaces(const std::vector<Batch>& batches, std::size_t from, std::size_t to,
                            const SurfaceLighting& light) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t i = from; i < to; ++i) {
        const Batch& b = batches[i];
        const Material& m = *b.first->material;
        applyBlend(*b.first);
        // A lower ground layer drawn after a higher one loses where the two meet at one depth
        // (far off, where 24 bits of depth no longer part them), as it did drawn first.
        glDepthFunc(b.first->layer == Layer::Solid || b.first->blends ? GL_LEQUAL : GL_LESS);
        const bool terrain = m.shader() == "Terrain";
        // A negative cutoff means the material is not cut out, so 0 still selects the cutout
        // variant.
        const float cutoff = m.alphaCutoff();
        SurfaceVariant variant{m.mainTexture != nullptr, cutoff >= 0, 0};
        if (terrain) {
            // The mask is worked out during the upload, so the GPU copy is fetched before the
            // variant is chosen. A block with no weight above the limit gets layer 0 alone (mask
            // 1), because a mask of 0 stands for a surface that is not terrain.
            const unsigned layers = meshFor(*b.mesh).terrainLayers;
            variant = {true, false, layers ? layers : 1u};
        }
        Program& p = useSurfaceProgram(variant, light);
        glBindTexture(GL_TEXTURE_2D, textureFor(m.mainTexture.get()));
        if (terrain) {
            // The ground layers blend by the weights the terrain writes into its vertices.
            static const char* const layers[] = {"_Layer1", "_Layer2", "_Layer3"};
            for (int layer = 1; layer <= 3; ++layer) {
                // Selected before textureFor is called: a first upload binds to the active unit
                // and would otherwise replace the main texture on unit 0.
                glActiveTexture(GL_TEXTURE1 + layer);
                glBindTexture(GL_TEXTURE_2D, textureFor(m.texture(layers[layer - 1]).get()));
            }
            glActiveTexture(GL_TEXTURE0);
        }
        // Scale goes in x and y, offset in z and w.
        p.set("uMainTexST", glm::vec4(m.mainTextureScale, m.mainTextureOffset));
        if (variant.cutout)
            p.set("uAlphaCutoff", cutoff);
        drawBatch(b);
    }
    glDisable(GL_BLEND);
    // Depth writes must be back on before the next glClear, which leaves the depth buffer alone
    // while they are off. The sky needs GL_LEQUAL back for the same pass order.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

// Turns each particle into two triangles on the CPU and draws each emitter with one call.
// Particles are tested against the world's depth but write none, so overlapping ones do not cut
// into each other. The emitters come from this frame's collectDraws.
void Renderer::drawParticles(const glm::mat4& viewProjection, const glm::vec3& eye) {
    const auto& emitters = drawn_.emitters;
    if (emitters.empty())
        return;
    glUseProgram(particle_->id);
    particle_->set("uViewProjection", viewProjection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    std::vector<float> v;
    for (ParticleEmitter* e : emitters) {
        v.clear();
        for (const auto& p : e->particles()) {
            const float t = std::clamp(p.age / p.life, 0.f, 1.f);
            const glm::vec4 c = glm::mix(rgba(e->startColor), rgba(e->endColor), t);
            const glm::vec3 toEye = glm::normalize(eye - p.position);
            glm::vec3 right, up;
            if (e->streaks) {
                // A streak lies along its velocity; the tiny downward push gives a particle at
                // rest a direction, where normalising zero would give no valid vector. These are
                // half extents: size 0.1 makes a streak 0.8 long and 0.024 wide.
                up = glm::normalize(p.velocity + glm::vec3(0, -0.001f, 0)) * e->size * 4.f;
                right = glm::normalize(glm::cross(up, toEye)) * e->size * 0.12f;
            } else {
                // Half extents again, so the square is `size` across. Both axes are at right
                // angles to the line to the eye, which turns it to face the camera.
                right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), toEye)) * e->size * 0.5f;
                up = glm::normalize(glm::cross(toEye, right)) * e->size * 0.5f;
            }
            // The corners also go out as the last attribute, running from -1 to 1 across the quad,
            // so a shader can tell how far a pixel is from the middle.
            const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& k : corners) {
                const glm::vec3 pos = p.position + right * k.x + up * k.y;
                v.insert(v.end(), {pos.x, pos.y, pos.z, c.r, c.g, c.b, c.a, k.x, k.y});
            }
        }
        if (v.empty())
            continue;
        particle_->set("uSoftness", e->streaks ? 0.f : 1.f);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STREAM_DRAW);
        // Nine floats a vertex and six vertices a particle: one particle fills 54 floats and draws
        // 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::drawUi() {
    stats_.uiVertices = static_cast<int>(uiDrawList_.vertices().size());
    if (const auto& backdrop = uiDrawList_.backdrop()) {
        glClearColor(backdrop->r, backdrop->g, backdrop->b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (uiDrawList_.indices().empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that it adds up as coverage: 0.5 drawn over 0 leaves 0.5,
    // where the colour's factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program* p : {ui_.get(), uiPlain_.get()}) {
        glUseProgram(p->id);
        p->set("uScreenSize", glm::vec2(viewport_));
    }
    ui_->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // Bound before the index buffer below; otherwise the vertex array of the last mesh drawn would
    // take uiIbo_ as its own.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(
        GL_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(uiDrawList_.vertices().size() * sizeof(UiDrawList::Vertex)),
        uiDrawList_.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uiDrawList_.indices().size() * sizeof(std::uint32_t)),
                 uiDrawList_.indices().data(), GL_STREAM_DRAW);
    // Drawn in list order without a depth test, so a later batch covers an earlier one.
    // glDrawElements takes a byte offset: a firstIndex of 6 starts at byte 24.
    for (const auto& b : uiDrawList_.batches()) {
        glUseProgram(b.texture ? ui_->id : uiPlain_->id);
        if (b.texture)
            glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) *
                                               sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::drawFrame() {
    if (!ready_)
        return;
    stats_ = {};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
    // The UI is built before the camera is looked at, because its backdrop decides whether the
    // world is drawn at all.
    uiLayout_.build(engine_.scenes(), glm::vec2(viewport_));
    uiDrawList_.build(uiLayout_, Font::standard());
    Camera* camera = Camera::drawing();
    // Nothing to look through, or a screen that hides the world: the screens still show, over
    // a plain navy or their own backdrop.
    if (!camera || uiDrawList_.backdrop()) {
        glClearColor(0.09f, 0.15f, 0.26f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawUi();
        return;
    }
    drawScene(*camera);
    glViewport(0, 0, viewport_.x, viewport_.y);
    drawUi();
}

// Gathers what the lit shaders need for one frame. The sun direction points towards the sun,
// against the light's forward; without an enabled light, a fixed direction and white light take
// its place.
Renderer::SurfaceLighting Renderer::surfaceLighting(const Camera& camera,
                                                    const glm::mat4& viewProjection,
                                                    const glm::mat4& lightViewProjection,
                                                    bool shadows) {
    const RenderSettings& settings = RenderSettings::current();
    const Light* sun = engine_.scenes().findFirst<Light>();
    SurfaceLighting l;
    l.frame = frameNumber_;
    l.viewProjection = viewProjection;
    l.lightViewProjection = lightViewProjection;
    l.sunDirection = glm::normalize(glm::vec3(0.3f, 0.8f, 0.5f));
    l.sunColor = glm::vec3(1.f);
    if (sun && sun->isActiveAndEnabled()) {
        l.sunDirection = glm::normalize(-sun->transform().forward());
        l.sunColor = rgb(sun->color) * sun->intensity;
    }
    l.ambient = rgb(settings.ambientColor);
    l.eye = camera.transform().position();
    l.forward = glm::normalize(camera.transform().forward());
    l.fogColor = rgb(settings.fogColor);
    // Holds the start, one over the length, and the on switch. Fog from 60 to 300 gives 1/240, so
    // a shader can multiply instead of divide. The floor of 0.001 covers an end at or before the
    // start, which would otherwise divide by zero or turn negative.
    l.fog =
        glm::vec3(settings.fogStart, 1.f / std::max(settings.fogEnd - settings.fogStart, 0.001f),
                  settings.fog ? 1.f : 0.f);
    l.shadows = shadows;
    return l;
}

Color Renderer::clearColour(const Camera& camera) const {
    const auto& sky = RenderSettings::current().skybox;
    if (!camera.clearToSky || !sky)
        return camera.backgroundColor;
    return skyGroundColour(*sky);
}

void Renderer::drawScene(Camera& camera) {
    stats_.world = true;
    // Raised before anything is drawn, because the lighting kept in programs and the last use of
    // meshes are both stamped with it.
    ++frameNumber_;
    const float aspect = static_cast<float>(viewport_.x) / static_cast<float>(viewport_.y);
    const glm::mat4 projection = camera.projection(aspect);
    const glm::mat4 viewProjection = projection * camera.view();
    const glm::vec3 eye = camera.transform().position();
    // The vertical focal length, in pixels of the picture the scene is drawn into.
    pixelsAtOneMetre_ = projection[1][1] * 0.5f * static_cast<float>(sceneSize().y);
    // Must follow the line above, whose value picks the copy of each round shape and later the
    // shadow casters. A 60 degree vertical view over 720 rows gives 1.732 * 360, about 624 pixels.
    collectDraws(eye);

    const Light* sun = engine_.scenes().findFirst<Light>();
    const bool shadows = sun && sun->isActiveAndEnabled() && sun->shadows && shadowFramebuffer_;
    glm::mat4 lightViewProjection(1.f);
    glm::vec3 sunDirection(0.3f, 0.8f, 0.5f);
    if (sun)
        sunDirection = glm::normalize(-sun->transform().forward());
    // From here to uploadInstances the order is fixed: the casters append first, then the camera's
    // draws, and only then does the array go to the GPU. An upload any earlier would lack
    // instances that a batch points to.
    instances_.clear();
    shadowBatches_.clear();
    if (shadows) {
        // A square of the shadow distance around the ground the camera looks at.
        const float reach = sun->shadowDistance;
        // With a reach of 50 the map is 100 across and centred 20 ahead of the eye. The light
        // looks from 100 away and sees to 200, so the centre lies in the middle of its depth
        // range.
        const glm::vec3 centre = eye + camera.transform().forward() * (reach * 0.4f);
        // A view matrix cannot be built when up runs parallel to the line of sight, so a sun
        // almost straight overhead or below uses Z instead.
        const glm::vec3 up =
            std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lightView = glm::lookAtLH(centre + sunDirection * reach * 2.f, centre, up);
        lightViewProjection =
            glm::orthoLH_NO(-reach, reach, -reach, reach, 0.1f, reach * 4.f) * lightView;
        prepareShadowBatches(lightViewProjection);
    }
    orderForCamera(viewProjection);
    buildBatches(visible_, batches_);
    uploadInstances();
    if (shadows)
        drawShadowMap(lightViewProjection);

    // Asked before sceneSize(), because a failure in here sets the render scale back to 1 and with
    // it the size.
    const unsigned target = sceneTarget();
    const glm::ivec2 size = sceneSize();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, target ? size.x : viewport_.x, target ? size.y : viewport_.y);
    const Color bg = clearColour(camera);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SurfaceLighting light =
        surfaceLighting(camera, viewProjection, lightViewProjection, shadows);
    // The opaque world, then the sky in what it leaves open, then what is see-through.
    std::size_t opaqueEnd = 0;
    // The sort has put the opaque batches first. The first one that blends, or that has a queue in
    // the transparent range, ends the stretch; it and what follows are drawn after the sky.
    while (opaqueEnd < batches_.size() && !batches_[opaqueEnd].first->blends &&
           batches_[opaqueEnd].first->queue < Material::kTransparentQueue) {
        ++opaqueEnd;
    }
    drawSurfaces(batches_, 0, opaqueEnd, light);
    if (camera.clearToSky)
        drawSky(viewProjection, sunDirection);
    drawSurfaces(batches_, opaqueEnd, batches_.size(), light);
    // drawSurfaces leaves culling and winding as its last batch set them, and the particle quads
    // rely on neither.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    drawParticles(viewProjection, eye);
    // Comes after the particles, which belong in the scene's own buffer, where the depth they are
    // tested against is.
    showScene(target);
    forgetUnusedMeshes();
}

void Renderer::forgetUnusedMeshes() {
    // A terrain block of an unloaded level, a mesh made for one scene: their GPU copies go a few
    // seconds after their last draw, so a long run does not gather them.
    constexpr std::uint64_t kKeepFrames = 300;
    // The sweep runs every 60th world frame. A copy last used in frame 100 is kept at 360, since
    // 400 is not below it, and goes at 420. Frames that show only the UI do not count.
    if (frameNumber_ % 60 != 0)
        return;
    std::erase_if(meshes_, [&](const auto& entry) {
        return entry.second->lastUsedFrame + kKeepFrames < frameNumber_;
    });
}

// Returns RGBA rows from the top down. It reads the bound framebuffer, which drawFrame leaves as
// the window; read before the buffers are swapped, since the back buffer is undefined afterwards.
std::vector<std::uint8_t> Renderer::readPixels() const {
    const int w = viewport_.x, h = viewport_.y;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA: the one read-back format that every GL and GL ES driver accepts.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<std::uint8_t> rows(raw.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // GL's first row is the bottom one, so the rows are turned over: with 720 of them, row 0
        // is copied from row 719.
        std::copy_n(&raw[static_cast<std::size_t>(h - 1 - y) * stride], stride, &rows[y * stride]);
    }
    // Blending leaves arbitrary alpha in the window, which would make the saved picture partly
    // see-through.
    for (std::size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;
    return rows;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    const auto pixels = readPixels();
    if (file.has_parent_path()) {
        // The error code is not looked at here: if the folder cannot be made, writing the file
        // fails below and is logged there.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.string().c_str(), viewport_.x, viewport_.y, 4, pixels.data(),
                        viewport_.x * 4)) {
        Log::error(file.string() + ": the screenshot could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
