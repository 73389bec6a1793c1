#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SkyArea.h"

using namespace engine;

namespace {

// Clip space to the world for a 60° camera at 1.6 m looking `pitch` degrees up (down if less
// than 0), as the game's cameras are set up.
glm::mat4 toWorld(float pitchDegrees) {
    const float pitch = glm::radians(pitchDegrees);
    const glm::vec3 eye(0.f, 1.6f, 0.f);
    const glm::vec3 forward(0.f, std::sin(pitch), std::cos(pitch));
    const glm::vec3 up = std::abs(pitchDegrees) > 89.f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
    return glm::inverse(projection * glm::lookAtLH(eye, eye + forward, up));
}

// The height of the normalised view ray through a point of clip space.
float rayUp(const glm::mat4& world, glm::vec2 clip) {
    const glm::vec4 far = world * glm::vec4(clip, 1.f, 1.f);
    const glm::vec4 near = world * glm::vec4(clip, -1.f, 1.f);
    return glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w).y;
}

// Whether a point lies inside a convex shape given corner by corner (either way round).
bool inside(const std::vector<glm::vec2>& shape, glm::vec2 p) {
    float sign = 0.f;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const glm::vec2 a = shape[i], b = shape[(i + 1) % shape.size()];
        const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(side) < 1e-6f)
            continue;
        if (sign != 0.f && (side > 0.f) != (sign > 0.f))
            return false;
        sign = side;
    }
    return true;
}

}  // namespace

// Looking up, the whole screen is sky; at the horizon, the top and the middle but not the
// bottom; looking down at the site, nothing or a strip at the top. Every pixel left out looks
// at least a quarter of the way down, where the sky is its ground colour alone.
TEST(SkyArea, CoversWhereTheSkyShowsMoreThanItsGroundColour) {
    struct Case {
        float pitch;
        bool drawn;
    } cases[] = {{60.f, true}, {0.f, true}, {-25.f, true}, {-70.f, false}, {-90.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        const glm::mat4 world = toWorld(c.pitch);
        const auto shape = SkyArea::corners(world);
        EXPECT_EQ(!shape.empty(), c.drawn);
        for (float y = -1.f; y <= 1.f; y += 0.125f) {
            for (float x = -1.f; x <= 1.f; x += 0.125f) {
                if (shape.empty() || !inside(shape, {x, y})) {
                    EXPECT_LE(rayUp(world, {x, y}), -SkyArea::kGroundFrom + 1e-4f) << x << "," << y;
                }
            }
        }
    }
    // At the horizon the middle of the screen is in it and the bottom corners are not.
    const auto level = SkyArea::corners(toWorld(0.f));
    EXPECT_TRUE(inside(level, {0.f, 0.f}));
    EXPECT_FALSE(inside(level, {-1.f, -1.f}));
    EXPECT_TRUE(inside(SkyArea::corners(toWorld(60.f)), {-1.f, -1.f}));
}
