#include "engine/testing/AutopilotStep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kSource = "autopilot";
constexpr float kCruiseKmh = 30.f;
constexpr float kFullSteerRadians = 0.5f;
constexpr float kViaRadius = 4.f;
constexpr float kAimAheadMetres = 8.f;
// Bends of the way within kCornerLookMetres that turn by more than this are taken slower: at
// kCornerKmh for a radius of kTightRadiusMetres or less, at the cruising speed from
// kOpenRadiusMetres on.
constexpr float kGentleTurnRadians = 0.35f;
constexpr float kCornerLookMetres = 20.f;
constexpr float kShortestRunMetres = 3.f;
constexpr float kCornerKmh = 12.f;
constexpr float kTightRadiusMetres = 10.f;
constexpr float kOpenRadiusMetres = 40.f;
// What counts as in the lane ahead: a body this far to either side of the heading at most
// (a car in the next lane is 4.5 m off), and this far ahead.
constexpr float kLaneHalfWidth = 2.8f;
constexpr float kLookAheadMetres = 45.f;
constexpr float kDefaultGapMetres = 14.f;
// Beyond the gap the autopilot closes in at this many metres a second per metre of room.
constexpr float kClosingPerSecond = 0.7f;
constexpr float kKmhPerMetrePerSecond = 3.6f;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(flat(b - a));
}

// Signed angle in radians from a heading to a direction on the ground plane: positive when the
// direction lies to the right.
float turnBetween(glm::vec3 from, glm::vec3 to) {
    from = flat(from);
    to = flat(to);
    if (glm::dot(to, to) < 1e-6f || glm::dot(from, from) < 1e-6f)
        return 0.f;
    from = glm::normalize(from);
    to = glm::normalize(to);
    return std::atan2(glm::cross(from, to).y, glm::dot(from, to));
}

VehicleController* pickVehicle(const Json& s, ScenarioRunner::Context& ctx) {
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

// The bodies of the loaded scenes with one tag: the traffic a driver watches.
std::vector<const Transform*> bodiesTagged(Engine& engine, const std::string& tag) {
    std::vector<const Transform*> found;
    for (RigidBody* body : engine.scenes().findAll<RigidBody>()) {
        if (body->object().compareTag(tag))
            found.push_back(&body->transform());
    }
    return found;
}

// Centre-to-centre distance to the nearest of them in the lane ahead, moving or halted.
std::optional<float> nearestAhead(const Transform& car,
                                  const std::vector<const Transform*>& others) {
    const glm::vec3 heading = glm::normalize(flat(car.forward()));
    std::optional<float> nearest;
    for (const Transform* other : others) {
        const glm::vec3 to = flat(other->position() - car.position());
        const float ahead = glm::dot(to, heading);
        const float aside = std::abs(glm::cross(heading, to).y);
        if (ahead <= 0.f || ahead > kLookAheadMetres || aside > kLaneHalfWidth)
            continue;
        if (!nearest || ahead < *nearest)
            nearest = ahead;
    }
    return nearest;
}

float kmhForRadius(float radius) {
    const float t = (radius - kTightRadiusMetres) / (kOpenRadiusMetres - kTightRadiusMetres);
    return kCornerKmh + (kCruiseKmh - kCornerKmh) * std::clamp(t, 0.f, 1.f);
}

void pedals(Input& input, float kmh, float wanted) {
    // Stopping for good, it brakes down to walking pace and lets go: the brake reverses from a
    // standstill.
    const float slack = wanted < 1.f ? 1.f : 6.f;
    input.setAxis(kSource, "Gas", kmh < wanted ? 1.f : 0.f);
    input.setAxis(kSource, "Brake", kmh > wanted + slack ? 1.f : 0.f);
}

// A place on the way. A checkpoint goes as soon as the vehicle touches it: the autopilot keeps
// heading for where it stood.
struct Leg {
    Ref<SceneObject> goal;
    std::string path;
    float radius = 0.f;
    glm::vec3 at{0.f};

    const glm::vec3& place() {
        if (goal)
            at = goal->transform().position();
        return at;
    }
};

class Autopilot {
  public:
    Autopilot(Input& input, VehicleController& car, std::vector<Leg> legs, const Json& s)
        : input_(input),
          car_(&car),
          legs_(std::move(legs)),
          from_(car.transform().position()),
          gap_(s.value("gap", kDefaultGapMetres)),
          giveWayTo_(s.value("giveWayTo", std::string())),
          rollOn_(!s.value("stop", true)) {}

    // One frame; true once the last leg is reached (or the vehicle is gone).
    bool drive(Engine& engine) {
        if (!car_)
            return true;
        while (leg_ < legs_.size()) {
            Leg& leg = legs_[leg_];
            if (groundDistance(car_->transform().position(), leg.place()) > leg.radius)
                break;
            from_ = leg.at;
            ++leg_;
        }
        if (leg_ >= legs_.size())
            return true;
        steer(engine);
        return false;
    }

    Leg* unreached() { return leg_ < legs_.size() ? &legs_[leg_] : nullptr; }
    VehicleController* car() const { return car_.get(); }

  private:
    // The speed for the bends of the next few metres: each turn of the way, from the vehicle's
    // heading on, is taken over the road there is before it (the radius of the bend), slower the
    // tighter.
    float cornerLimitKmh() {
        const Transform& car = car_->transform();
        glm::vec3 heading = car.forward();
        float turn = 0.f, run = groundDistance(car.position(), legs_[leg_].place());
        float limit = kCruiseKmh;
        for (std::size_t i = leg_; i + 1 < legs_.size() && run < kCornerLookMetres; ++i) {
            const glm::vec3 at = legs_[i].place(), next = legs_[i + 1].place();
            turn += std::abs(turnBetween(heading, next - at));
            if (turn > kGentleTurnRadians)
                limit = std::min(limit, kmhForRadius(std::max(run, kShortestRunMetres) / turn));
            run += groundDistance(at, next);
            heading = next - at;
        }
        return limit;
    }

    // Where to steer: a point a little ahead on the line from the last place passed to the goal,
    // so the vehicle keeps to the line (a lane) rather than cutting across to the goal.
    glm::vec3 aimPoint(const glm::vec3& goal) const {
        const glm::vec3 at = car_->transform().position();
        const glm::vec3 line = flat(goal - from_);
        const float length = glm::length(line);
        if (length < 1e-3f)
            return goal;
        const glm::vec3 along = line / length;
        const float reached = std::clamp(glm::dot(flat(at - from_), along), 0.f, length);
        const float aim = std::min(length, reached + kAimAheadMetres);
        return from_ + along * aim;
    }

    float wantedKmh(Engine& engine, float distance, float angle) {
        const bool last = leg_ + 1 == legs_.size();
        float wanted = last && !rollOn_ ? std::clamp(distance * 2.f, 6.f, kCruiseKmh) : kCruiseKmh;
        wanted = std::min(wanted, cornerLimitKmh());
        if (std::abs(angle) > 1.2f)
            wanted *= 0.5f;
        if (!giveWayTo_.empty()) {
            auto ahead = nearestAhead(car_->transform(), bodiesTagged(engine, giveWayTo_));
            if (ahead)
                wanted = std::min(wanted, std::max(0.f, *ahead - gap_) * kClosingPerSecond *
                                              kKmhPerMetrePerSecond);
        }
        return wanted;
    }

    void steer(Engine& engine) {
        const Transform& car = car_->transform();
        const glm::vec3 goal = legs_[leg_].place();
        const float angle = turnBetween(car.forward(), aimPoint(goal) - car.position());
        const float wanted = wantedKmh(engine, groundDistance(car.position(), goal), angle);
        input_.setAxis(kSource, "Steer", std::clamp(angle / kFullSteerRadians, -1.f, 1.f));
        pedals(input_, car_->speed(), wanted);
    }

    Input& input_;
    Ref<VehicleController> car_;
    std::vector<Leg> legs_;
    std::size_t leg_ = 0;
    glm::vec3 from_;
    float gap_;
    std::string giveWayTo_;
    bool rollOn_;
};

// A place to drive to: an object (followed if it moves) or a point [x, y, z] on the ground.
std::string legOf(const Json& where, float radius, ScenarioRunner::Context& ctx, Leg& leg) {
    leg.radius = radius;
    if (where.is_array() && where.size() == 3) {
        leg.path = where.dump();
        leg.at = {where[0].get<float>(), where[1].get<float>(), where[2].get<float>()};
        return {};
    }
    if (!where.is_string())
        return fmt::format("a place to drive to is an object path or [x, y, z], not {}",
                           where.dump());
    leg.path = where.get<std::string>();
    SceneObject* o = ctx.find(leg.path);
    if (!o)
        return fmt::format("no object at \"{}\"", leg.path);
    leg.goal = Ref<SceneObject>(o);
    leg.at = o->transform().position();
    return {};
}

std::string legsOf(const Json& s, ScenarioRunner::Context& ctx, std::vector<Leg>& legs) {
    const Json via = s.value("via", Json::array());
    if (!via.is_array())
        return "\"via\" takes a list of places: object paths or [x, y, z]";
    for (const Json& place : via) {
        legs.emplace_back();
        if (auto error = legOf(place, s.value("viaRadius", kViaRadius), ctx, legs.back());
            !error.empty())
            return error;
    }
    legs.emplace_back();
    return legOf(s["drive"], s.value("radius", 3.f), ctx, legs.back());
}

void brakeToAStop(Input& input, ScenarioRunner::Context& ctx, const Ref<VehicleController>& car) {
    // The brake reverses from a standstill, so let go once stopped.
    input.clearSource(kSource);
    input.setAxis(kSource, "Brake", 1.f);
    ctx.runUntil([&] { return !car || std::abs(car->speed()) < 1.f; }, 5.0);
    input.clearSource(kSource);
}

std::string stepDrive(const Json& s, ScenarioRunner::Context& ctx) {
    std::vector<Leg> legs;
    if (auto error = legsOf(s, ctx, legs); !error.empty())
        return error;
    VehicleController* vehicle = pickVehicle(s, ctx);
    if (!vehicle)
        return "there is no vehicle to drive";
    Input& input = ctx.engine().input();
    Autopilot pilot(input, *vehicle, std::move(legs), s);
    const double timeout = s.value("timeout", 60.0);
    ctx.runUntil([&] { return pilot.drive(ctx.engine()); }, timeout);
    Ref<VehicleController> car(pilot.car());
    if (s.value("stop", true))
        brakeToAStop(input, ctx, car);
    input.clearSource(kSource);
    if (!car)
        return "the vehicle was removed while driving";
    if (Leg* leg = pilot.unreached()) {
        return fmt::format("the vehicle did not reach \"{}\" within {} s ({:.1f} m away)",
                           leg->path, timeout,
                           groundDistance(car->transform().position(), leg->place()));
    }
    return {};
}

std::optional<glm::vec3> placeOf(const Json& where, ScenarioRunner::Context& ctx) {
    if (where.is_string()) {
        if (SceneObject* o = ctx.find(where.get<std::string>()))
            return o->transform().position();
        return std::nullopt;
    }
    if (where.is_array() && where.size() == 3)
        return glm::vec3{where[0].get<float>(), where[1].get<float>(), where[2].get<float>()};
    return std::nullopt;
}

std::string checkClear(const Json& c, ScenarioRunner::Context& ctx) {
    const Json& where = c["clear"];
    const std::string name = where.is_string() ? where.get<std::string>() : where.dump();
    const std::optional<glm::vec3> place = placeOf(where, ctx);
    if (!place)
        return fmt::format("\"clear\" takes an object path or [x, y, z]; nothing at {}", name);
    const float radius = c.value("radius", 30.f);
    const float inside = c.value("inside", 8.f);
    for (const Transform* other :
         bodiesTagged(ctx.engine(), c.value("of", std::string("Traffic")))) {
        const glm::vec3 to = flat(*place - other->position());
        const float distance = glm::length(to);
        const bool coming = glm::dot(flat(other->forward()), to) > 0.f;
        if (distance <= inside || (distance <= radius && coming)) {
            return fmt::format("\"{}\" is {:.1f} m from {}{}", other->object().name(), distance,
                               name, coming ? " and coming" : "");
        }
    }
    return {};
}

}  // namespace

void registerAutopilotStep() {
    ScenarioRunner::registerStep("drive", stepDrive);
    ScenarioRunner::registerCheck("clear", checkClear);
}

}  // namespace engine
