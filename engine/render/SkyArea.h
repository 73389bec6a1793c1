#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Where on the screen the sky needs drawing. Below a view ray kGroundFrom of its length down
// the sky is its ground colour alone, which the screen is cleared to, so only the part above
// that line is drawn: with the camera looking down at the site, a strip at the top or nothing.
class SkyArea {
  public:
    static constexpr float kGroundFrom = 0.25f;

    // The screen's corners in clip space cut to that part, for a camera whose clip space maps
    // to the world by `toWorld`: empty when the whole screen is below the line, else three to
    // five corners of a convex shape, in order round it.
    static std::vector<glm::vec2> corners(const glm::mat4& toWorld);
};

}  // namespace engine
