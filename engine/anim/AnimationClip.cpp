/*
 * Reads keyframed clips from JSON and applies them to an object tree. Each curve drives one
 * property of the root or of a descendant found by path, and sampling looks up the target,
 * interpolates the keys at the given time and writes the result. To fade between clips, a caller
 * captures a pose with the incoming clip first, then passes it to sample() with a weight rising to
 * 1. Root motion and events work on a time interval instead of a single time, so the caller hands
 * over the previous and the new time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

bool propertyOf(const std::string& s, AnimationClip::Property& out) {
    using P = AnimationClip::Property;
    static const std::pair<const char*, P> names[] = {
        {"position", P::Position}, {"rotation", P::Rotation}, {"scale", P::Scale},
        {"color", P::Color},       {"alpha", P::Alpha},       {"active", P::Active}};
    for (const auto& [name, p] : names) {
        if (s == name) {
            out = p;
            return true;
        }
    }
    return false;
}

// Needs a non-empty list sorted by time, which fromJson guarantees for the curves it builds. Times
// outside the keys hold the nearest end value. For keys of 10 at 1 s and 20 at 3 s, t = 1.5 gives
// f = 0.5 / 2 = 0.25 and a value of 12.5.
glm::vec4 valueAt(const std::vector<AnimationClip::Key>& keys, float t) {
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The two checks above mean the search finds neither the first key nor the end, so next - 1 is
    // valid. Between the ends, two keys at the same time make a sudden step, and the later of them
    // holds at that exact time.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationClip::Key& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (t - prev->time) / span : 1.f;
    return glm::mix(prev->value, next->value, f);
}

// For alpha alone the value arrives in x, because an alpha key has a single number after its time.
// Every one of the three component kinds present on the object is changed.
void setColor(SceneObject& o, const glm::vec4& c, bool alphaOnly) {
    auto apply = [&](Color& target) {
        if (!alphaOnly)
            target = {c.r, c.g, c.b, c.a};
        else
            target.a = c.x;
    };
    if (Image* i = o.getComponent<Image>())
        apply(i->color);
    if (TextLabel* l = o.getComponent<TextLabel>())
        apply(l->color);
    if (MeshRenderer* r = o.getComponent<MeshRenderer>())
        apply(r->tint);
}

// Looks through the registered classes, not the objects of a scene, and wants a callable method
// just as callOnNearest does.
bool anyComponentHas(const std::string& method) {
    const auto classes = Registry::global().all();
    return std::any_of(classes.begin(), classes.end(), [&](const ClassInfo* info) {
        const MethodInfo* m = info->method(method);
        return m && m->call;
    });
}

MethodArg argOf(const nlohmann::json& j) {
    if (j.is_boolean())
        return j.get<bool>();
    // Integers have to be tested first, since is_number() is true for them too: 3 becomes an int,
    // 3.0 a float.
    if (j.is_number_integer())
        return j.get<int>();
    if (j.is_number())
        return j.get<float>();
    if (j.is_string())
        return j.get<std::string>();
    return {};
}

}  // namespace

// Stops at the first mistake, returning null with the reason in error. A field of the wrong JSON
// type throws instead, and the caller has to catch that, as addJsonLoader does.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& d,
                                                       std::string& error) {
    if (!d.is_object()) {
        error = "an animation clip is a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = d.value("name", std::string());
    clip->length = d.value("length", 1.f);
    clip->loop = d.value("loop", false);
    for (const auto& c : d.value("curves", nlohmann::json::array())) {
        Curve curve;
        curve.path = c.value("path", std::string());
        if (!propertyOf(c.value("property", std::string()), curve.property)) {
            error = "curve of \"" + curve.path + "\": unknown property \"" +
                    c.value("property", std::string()) + "\"";
            return nullptr;
        }
        for (const auto& k : c.value("keys", nlohmann::json::array())) {
            if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
                error = "curve of \"" + curve.path + "\": a key is [time, values...]";
                return nullptr;
            }
            // Values not given stay 0 and those past the fourth are ignored: [0.5, 90] becomes
            // (90, 0, 0, 0) at 0.5 s. A color key without its fourth value is therefore fully
            // transparent.
            Key key{k[0].get<float>(), glm::vec4(0.f)};
            for (std::size_t i = 1; i < k.size() && i <= 4; ++i)
                key.value[i - 1] = k[i].get<float>();
            curve.keys.push_back(key);
        }
        if (curve.keys.empty()) {
            error = "curve of \"" + curve.path + "\" has no keys";
            return nullptr;
        }
        // The sort is stable so that keys with equal times keep their file order, which decides
        // the two sides of a step.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        clip->curves.push_back(std::move(curve));
    }
    for (const auto& e : d.value("events", nlohmann::json::array())) {
        if (!e.contains("method") || !e["method"].is_string()) {
            error = "an event needs a \"method\"";
            return nullptr;
        }
        // A misspelt event would only show as a warning in play; the loader names it now.
        const std::string method = e["method"].get<std::string>();
        if (!anyComponentHas(method)) {
            error = "event \"" + method + "\" is no method of any component";
            return nullptr;
        }
        clip->events.push_back({e.value("time", 0.f), method,
                                e.contains("arg") ? argOf(e["arg"]) : MethodArg{}});
    }
    return clip;
}

namespace {

// Packs alpha into x, the layout setColor reads back. Where an object has several of these
// components the first in this order is used, and white stands in when it has none.
glm::vec4 colorOf(SceneObject& o, bool alphaOnly) {
    Color c{1.f, 1.f, 1.f, 1.f};
    if (Image* i = o.getComponent<Image>())
        c = i->color;
    else if (TextLabel* l = o.getComponent<TextLabel>())
        c = l->color;
    else if (MeshRenderer* r = o.getComponent<MeshRenderer>())
        c = r->tint;
    return alphaOnly ? glm::vec4(c.a, 0.f, 0.f, 0.f) : glm::vec4(c.r, c.g, c.b, c.a);
}

glm::vec4 asVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The quaternion constructor takes w first, while the vector keeps it last.
glm::quat asQuat(const glm::vec4& v) {
    return {v.w, v.x, v.y, v.z};
}

}  // namespace

// Yields one entry per curve, in curve order, because sample() matches them by index. A curve
// without a target still adds an entry to keep the rest aligned. Rotations are stored as
// quaternions, unlike the Euler angles in the keys.
AnimationClip::Pose AnimationClip::capture(SceneObject& root) const {
    Pose pose;
    pose.reserve(curves.size());
    for (const Curve& c : curves) {
        SceneObject* target = c.path.empty() ? &root : root.findDescendant(c.path);
        glm::vec4 v = valueAt(c.keys, 0.f);
        if (target) {
            const Transform& tr = target->transform();
            switch (c.property) {
                case Property::Position:
                    v = glm::vec4(tr.localPosition(), 0.f);
                    break;
                case Property::Rotation:
                    v = asVec4(tr.localRotation());
                    break;
                case Property::Scale:
                    v = glm::vec4(tr.localScale(), 0.f);
                    break;
                case Property::Color:
                case Property::Alpha:
                    v = colorOf(*target, c.property == Property::Alpha);
                    break;
                case Property::Active:
                    break;
            }
        }
        pose.push_back(v);
    }
    return pose;
}

void AnimationClip::sample(SceneObject& root, float t) const {
    sample(root, t, {}, 1.f);
}

void AnimationClip::sample(SceneObject& root, float t, const Pose& from, float weight,
                           bool placeRoot) const {
    // Only the size is compared, so the pose must come from this same clip's capture(). An empty
    // pose or a weight of 1 applies the clip unblended.
    const bool blend = weight < 1.f && from.size() == curves.size();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const Curve& c = curves[i];
        // Leaves the root where it is, for a caller that moves it by other means such as
        // rootMotion().
        if (!placeRoot && c.path.empty() && c.property == Property::Position)
            continue;
        SceneObject* target = c.path.empty() ? &root : root.findDescendant(c.path);
        if (!target)
            continue;
        glm::vec4 v = valueAt(c.keys, t);
        // At weight 0.25, a captured 0 and a clip value of 8 give 2. Rotation is left out because
        // its two sides are in different forms here, and is blended by slerp below; an on/off
        // state has nothing in between.
        if (blend && c.property != Property::Rotation && c.property != Property::Active)
            v = glm::mix(from[i], v, weight);
        Transform& tr = target->transform();
        switch (c.property) {
            case Property::Position:
                tr.setLocalPosition(glm::vec3(v));
                break;
            case Property::Rotation:
                if (blend)
                    tr.setLocalRotation(
                        glm::slerp(asQuat(from[i]), Transform::fromEuler(glm::vec3(v)), weight));
                else
                    tr.setLocalEulerAngles(glm::vec3(v));
                break;
            case Property::Scale:
                tr.setLocalScale(glm::vec3(v));
                break;
            case Property::Color:
                setColor(*target, v, false);
                break;
            case Property::Alpha:
                setColor(*target, v, true);
                break;
            case Property::Active:
                // The comparison avoids calling setActive on every sample when the state stays the
                // same.
                if (target->activeSelf() != (v.x > 0.5f))
                    target->setActive(v.x > 0.5f);
                break;
        }
    }
}

glm::vec3 AnimationClip::rootMotion(float from, float to, bool looping) const {
    const Curve* root = nullptr;
    for (const Curve& c : curves) {
        // With several such curves the last one counts, matching sample(), where the last write
        // wins.
        if (c.path.empty() && c.property == Property::Position)
            root = &c;
    }
    if (!root)
        return glm::vec3(0.f);
    auto at = [root](float t) { return glm::vec3(valueAt(root->keys, t)); };
    if (!looping || length <= 0)
        return at(std::min(to, length)) - at(std::min(from, length));
    // Each loop boundary crossed adds the travel of one whole lap. With length 2 and x going
    // evenly from 0 to 3, moving from 1.5 to 2.5 gives 0.75 - 2.25 + 3 * 1 = 1.5, where the bare
    // difference would jump back by 1.5.
    const float laps = std::floor(to / length) - std::floor(from / length);
    return at(std::fmod(to, length)) - at(std::fmod(from, length)) + (at(length) - at(0.f)) * laps;
}

namespace {

// The first component with the method, on the animated object or else on the nearest object
// above it: a person's clips play on its model, and the person it belongs to hears them.
bool callOnNearest(SceneObject& root, const AnimationClip::Event& e) {
    for (SceneObject* o = &root; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const ClassInfo* info = c->classInfo();
            const MethodInfo* m = info ? info->method(e.method) : nullptr;
            if (!m || !m->call)
                continue;
            m->call(*c, e.arg);
            return true;
        }
    }
    return false;
}

}  // namespace

void AnimationClip::fireEvents(SceneObject& root, float from, float to) const {
    for (const Event& e : events) {
        // The interval leaves out its start and includes its end, so adjoining steps don't fire an
        // event twice: one at 0.5 fires for 0.4 to 0.5 and not for 0.5 to 0.6. Events in the same
        // step go in file order, not by time.
        if (!(e.time > from && e.time <= to))
            continue;
        if (!callOnNearest(root, e))
            Log::warning("animation event " + e.method + ": nothing on " + root.name() + " has it");
    }
}

}  // namespace engine
