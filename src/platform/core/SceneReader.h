#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/ObjectTemplate.h"
#include "platform/core/Result.h"

namespace orbrace {

class Assets;
class ComponentRegistry;
class GameObject;
class ReadContext;
class Scene;

// Builds scenes and template copies from their JSON files. Any unknown component type,
// unknown field, wrongly typed value or broken reference refuses the whole file with one
// error naming the file and the JSON pointer of the offending value.
class SceneReader {
public:
    static Result<nlohmann::json> ParseFile(const std::filesystem::path& file);
    // Builds `document` into `scene`, which must still be building.
    static Status BuildScene(const nlohmann::json& document, const std::string& fileLabel,
                             Scene& scene, Assets& assets, const ComponentRegistry& registry);
    // A template by name (assets/templates/NAME.json), checked on first use.
    static TemplateRef LoadTemplate(const std::string& name, ReadContext& ctx);
    static Result<TemplateRef> LoadTemplate(const std::string& name, Assets& assets,
                                            const ComponentRegistry& registry);
    // A copy of a checked template as a new inactive-built top-level object of `scene`;
    // its saved active flag is applied but no lifecycle has run yet.
    static GameObject& BuildTemplateInstance(const ObjectTemplate& objectTemplate, Scene& scene);

private:
    static GameObject* ReadObject(const nlohmann::json& j, ReadContext& ctx, GameObject* parent);
    static bool ReadObjectBody(const nlohmann::json& j, GameObject& object, ReadContext& ctx,
                               bool fromTemplate);
    static bool ReadComponents(const nlohmann::json& list, GameObject& object, ReadContext& ctx);
    static bool ReadFields(const nlohmann::json& j, Component& component, ReadContext& ctx,
                           const std::string& typeName);
    static bool ReadOverrides(const nlohmann::json& overrides, GameObject& instance,
                              ReadContext& ctx);
    static bool CheckTemplate(ObjectTemplate& objectTemplate, ReadContext& outer);
    static GameObject& NewObject(const std::string& name, Scene& scene, GameObject* parent);
};

}  // namespace orbrace
