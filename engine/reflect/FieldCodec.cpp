/*
 * Holds the non-template half of the field codecs: the wording of type errors, the float range
 * check, colours, and object references. Failures go to the context as messages and the function
 * returns, so the caller can carry on with the next field. References are only queued here; the
 * context runs their binders later.
 */
#include "engine/reflect/FieldCodec.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/reflect/Registry.h"

namespace engine {

std::string jsonKind(const Json& j) {
    if (j.is_null())
        return "null";
    if (j.is_boolean())
        return "true/false";
    // Tested before is_number, which also holds for integers and would hide the difference from
    // the reader of the message.
    if (j.is_number_integer())
        return "a whole number";
    if (j.is_number())
        return "a number";
    if (j.is_string())
        return fmt::format("the string \"{}\"", j.get<std::string>());
    if (j.is_array())
        return "an array";
    return "an object";
}

bool readFiniteFloat(float& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number, got " + jsonKind(j));
        return false;
    }
    const double value = j.get<double>();
    // Checked as a double, because converting a value beyond float's range is undefined. 1e39 is a
    // finite double but exceeds the largest float, about 3.4e38, so it is refused and v keeps its
    // value.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
        ctx.error(fmt::format("the number {} is too large", j.dump()));
        return false;
    }
    v = static_cast<float>(value);
    return true;
}

void FieldCodec<Color>::read(Color& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is checked too, since sscanf would ignore anything after the last digit it
        // needs. "#FF8000" gives 255, 128, 0 and leaves a at 255, which is opaque.
        const bool six = s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        const bool eight =
            s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!six && !eight)
            return ctx.error("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = Color::fromBytes(r, g, b, a);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Filled apart from v, so a bad component leaves the colour as it was. With three numbers
        // the fourth stays 1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number())
                return ctx.error("expected colour components 0..1");
            if (!readFiniteFloat(c[i], j[i], ctx))
                return;
        }
        v = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.error("expected a colour, got " + jsonKind(j));
}

Json FieldCodec<Color>::write(const Color& v, WriteContext&) {
    // Written as four floats whichever form was read, so a hex colour comes back as an array.
    return Json::array({v.r, v.g, v.b, v.a});
}

void readObjectReference(const Json& j, ReadContext& ctx,
                         std::function<std::string(SceneObject*)> bind) {
    // The binder is not run for null, so a caller must have cleared its reference beforehand.
    if (j.is_null())
        return;
    if (!j.is_string())
        return ctx.error("expected an object path or null, got " + jsonKind(j));
    ctx.deferReference(j.get<std::string>(), std::move(bind));
}

Json writeObjectReference(const SceneObject* object, WriteContext& ctx) {
    return object ? Json(ctx.pathOf(*object)) : Json(nullptr);
}

std::string componentMissing(const SceneObject& object, std::type_index type) {
    const ClassInfo* info = Registry::global().find(type);
    // A type that is not registered still gives a readable message: "Door" has no such component.
    return fmt::format("\"{}\" has no {} component", object.name(),
                       info ? info->name : std::string("such"));
}

}  // namespace engine
