/*
 * Builds the component reference as one Markdown string by walking the global registry, with a
 * heading for each class and tables for its fields and methods. Default values are not listed
 * anywhere by hand: a new instance of the class is made and each field's own writer reads its
 * value, so the tables follow the code.
 */
#include "app/ComponentDocs.h"

#include <fmt/format.h>

#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace app {
namespace {

// Gives the field writers an object's path as the text that stands for it.
struct PathWriter : engine::WriteContext {
    std::string pathOf(const engine::SceneObject& o) override { return o.path(); }
};

std::string escape(std::string text) {
    // A bare pipe would open a new table column. The step of 2 passes both characters just
    // written; with 1 the same pipe would be found again without end. "a|b" becomes "a\|b" and the
    // search goes on at index 3, the "b".
    for (std::size_t i = 0; (i = text.find('|', i)) != std::string::npos; i += 2) {
        text.replace(i, 1, "\\|");
    }
    return text;
}

}  // namespace

std::string describeComponents() {
    std::string out = "# Components\n\nEvery component class a scene or prefab file can use.\n";
    PathWriter writer;
    for (const engine::ClassInfo* info : engine::Registry::global().all()) {
        out += fmt::format("\n## {}\n\n", info->name);
        if (!info->doc.empty())
            out += info->doc + "\n\n";
        const auto sample = info->create();
        if (!info->fields.empty()) {
            out += "| Field | Type | Default | Meaning |\n|---|---|---|---|\n";
            for (const auto& f : info->fields) {
                out += fmt::format("| `{}` | {} | `{}` | {} |\n", f.name, f.typeName,
                                   escape(f.write(*sample, writer).dump()), escape(f.doc));
            }
            out += "\n";
        }
        if (!info->methods.empty()) {
            out += "| Method | Argument | Meaning |\n|---|---|---|\n";
            for (const auto& m : info->methods) {
                out +=
                    fmt::format("| `{}`{} | {} | {} |\n", m.name, m.isRoutine() ? " (routine)" : "",
                                engine::argKindName(m.arg), escape(m.doc));
            }
        }
    }
    return out;
}

}  // namespace app
