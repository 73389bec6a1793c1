#include "engine/render/ShaderSources.h"

#include <stdexcept>

namespace engine {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uMainTexST;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Bright, readable lighting for a phone screen: a wrapped sun term so shaded sides keep their
// paint colour, a sky/ground ambient, soft shadows and linear distance fog.
const char* kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uShadowMap;
uniform float uShadowsOn;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
uniform float uAlphaCutoff;
out vec4 fragColor;

float shadowFactor(vec3 normal) {
    if (uShadowsOn < 0.5) return 1.0;
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(normal, uSunDirection)), 0.0008);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            float depth = texture(uShadowMap, p.xy + vec2(float(x), float(y)) * texel).r;
            lit += (p.z - bias) > depth ? 0.0 : 1.0;
        }
    }
    return lit / 9.0;
}

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor;
    if (albedo.a < uAlphaCutoff) discard;
    vec3 n = normalize(vNormal);
    float wrapped = clamp((dot(n, uSunDirection) + 0.25) / 1.25, 0.0, 1.0);
    float sun = wrapped * shadowFactor(n);
    float skyward = n.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(0.75, 1.1, skyward);
    vec3 lit = albedo.rgb * (ambient + uSunColor * sun);
    float distanceToEye = length(vWorldPosition - uCameraPosition);
    float fog = uFogRange.z * clamp((distanceToEye - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), albedo.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// One triangle that covers the screen; the view ray of each pixel picks the sky colour.
const char* kSkyVertex = R"(
out vec2 vClip;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vClip = corner * 2.0 - 1.0;
    gl_Position = vec4(vClip, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProjection;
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

float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

void main() {
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = dir.y;
    vec3 sky = up > 0.0 ? mix(uHorizonColor, uTopColor, pow(up, 0.6))
                        : mix(uHorizonColor, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
    float sunDot = dot(dir, uSunDirection);
    if (uSunSize > 0.0) {
        sky += uSunColor * smoothstep(1.0 - uSunSize, 1.0 - uSunSize * 0.6, sunDot);
        sky += uSunColor * 0.25 * pow(max(sunDot, 0.0), 64.0);
    }
    if (uStars > 0.0 && up > 0.0) {
        float star = hash(floor(dir * 300.0));
        sky += vec3(step(0.997, star) * uStars * up);
    }
    if (uClouds > 0.0 && up > 0.0) {
        vec3 q = dir / max(up, 0.05) * 2.0;
        float c = noise(q) * 0.6 + noise(q * 2.3) * 0.3 + noise(q * 5.1) * 0.1;
        sky = mix(sky, vec3(0.78, 0.80, 0.84) * (0.8 + 0.2 * c), smoothstep(0.3, 0.7, c) * uClouds);
    }
    fragColor = vec4(sky, 1.0);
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
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec2 halfSize = vShape.xy;
    float radius = vShape.z;
    vec2 q = abs(vLocal) - halfSize + vec2(radius);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float edge = radius > 0.0 ? clamp(0.5 - dist, 0.0, 1.0) : 1.0;
    vec4 t = texture(uTexture, vUv);
    vec4 c = vShape.w > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    fragColor = vec4(c.rgb, c.a * edge);
}
)";

}  // namespace

const std::vector<ShaderSource>& ShaderSources::all() {
    static const std::vector<ShaderSource> shaders = {
        {"lit", kLitVertex, kLitFragment}, {"shadow", kShadowVertex, kShadowFragment},
        {"sky", kSkyVertex, kSkyFragment}, {"particle", kParticleVertex, kParticleFragment},
        {"ui", kUiVertex, kUiFragment},
    };
    return shaders;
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
