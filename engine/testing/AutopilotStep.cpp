#include "engine/testing/AutopilotStep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

constexpr const char* kSource = "autopilot";
constexpr float kCruiseKmh = 30.f;
constexpr float kFullSteerRadians = 0.5f;

VehicleController* pickVehicle(const nlohmann::json& s, ScenarioRunner::Context& ctx) {
    if (s.contains("vehicle")) {
        SceneObject* o = ctx.find(s["vehicle"].get<std::string>());
        return o ? o->getComponent<VehicleController>() : nullptr;
    }
    for (VehicleController* v : ctx.engine().scenes().findAll<VehicleController>()) {
        if (v->canControl)
            return v;
    }
    return nullptr;
}

// Signed angle in radians from the vehicle's heading to the target on the ground plane:
// positive when the target lies to the right.
float bearing(const Transform& car, const glm::vec3& target) {
    glm::vec3 forward = car.forward();
    glm::vec3 to = target - car.position();
    forward.y = to.y = 0.f;
    if (glm::dot(to, to) < 1e-6f || glm::dot(forward, forward) < 1e-6f)
        return 0.f;
    forward = glm::normalize(forward);
    to = glm::normalize(to);
    return std::atan2(glm::cross(forward, to).y, glm::dot(forward, to));
}

float groundDistance(const Transform& car, const glm::vec3& target) {
    glm::vec3 to = target - car.position();
    to.y = 0.f;
    return glm::length(to);
}

// One frame of driving: steer towards the target, hold a speed that falls as it gets near.
void steer(Input& input, const VehicleController& car, const glm::vec3& target) {
    const float angle = bearing(car.transform(), target);
    const float distance = groundDistance(car.transform(), target);
    const float wanted =
        std::clamp(distance * 2.f, 6.f, kCruiseKmh) * (std::abs(angle) > 1.2f ? 0.5f : 1.f);
    const float speed = car.speed();
    input.setAxis(kSource, "Steer", std::clamp(angle / kFullSteerRadians, -1.f, 1.f));
    input.setAxis(kSource, "Gas", speed < wanted ? 1.f : 0.f);
    input.setAxis(kSource, "Brake", speed > wanted + 6.f ? 1.f : 0.f);
}

std::string stepDrive(const nlohmann::json& s, ScenarioRunner::Context& ctx) {
    const std::string path = s["drive"].get<std::string>();
    SceneObject* target = ctx.find(path);
    if (!target)
        return fmt::format("no object at \"{}\"", path);
    VehicleController* car = pickVehicle(s, ctx);
    if (!car)
        return "there is no vehicle to drive";
    const float radius = s.value("radius", 3.f);
    const double timeout = s.value("timeout", 60.0);
    Ref<SceneObject> goal(target);
    Ref<VehicleController> vehicle(car);
    Input& input = ctx.engine().input();
    const bool arrived = ctx.runUntil(
        [&] {
            if (!goal || !vehicle)
                return true;
            if (groundDistance(vehicle->transform(), goal->transform().position()) <= radius)
                return true;
            steer(input, *vehicle, goal->transform().position());
            return false;
        },
        timeout);
    // Brake to a stop; the brake reverses from a standstill, so let go once stopped.
    input.clearSource(kSource);
    input.setAxis(kSource, "Brake", 1.f);
    ctx.runUntil([&] { return !vehicle || std::abs(vehicle->speed()) < 1.f; }, 5.0);
    input.clearSource(kSource);
    if (!vehicle)
        return "the vehicle was removed while driving";
    if (!arrived || !goal) {
        return fmt::format(
            "the vehicle did not reach \"{}\" within {} s ({:.1f} m away)", path, timeout,
            goal ? groundDistance(vehicle->transform(), goal->transform().position()) : 0.f);
    }
    return {};
}

}  // namespace

void registerAutopilotStep() {
    ScenarioRunner::registerStep("drive", stepDrive);
}

}  // namespace engine
