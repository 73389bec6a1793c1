#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

// A pipe reads as a pipe when its bore is open: no surface crosses the hole, the bore's faces
// look at the axis and the outer wall's look away from it, each wound the way its normal says.
TEST(Tube, IsHollowWithItsBoreFacingTheAxis) {
    const Mesh m = Primitives::tube(0.6f, 12);
    int outer = 0, bore = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(wound, a.normal + b.normal + c.normal), 0.f) << "triangle " << i / 3;
        for (const Vertex* v : {&a, &b, &c}) {
            const float fromAxis = glm::length(glm::vec2(v->position.x, v->position.z));
            EXPECT_GT(fromAxis, 0.29f) << "nothing inside the bore";
        }
        const glm::vec2 out(a.position.x, a.position.z);
        if (std::abs(a.normal.y) < 0.5f)
            ++(glm::dot(out, glm::vec2(a.normal.x, a.normal.z)) > 0.f ? outer : bore);
    }
    EXPECT_GT(outer, 0);
    EXPECT_EQ(outer, bore);
    EXPECT_TRUE(Primitives::known("tube"));
}

}  // namespace
}  // namespace engine
