/*
 * Measures how far objects have moved between two moments of a scenario. The step stores an
 * object's position under its path, and the check later finds the object again by that path and
 * compares. Both return an empty string on success and a message otherwise.
 */
#include "engine/testing/MotionChecks.h"

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/testing/ScenarioRunner.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Lives as long as the program and is not emptied here, so marks carry over from one scene to the
// next. An object loaded anew under the same path is measured from the old mark.
std::map<std::string, glm::vec3>& marks() {
    static std::map<std::string, glm::vec3> m;
    return m;
}

std::string pathOf(const Json& j) {
    return j.is_string() ? j.get<std::string>() : std::string();
}

std::string stepMark(const Json& s, ScenarioRunner::Context& ctx) {
    const std::string path = pathOf(s["mark"]);
    SceneObject* o = ctx.find(path);
    if (!o)
        return fmt::format("no object \"{}\" to mark", path);
    marks()[path] = o->transform().position();
    return {};
}

std::string checkTravelled(const Json& c, ScenarioRunner::Context& ctx) {
    const std::string path = pathOf(c["travelled"]);
    if (!c.contains("atLeast") && !c.contains("atMost"))
        return "\"travelled\" takes \"atLeast\" and/or \"atMost\" in metres";
    auto mark = marks().find(path);
    if (mark == marks().end())
        return fmt::format("\"{}\" was never marked: a \"mark\" step comes first", path);
    SceneObject* o = ctx.find(path);
    if (!o)
        return fmt::format("no object \"{}\"", path);
    // The straight line from the mark, not the length of the way: from (0, 0, 0) to (3, 5, 4) is 5
    // m, and a full lap is 0. A distance equal to a limit passes.
    glm::vec3 d = o->transform().position() - mark->second;
    d.y = 0.f;
    const double metres = glm::length(d);
    if (c.contains("atLeast") && metres < c["atLeast"].get<double>())
        return fmt::format("\"{}\" went {:.3f} m since its mark, less than {}", path, metres,
                           c["atLeast"].dump());
    if (c.contains("atMost") && metres > c["atMost"].get<double>())
        return fmt::format("\"{}\" went {:.3f} m since its mark, more than {}", path, metres,
                           c["atMost"].dump());
    return {};
}

}  // namespace

void registerMotionChecks() {
    ScenarioRunner::registerStep("mark", stepMark);
    ScenarioRunner::registerCheck("travelled", checkTravelled);
}

}  // namespace engine
