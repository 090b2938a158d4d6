#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace orbrace {

class Component;
class ComponentRegistry;
class GameObject;
class Scene;
class WriteContext;

// Writes a built scene as a scene file that SceneReader builds an equal tree from: every
// object with its name, active flag, transform, components (enabled flag and every registered
// field) and children. Placed templates are written expanded, as the plain objects they
// built, with every reference as a path from the scene's top level. A value that no file
// can give back (a reference the reader would resolve to another object, a material made
// in code) refuses the whole scene with one error naming the object and the field.
class SceneWriter {
public:
    static Result<nlohmann::json> WriteDocument(const Scene& scene,
                                                const ComponentRegistry& registry);
    // The document as text, two spaces a level, members in name order.
    static Result<std::string> WriteText(const Scene& scene, const ComponentRegistry& registry);
    static Status WriteFile(const Scene& scene, const ComponentRegistry& registry,
                            const std::filesystem::path& file);

private:
    static bool WriteObject(const GameObject& object, nlohmann::json& out,
                            const ComponentRegistry& registry, WriteContext& ctx);
    static bool WriteComponent(const Component& component, nlohmann::json& out,
                               const ComponentRegistry& registry, WriteContext& ctx);
};

}  // namespace orbrace
