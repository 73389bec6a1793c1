/*
 * Converts fields between C++ values and JSON, with one FieldCodec specialisation per kind of
 * type, chosen at compile time. Codecs for containers call the codec of their element, so nested
 * types need no code of their own. A reader reports problems through ReadContext instead of
 * returning them; the bool, int, float, double and string readers then leave the field at its
 * earlier value. Object references take two steps: read queues a binder, and the context runs it
 * once the objects exist. Until then the field being read must stay alive and in place.
 */
#pragma once

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class SceneObject;
class Component;
using Json = nlohmann::json;

// What a field reader may ask of the file being loaded.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    // Readers return right after reporting, so an implementation may simply collect the messages
    // and let the load go on.
    virtual void error(const std::string& message) = 0;
    // Binds a reference once every object of the file exists. `bind` gets the object at the path
    // (null when there is none) and returns an error message, or an empty string when bound.
    virtual void deferReference(const std::string& path,
                                std::function<std::string(SceneObject*)> bind) = 0;
    // A null result must come with a text in `error`, which the asset codec passes on as it is. A
    // result must really be of the requested `type`, because the codec casts it without a check.
    virtual std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path,
                                             std::string& error) = 0;
};

// What a field writer may ask: how to name an object in the output.
class WriteContext {
  public:
    virtual ~WriteContext() = default;
    // The path is stored in the file and handed to deferReference on the next load, so it has to
    // lead back to the same object there.
    virtual std::string pathOf(const SceneObject& object) = 0;
};

std::string jsonKind(const Json& j);

// Declared but not defined, so a field of a type without a codec fails to compile. Enable is the
// slot through which enable_if picks whole families of types, such as enums and assets.
template <class F, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static void read(bool& v, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean())
            return ctx.error("expected true or false, got " + jsonKind(j));
        v = j.get<bool>();
    }
    static Json write(const bool& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static std::string typeName() { return "int"; }
    static void read(int& v, const Json& j, ReadContext& ctx) {
        // Looks at how the number is written, not at its value: 3.0 is a floating-point number in
        // JSON and is refused.
        if (!j.is_number_integer())
            return ctx.error("expected a whole number, got " + jsonKind(j));
        // Read into a wider type first, so that the range can be tested before narrowing.
        // 2147483648 is one above INT32_MAX and gives an error instead of wrapping to a negative
        // number.
        const auto value = j.get<long long>();
        if (value < INT32_MIN || value > INT32_MAX)
            return ctx.error("number out of 32-bit range");
        v = static_cast<int>(value);
    }
    static Json write(const int& v, WriteContext&) { return v; }
};

// A number a float can hold: finite and no larger than the largest float. False with the error
// reported otherwise.
bool readFiniteFloat(float& v, const Json& j, ReadContext& ctx);

template <>
struct FieldCodec<float> {
    static std::string typeName() { return "float"; }
    static void read(float& v, const Json& j, ReadContext& ctx) { readFiniteFloat(v, j, ctx); }
    static Json write(const float& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<double> {
    static std::string typeName() { return "double"; }
    static void read(double& v, const Json& j, ReadContext& ctx) {
        if (!j.is_number())
            return ctx.error("expected a number, got " + jsonKind(j));
        // Only finiteness matters here. 1e39, too large for the float codec, is a valid double.
        if (!std::isfinite(j.get<double>()))
            return ctx.error("expected a finite number");
        v = j.get<double>();
    }
    static Json write(const double& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static void read(std::string& v, const Json& j, ReadContext& ctx) {
        if (!j.is_string())
            return ctx.error("expected a string, got " + jsonKind(j));
        v = j.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
};

// Writes through `out`, which must point at N floats in a row; the vector codecs pass the address
// of x and rely on glm keeping the components side by side.
template <int N>
void readFloats(float* out, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        return ctx.error("expected an array of " + std::to_string(N) + " numbers, got " +
                         jsonKind(j));
    }
    // A separate pass over the types, so that a wrong element is found before anything is written:
    // [1, 2, "x"] leaves all three components alone.
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number())
            return ctx.error("expected numbers in the array");
    }
    for (int i = 0; i < N; ++i) {
        if (!readFiniteFloat(out[i], j[i], ctx))
            return;
    }
}

template <>
struct FieldCodec<glm::vec2> {
    static std::string typeName() { return "vec2"; }
    static void read(glm::vec2& v, const Json& j, ReadContext& ctx) { readFloats<2>(&v.x, j, ctx); }
    static Json write(const glm::vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<glm::vec3> {
    static std::string typeName() { return "vec3"; }
    static void read(glm::vec3& v, const Json& j, ReadContext& ctx) { readFloats<3>(&v.x, j, ctx); }
    static Json write(const glm::vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<glm::vec4> {
    static std::string typeName() { return "vec4"; }
    static void read(glm::vec4& v, const Json& j, ReadContext& ctx) { readFloats<4>(&v.x, j, ctx); }
    static Json write(const glm::vec4& v, WriteContext&) {
        return Json::array({v.x, v.y, v.z, v.w});
    }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "color"; }
    static void read(Color& v, const Json& j, ReadContext& ctx);
    static Json write(const Color& v, WriteContext&);
};

// Stored as the enumerator's number, so renumbering or reordering an enum changes what existing
// files mean.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enum"; }
    static void read(E& v, const Json& j, ReadContext& ctx) {
        int raw = 0;
        FieldCodec<int>::read(raw, j, ctx);
        v = static_cast<E>(raw);
    }
    static Json write(const E& v, WriteContext&) { return static_cast<int>(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Built from the element's name, so a vector of vectors of int is "array of array of int".
    static std::string typeName() { return "array of " + FieldCodec<T>::typeName(); }
    static void read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array())
            return ctx.error("expected an array, got " + jsonKind(j));
        v.clear();
        // The full size is set before any element is read. Elements that are references queue
        // binders pointing at their own slot, and a vector growing step by step would move the
        // slots away from them. An element that fails to read keeps its place, so the later ones
        // keep their index.
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::read(v[i], j[i], ctx);
    }
    static Json write(const std::vector<T>& v, WriteContext& ctx) {
        Json out = Json::array();
        for (const T& item : v)
            out.push_back(FieldCodec<T>::write(item, ctx));
        return out;
    }
};

// References to objects and components of the same file: an object path, or null.
void readObjectReference(const Json& j, ReadContext& ctx,
                         std::function<std::string(SceneObject*)> bind);
Json writeObjectReference(const SceneObject* object, WriteContext& ctx);
std::string componentMissing(const SceneObject& object, std::type_index type);

// The file holds only an object path, even for a component: T decides which component is looked up
// on that object when the reference is bound. That keeps component references in the same form as
// object references.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string typeName() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object";
        else
            return "component";
    }
    static void read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        // Cleared at once, so a null, a wrong type or a missing component ends as an empty
        // reference and not as the one held before.
        v.reset();
        // Captures the field itself by reference and runs after this function has returned; the
        // Ref must not be moved or destroyed in between.
        readObjectReference(j, ctx, [&v](SceneObject* object) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                v.reset(object);
                return {};
            } else {
                T* component = object->getComponent<T>();
                // The returned text travels back through deferReference's contract as the error,
                // and v stays empty.
                if (!component)
                    return componentMissing(*object, typeid(T));
                v.reset(component);
                return {};
            }
        });
    }
    static Json write(const Ref<T>& v, WriteContext& ctx) {
        if constexpr (std::is_same_v<T, SceneObject>)
            return writeObjectReference(v.get(), ctx);
        else
            return writeObjectReference(v ? &v->object() : nullptr, ctx);
    }
};

// Assets by path under assets/, loaded once and shared.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string typeName() { return "asset"; }
    static void read(std::shared_ptr<T>& v, const Json& j, ReadContext& ctx) {
        // Dropped first, so a failed load leaves no asset instead of the earlier one.
        v.reset();
        if (j.is_null())
            return;
        if (!j.is_string())
            return ctx.error("expected an asset path, got " + jsonKind(j));
        std::string error;
        auto asset = ctx.loadAsset(typeid(T), j.get<std::string>(), error);
        if (!asset)
            return ctx.error(error);
        // The static cast relies on loadAsset having honoured typeid(T). It shares ownership with
        // the pointer it was given, so fields naming one asset can hold the same instance.
        v = std::static_pointer_cast<T>(asset);
    }
    static Json write(const std::shared_ptr<T>& v, WriteContext&) {
        // Only the path is saved, never the asset's contents; read passes it to loadAsset again.
        return v ? Json(v->assetPath()) : Json(nullptr);
    }
};

}  // namespace engine
