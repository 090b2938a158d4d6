#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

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
    // Bounds on what a file may ask for, far above any real scene (a race track is a few
    // thousand objects nested a handful deep), so that a hostile file is refused with an error
    // instead of running out of stack or memory.
    // Arrays and objects of any JSON asset, nested:
    static constexpr int MAX_JSON_DEPTH = 256;
    // Scene objects nested, counting the objects of the templates they sit in:
    static constexpr int MAX_OBJECT_DEPTH = 64;
    // Objects one scene file, template or template copy builds, its templates' objects included:
    static constexpr int MAX_OBJECTS = 50000;
    // Each number of an object's position and scale and of a collider's size, either way, in
    // world units: beyond it floats keep no fraction and the physics broadphase breaks down.
    static constexpr float MAX_COORDINATE = 1.0e6f;

    // Reads a JSON asset; every failure (unreadable, not JSON, a number beyond a double, too
    // deep) is one message naming the file and the line.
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
    // How many objects reading `j` builds, its templates' objects included; nullopt after
    // ctx.Fail, also when that is more than MAX_OBJECTS. Loads and checks the templates it
    // names, so that a file that fans out is refused before any of it is built. `placement`:
    // `j` may place a template (false for the body of a template itself).
    static std::optional<long long> CountObjects(const nlohmann::json& j, ReadContext& ctx,
                                                 bool placement);
    // CountList of the scene `document`'s `objects`, once for a document of a shared store.
    static bool CountSceneObjects(const nlohmann::json& document, const nlohmann::json& objects,
                                  ReadContext& ctx);
    // Adds the objects of the array `list` of objects to `count`; false after ctx.Fail.
    static bool CountList(const nlohmann::json& list, ReadContext& ctx, long long& count);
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
