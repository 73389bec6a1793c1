#include "engine/render/ShaderSources.h"

#include <stdexcept>

namespace engine {
namespace {

// Each prop is one instance of a batch: its placement and paint come per instance, so every
// crate, cone and fence post of one mesh and material goes to the GPU in one draw. The light
// that falls on a surface is worked out here, once a corner, and not once a pixel: in software
// GL the pixels are the cost, and our sun and sky light are soft enough that nobody sees the
// difference (the surfaces are matte, with no highlights to lose). Each surface is drawn by the
// variant that reads only what it uses (see ShaderSources::surface): software GL runs every
// line of a shader for every pixel, whatever its branches say.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uMainTexST;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
// Fog from uFog.x metres, fully in at uFog.x + 1 / uFog.y, uFog.z of it at most.
uniform vec3 uFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
// One paint per instance: not interpolated across the triangle, which software GL pays per pixel.
flat out vec4 vColor;
out vec3 vAmbient;
out vec3 vSunlight;
out vec3 vShadowPosition;
out float vFog;
#ifdef TERRAIN
out vec4 vWeights;
#endif
void main() {
#ifdef TERRAIN
    vWeights = aWeights;
#endif
    vColor = aColor;
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Fog by depth along the view: a straight function of the position, so the corners' values
    // blend to the exact one at every pixel of even the biggest ground triangle.
    vFog = uFog.z * (dot(world.xyz - uCameraPosition, uCameraForward) - uFog.x) * uFog.y;
    // Uneven scale (a stretched box) bends normals: dividing by each axis's squared scale gives
    // the inverse transpose of a rotation times a scale at a fraction of inverse()'s cost.
    mat3 m = mat3(aModel);
    vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
    // Bright, readable lighting for a phone screen: a wrapped sun term so shaded sides keep
    // their paint colour, and an ambient that is brighter facing the sky than the ground.
    float facing = dot(n, uSunDirection);
    vSunlight = uSunColor * clamp((facing + 0.25) / 1.25, 0.0, 1.0);
    vAmbient = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5);
#ifdef TEXTURED
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
#endif
    // The sun's view is orthographic, so its coordinates interpolate exactly; the bias that keeps
    // a surface from shadowing itself is larger where the sun grazes it.
    vec4 light = uLightViewProjection * world;
    vShadowPosition = light.xyz / light.w * 0.5 + 0.5;
    vShadowPosition.z -= max(0.005 * (1.0 - facing), 0.0015);
    gl_Position = uViewProjection * world;
}
)";

// Per pixel: the paint (a texture, the terrain's blended layers, or the colour alone), one
// compared shadow tap and the fog. The terrain's variant blends only the ground layers its block
// has (LAYER0 to LAYER3) by the weights in its vertices; cut-out materials (ALPHA_TEST) drop
// pixels below their cutoff, which the opaque bulk does not pay for.
const char* kLitFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
flat in vec4 vColor;
in vec3 vAmbient;
in vec3 vSunlight;
in vec3 vShadowPosition;
in float vFog;
#ifdef TERRAIN
in vec4 vWeights;
#endif
uniform sampler2D uMainTex;
#ifdef TERRAIN
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
#endif
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowsOn;
uniform vec3 uFogColor;
uniform vec3 uFog;
#ifdef ALPHA_TEST
uniform float uAlphaCutoff;
#endif
out vec4 fragColor;

// One tap, compared and filtered by the texture unit over the four nearest texels: the soft edge
// of four taps at a quarter of the cost. The map's edge texels are always clear, so what lies
// beside the map reads as lit, and what lies beyond its far end is held at it.
float shadowFactor() {
    vec3 p = vec3(vShadowPosition.xy, min(vShadowPosition.z, 1.0));
    return mix(1.0, texture(uShadowMap, p), uShadowsOn);
}

void main() {
#if defined(TERRAIN)
    vec4 albedo = vec4(0.0);
#ifdef LAYER0
    albedo += texture(uMainTex, vUv) * vWeights.x;
#endif
#ifdef LAYER1
    albedo += texture(uLayer1, vUv) * vWeights.y;
#endif
#ifdef LAYER2
    albedo += texture(uLayer2, vUv) * vWeights.z;
#endif
#ifdef LAYER3
    albedo += texture(uLayer3, vUv) * vWeights.w;
#endif
#elif defined(TEXTURED)
    vec4 albedo = texture(uMainTex, vUv);
#else
    vec4 albedo = vec4(1.0);
#endif
    albedo *= vColor;
#ifdef ALPHA_TEST
    if (albedo.a < uAlphaCutoff) discard;
#endif
    vec3 lit = albedo.rgb * (vAmbient + vSunlight * shadowFactor());
    fragColor = vec4(mix(lit, uFogColor, clamp(vFog, 0.0, uFog.z)), albedo.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

const char* kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// The part of the screen where sky can show (above a line under which it is all the ground's
// colour, which the screen is cleared to), at the far plane, drawn after the opaque world with
// the depth test: only the pixels the world leaves open are shaded. Each corner works out its
// view ray (from the near plane to the far one), which blends across the screen exactly, so a
// pixel only normalises it. The sun, the stars and the clouds are each in the variant of a sky that
// has them (SUN, STARS, CLOUDS): a day sky does not pay for the night's stars.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[5];
out vec3 vRay;
void main() {
    vec2 clip = uCorners[gl_VertexID];
    vec4 far = uInverseViewProjection * vec4(clip, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(clip, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(clip, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uStars;
uniform float uClouds;
out vec4 fragColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Value noise over the cloud deck, a plane above the camera: four corners a cell, half the
// work of noise in space, for clouds of the same size and softness.
float noise(vec2 x, float layer) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(vec3(i.x, layer, i.y)), hash(vec3(i.x + 1.0, layer, i.y)), f.x),
               mix(hash(vec3(i.x, layer, i.y + 1.0)), hash(vec3(i.x + 1.0, layer, i.y + 1.0)), f.x),
               f.y);
}

void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    vec3 sky = up > 0.0 ? mix(uHorizonColor, uTopColor, pow(max(up, 0.0), 0.6))
                        : mix(uHorizonColor, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
#ifdef SUN
    float sunDot = dot(dir, uSunDirection);
    sky += uSunColor * smoothstep(1.0 - uSunSize, 1.0 - uSunSize * 0.6, sunDot);
    float glow = max(sunDot, 0.0);
    glow *= glow;  // to the 64th power, by six squarings
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    sky += uSunColor * 0.25 * glow;
#endif
#ifdef STARS
    float star = hash(floor(dir * 300.0));
    sky += vec3(step(0.997, star) * uStars * max(up, 0.0));
#endif
#ifdef CLOUDS
    vec2 q = dir.xz / max(up, 0.05) * 2.0;
    // Two octaves: a third one, a tenth of the weight, cost as much as either.
    float c = noise(q, 2.0) * 0.65 + noise(q * 2.3, 5.0) * 0.35;
    sky = mix(sky, vec3(0.78, 0.80, 0.84) * (0.8 + 0.2 * c),
              smoothstep(0.3, 0.7, c) * uClouds * step(0.0, up));
#endif
    fragColor = vec4(sky, 1.0);
}
)";

// The 3D scene drawn smaller, scaled up over the whole screen by one triangle. Software GL has a
// fast path for a shader that only reads a texture, which its own blit does not take.
const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

// Camera-facing quads built on the CPU: dust, sand puffs, water, blasts and rain streaks.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
uniform float uSoftness;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float alpha = uSoftness > 0.5 ? clamp(1.0 - d, 0.0, 1.0) : 1.0;
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Screen elements: rounded rectangles by signed distance (crisp at any screen size), sprites,
// and text from a one-channel glyph atlas.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
// A rectangle's colour and shape are the same at its four corners: nothing to interpolate.
flat out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Per pixel only what a rectangle needs. Software GL runs a shader's every branch, texture
// reads included, so plain fills (most of a screen's pixels: panels, pads, veils) have a shader
// of their own that reads no texture, and the textured one reads its texture once.
const char* kUiShape = R"(
in vec2 vUv;
flat in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
out vec4 fragColor;
// How much of the pixel a rounded rectangle covers, by signed distance: crisp at any size.
float cornerCoverage() {
    float radius = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(radius);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    return radius > 0.0 ? clamp(0.5 - dist, 0.0, 1.0) : 1.0;
}
)";

const char* kUiFragment = R"(
uniform sampler2D uTexture;
void main() {
    vec4 t = texture(uTexture, vUv);
    // A glyph's atlas holds coverage in red; a sprite is a picture.
    vec4 c = vColor * (vShape.w > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
    fragColor = vec4(c.rgb, c.a * cornerCoverage());
}
)";

const char* kUiPlainFragment = R"(
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * cornerCoverage());
}
)";

}  // namespace

const std::vector<ShaderSource>& ShaderSources::all() {
    static const std::vector<ShaderSource> shaders = [] {
        std::vector<ShaderSource> list = {
            {"shadow", kShadowVertex, kShadowFragment},
            {"upscale", kUpscaleVertex, kUpscaleFragment},
            {"particle", kParticleVertex, kParticleFragment},
            {"ui", kUiVertex, std::string(kUiShape) + kUiFragment},
            {"uiPlain", kUiVertex, std::string(kUiShape) + kUiPlainFragment},
        };
        for (const SurfaceVariant& v : SurfaceVariant::every())
            list.push_back(surface(v));
        for (unsigned features = 0; features < 8; ++features)
            list.push_back(sky(features & 1, features & 2, features & 4));
        return list;
    }();
    return shaders;
}

ShaderSource ShaderSources::surface(const SurfaceVariant& variant) {
    std::string defines;
    if (variant.textured || variant.terrainLayers)
        defines += "#define TEXTURED 1\n";
    if (variant.cutout)
        defines += "#define ALPHA_TEST 1\n";
    if (variant.terrainLayers) {
        defines += "#define TERRAIN 1\n";
        for (int layer = 0; layer < SurfaceVariant::kLayers; ++layer) {
            if (variant.terrainLayers & (1u << layer))
                defines += "#define LAYER" + std::to_string(layer) + " 1\n";
        }
    }
    return {variant.name(), defines + kLitVertex, defines + kLitFragment};
}

ShaderSource ShaderSources::sky(bool sun, bool stars, bool clouds) {
    std::string defines, name = "sky";
    for (auto [on, feature] : {std::pair{sun, "SUN"}, {stars, "STARS"}, {clouds, "CLOUDS"}}) {
        if (on) {
            defines += std::string("#define ") + feature + " 1\n";
            name += std::string("_") + feature;
        }
    }
    return {name, defines + kSkyVertex, defines + kSkyFragment};
}

int SurfaceVariant::key() const {
    return static_cast<int>(terrainLayers) << 2 | (cutout ? 2 : 0) | (textured ? 1 : 0);
}

std::string SurfaceVariant::name() const {
    if (terrainLayers)
        return "terrain" + std::to_string(terrainLayers);
    return std::string(textured ? "lit" : "litPlain") + (cutout ? "Cutout" : "");
}

std::vector<SurfaceVariant> SurfaceVariant::every() {
    std::vector<SurfaceVariant> list;
    for (bool textured : {true, false}) {
        for (bool cutout : {false, true})
            list.push_back({textured, cutout, 0});
    }
    for (unsigned layers = 1; layers < (1u << kLayers); ++layers)
        list.push_back({true, false, layers});
    return list;
}

const ShaderSource& ShaderSources::get(const std::string& name) {
    for (const auto& s : all()) {
        if (s.name == name)
            return s;
    }
    throw std::logic_error("no built-in shader named " + name);
}

std::string ShaderSources::withVersion(const std::string& body, bool es) {
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            : "#version 330 core\n";
    return std::string(header) + body;
}

}  // namespace engine
