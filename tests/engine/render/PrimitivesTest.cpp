#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// The box around a mesh's corners: the outline its shadow has from any side.
std::pair<glm::vec3, glm::vec3> extent(const Mesh& m) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo, hi};
}

}  // namespace

// Round shapes have a coarser copy of themselves, the same size (for shadows and for far off);
// the others are their own.
TEST(Primitives, RoundShapesHaveACoarserCopyOfTheSameSize) {
    for (const char* name : {"roundedBox", "cylinder", "cone", "sphere", "capsule"}) {
        const Mesh& shape = *Primitives::shared(name);
        const Mesh& coarse = Primitives::coarseCopy(shape);
        const Mesh& middle = Primitives::copyForSize(shape, Primitives::kMiddleBelowPixels - 1);
        EXPECT_LE(coarse.indices.size() * 2, shape.indices.size()) << name << ": half or fewer";
        EXPECT_LT(middle.indices.size(), shape.indices.size()) << name;
        EXPECT_EQ(&Primitives::coarseCopy(middle), &coarse) << name;
        EXPECT_EQ(&Primitives::copyForSize(shape, Primitives::kMiddleBelowPixels), &shape) << name;
        const auto [lo, hi] = extent(shape);
        for (const Mesh* copy : {&coarse, &middle}) {
            const auto [copyLo, copyHi] = extent(*copy);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(copyLo[axis], lo[axis], 0.02f) << name << " axis " << axis;
                EXPECT_NEAR(copyHi[axis], hi[axis], 0.02f) << name << " axis " << axis;
            }
        }
    }
    for (const char* name : {"box", "wedge", "plane"}) {
        const Mesh& shape = *Primitives::shared(name);
        EXPECT_EQ(&Primitives::coarseCopy(shape), &shape) << name;
        EXPECT_EQ(&Primitives::copyForSize(shape, 1.f), &shape) << name;
    }
    const Mesh own = Primitives::sphere();  // not the shared one: a mesh of a level's own
    EXPECT_EQ(&Primitives::coarseCopy(own), &own);
}
