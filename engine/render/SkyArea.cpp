#include "engine/render/SkyArea.h"

#include <algorithm>

namespace engine {

// The view ray's height is a straight function of the screen position, so the line is straight;
// the ray is longest at the screen's corners, so a line measured against that length keeps
// every pixel below it at least kGroundFrom of its own length down.
std::vector<glm::vec2> SkyArea::corners(const glm::mat4& toWorld) {
    auto ray = [&](glm::vec2 clip) {
        const glm::vec4 far = toWorld * glm::vec4(clip, 1.f, 1.f);
        const glm::vec4 near = toWorld * glm::vec4(clip, -1.f, 1.f);
        return glm::vec3(far) / far.w - glm::vec3(near) / near.w;
    };
    const glm::vec2 screen[] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
    float longest = 0.f;
    for (glm::vec2 corner : screen)
        longest = std::max(longest, glm::length(ray(corner)));
    const float floor = -kGroundFrom * longest;
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = screen[i], b = screen[(i + 1) % 4];
        const float da = ray(a).y - floor, db = ray(b).y - floor;
        if (da >= 0.f)
            corners.push_back(a);
        if ((da >= 0.f) != (db >= 0.f))
            corners.push_back(a + (b - a) * (da / (da - db)));
    }
    return corners;
}

}  // namespace engine
