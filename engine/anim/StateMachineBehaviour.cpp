/*
 * Builds a state behaviour from JSON by finding its class in the registry, creating an instance
 * and filling its fields one at a time. A private read context answers requests for scene objects
 * with an error and requests for assets with null, so only plain values can be filled in. A class
 * or field that does not fit gives null with `error` set.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include "engine/reflect/Registry.h"

namespace engine {
namespace {

// A state behaviour has no scene around it: its fields are plain values, never references.
class PlainFields : public ReadContext {
  public:
    std::string problem;
    void error(const std::string& message) override {
        // The first message is kept; later ones are dropped.
        if (problem.empty())
            problem = message;
    }
    void deferReference(const std::string& path,
                        std::function<std::string(SceneObject*)> /*bind*/) override {
        error("a state behaviour cannot refer to the object \"" + path + "\"");
    }
    std::shared_ptr<Asset> loadAsset(std::type_index, const std::string& path,
                                     std::string& message) override {
        message = "a state behaviour cannot load \"" + path + "\"";
        return nullptr;
    }
};

}  // namespace

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::fromJson(const nlohmann::json& d,
                                                                       std::string& error) {
    const std::string type = d.is_object() ? d.value("type", std::string()) : std::string();
    const ClassInfo* info = Registry::global().find(type);
    if (!info) {
        error = "no state behaviour class \"" + type + "\"";
        return nullptr;
    }
    std::unique_ptr<Component> made = info->create();
    auto* behaviour = dynamic_cast<StateMachineBehaviour*>(made.get());
    // On this path `made` still owns the component and destroys it.
    if (!behaviour) {
        error = "\"" + type + "\" is a component of objects, not a state behaviour";
        return nullptr;
    }
    // Ownership passes from the Component pointer to the typed one, so nothing that can throw or
    // return belongs between these two lines.
    made.release();
    std::unique_ptr<StateMachineBehaviour> out(behaviour);
    PlainFields fields;
    // Fields that the JSON leaves out keep the values they were created with.
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (it.key() == "type")
            continue;
        const FieldInfo* field = info->field(it.key());
        if (!field) {
            error = type + " has no field \"" + it.key() + "\"";
            return nullptr;
        }
        field->read(*out, it.value(), fields);
        // Checked after each read, so the message can name the key at fault.
        if (!fields.problem.empty()) {
            error = type + "." + it.key() + ": " + fields.problem;
            return nullptr;
        }
    }
    return out;
}

}  // namespace engine
