#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/MethodArg.h"

namespace engine {

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::string doc;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&, WriteContext&)> write;
    // Bounds the engine needs (a rate it can keep up with, a grid it can hold in memory); every
    // number of the field, or of its list, must lie within them.
    std::optional<double> min, max;
    // Why the component's value breaks the bounds; empty when it keeps them.
    std::string rangeProblem(const Component& component) const;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string doc;
    std::function<void(Component&, const MethodArg&)> call;        // plain methods
    std::function<Routine(Component&, const MethodArg&)> routine;  // routines by name
    bool argNamesScene = false;  // the string argument is a scene name, checked at load
    bool isRoutine() const { return static_cast<bool>(routine); }
};

// Everything the engine knows about one component class: how to make one, its designer fields
// and the methods that scenes, buttons and timed calls may call by name.
struct ClassInfo {
    std::string name;
    std::string doc;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    unsigned callbackFlags = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
};

template <class T>
struct ArgKindOf;
template <>
struct ArgKindOf<int> {
    static constexpr ArgKind value = ArgKind::Int;
};
template <>
struct ArgKindOf<float> {
    static constexpr ArgKind value = ArgKind::Float;
};
template <>
struct ArgKindOf<std::string> {
    static constexpr ArgKind value = ArgKind::String;
};
template <>
struct ArgKindOf<bool> {
    static constexpr ArgKind value = ArgKind::Bool;
};
template <>
struct ArgKindOf<SceneObject*> {
    static constexpr ArgKind value = ArgKind::Object;
};

namespace detail {
template <class A>
A argAs(const MethodArg& arg) {
    using Plain = std::decay_t<A>;
    if constexpr (std::is_same_v<Plain, SceneObject*>) {
        auto* ref = std::get_if<Ref<SceneObject>>(&arg);
        return ref ? ref->get() : nullptr;
    } else if constexpr (std::is_same_v<Plain, float>) {
        if (auto* i = std::get_if<int>(&arg))
            return static_cast<float>(*i);
        auto* v = std::get_if<float>(&arg);
        return v ? *v : 0.f;
    } else {
        auto* v = std::get_if<Plain>(&arg);
        return v ? *v : Plain{};
    }
}
}  // namespace detail

// The one place a class declares its fields and callable methods:
//
//   void GameEndCamera::describe(ClassBuilder<GameEndCamera>& c) {
//       c.field("wait", &GameEndCamera::wait, "Seconds of game time before the event");
//       c.method("LevelComplete", &GameEndCamera::LevelComplete);
//   }
template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& doc(std::string text) {
        info_.doc = std::move(text);
        return *this;
    }

    // The field declared last takes numbers from `min` to `max` only; the loader reports others.
    ClassBuilder& range(double min, double max) {
        info_.fields.back().min = min;
        info_.fields.back().max = max;
        return *this;
    }
    // The method declared last takes a scene name: a call wired in a scene is checked at load.
    ClassBuilder& takesSceneName() {
        info_.methods.back().argNamesScene = true;
        return *this;
    }

    template <class F>
    ClassBuilder& field(const char* name, F T::*member, const char* doc = "") {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::typeName();
        f.doc = doc;
        f.read = [member](Component& c, const Json& j, ReadContext& ctx) {
            FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.write = [member](const Component& c, WriteContext& ctx) {
            return FieldCodec<F>::write(static_cast<const T&>(c).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassBuilder& method(const char* name, void (T::*fn)(), const char* doc = "") {
        MethodInfo m;
        m.name = name;
        m.doc = doc;
        m.call = [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <class A>
    ClassBuilder& method(const char* name, void (T::*fn)(A), const char* doc = "") {
        MethodInfo m;
        m.name = name;
        m.doc = doc;
        m.arg = ArgKindOf<std::decay_t<A>>::value;
        m.call = [fn](Component& c, const MethodArg& arg) {
            (static_cast<T&>(c).*fn)(detail::argAs<std::decay_t<A>>(arg));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    ClassBuilder& routine(const char* name, Routine (T::*fn)(), const char* doc = "") {
        MethodInfo m;
        m.name = name;
        m.doc = doc;
        m.routine = [fn](Component& c, const MethodArg&) { return (static_cast<T&>(c).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <class A>
    ClassBuilder& routine(const char* name, Routine (T::*fn)(A), const char* doc = "") {
        MethodInfo m;
        m.name = name;
        m.doc = doc;
        m.arg = ArgKindOf<std::decay_t<A>>::value;
        m.routine = [fn](Component& c, const MethodArg& arg) {
            return (static_cast<T&>(c).*fn)(detail::argAs<std::decay_t<A>>(arg));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

  private:
    ClassInfo& info_;
};

// Maps class names to their ClassInfo. One registry serves the scene loader, the lint, timed
// calls by name, button bindings and the scene-configured call lists.
class Registry {
  public:
    static Registry& global();

    // T needs a `static void describe(ClassBuilder<T>&)`.
    template <class T>
    const ClassInfo& add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::make_unique<T>(); };
        info->callbackFlags = callbackFlagsOf<T>();
        ClassBuilder<T> builder(*info);
        T::describe(builder);
        return insert(std::move(info));
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const ClassInfo*> all() const;

  private:
    const ClassInfo& insert(std::unique_ptr<ClassInfo> info);

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::map<std::type_index, const ClassInfo*> byType_;
};

}  // namespace engine
