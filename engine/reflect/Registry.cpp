/*
 * Checks field values against their declared bounds and stores the class descriptions that
 * ClassBuilder fills in. Registry keeps two maps: the one by name owns each ClassInfo, while the
 * one by type only borrows the pointer, so both lookups lead to the same object. Callers receive
 * pointers into that storage, never copies.
 */
#include "engine/reflect/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

namespace {

// Values are written out to be checked, so one check serves every numeric field type.
struct PlainWriter : WriteContext {
    // An empty path is enough here, because withinBounds looks only at numbers and lists.
    std::string pathOf(const SceneObject&) override { return {}; }
};

// Lists are checked item by item, to any depth: with bounds 0 to 10, [3, 12] fails at 12. An empty
// list passes, as does a value that is neither number nor list.
bool withinBounds(const Json& value, double min, double max) {
    if (value.is_number()) {
        const double v = value.get<double>();
        return v >= min && v <= max;
    }
    if (value.is_array())
        return std::all_of(value.begin(), value.end(),
                           [&](const Json& item) { return withinBounds(item, min, max); });
    return true;
}

}  // namespace

std::string FieldInfo::rangeProblem(const Component& component) const {
    if (!min && !max)
        return {};
    PlainWriter writer;
    // A missing bound becomes infinite, so a field with only a minimum of 1 accepts 1000000 and
    // refuses 0.5.
    const double low = min.value_or(-HUGE_VAL), high = max.value_or(HUGE_VAL);
    if (withinBounds(write(component, writer), low, high))
        return {};
    return fmt::format("must lie between {} and {}", low, high);
}

const FieldInfo* ClassInfo::field(std::string_view name) const {
    // The first match in declaration order wins. The pointer leads into the vector, so adding a
    // field afterwards may invalidate it.
    for (const auto& f : fields) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view name) const {
    for (const auto& m : methods) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

Registry& Registry::global() {
    // Built on the first call, so classes can be registered even during static initialisation.
    static Registry registry;
    return registry;
}

const ClassInfo& Registry::insert(std::unique_ptr<ClassInfo> info) {
    if (auto existing = byName_.find(info->name); existing != byName_.end()) {
        return *existing->second;  // registering twice (several tests) keeps the first
    }
    const ClassInfo& ref = *info;
    // The raw pointer is taken before the move below empties info. The move hands over ownership
    // without relocating the ClassInfo, so this pointer and ref stay valid.
    byType_[info->type] = info.get();
    byName_.emplace(info->name, std::move(info));
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : byName_)
        out.push_back(info.get());
    return out;
}

}  // namespace engine
