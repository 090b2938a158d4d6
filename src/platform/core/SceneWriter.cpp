/*
 * Turns a live scene tree into JSON, then text, then a file, each public method building on the
 * one before. WriteObject recurses through the children and hands its live components other than
 * the transform to WriteComponent, which writes the fields the registry lists. One WriteContext
 * travels along: its scopes follow the nesting of the JSON, so a failure deep in the tree is
 * recorded with its place. After that, false returns unwind the recursion and the partial document
 * is dropped.
 */
#include "platform/core/SceneWriter.h"

#include <fstream>
#include <typeindex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/WriteContext.h"

namespace orbrace {

Result<nlohmann::json> SceneWriter::WriteDocument(const Scene& scene,
                                                  const ComponentRegistry& registry) {
    WriteContext ctx;
    nlohmann::json document = {{"objects", nlohmann::json::array()}};
    WriteContext::Scope objects(ctx, "objects");
    nlohmann::json& list = document["objects"];
    for (const auto& root : scene.RootObjects()) {
        if (!root->IsAlive()) {
            continue;
        }
        // The size before the push is the index the new element gets, so the pointer matches the
        // output even after a skipped root: roots A, dead B and C are written as 0 and 1.
        WriteContext::Scope element(ctx, list.size());
        // The placeholder makes room first, so that the object is built in place; the reference
        // from back() holds because nothing is added to this list until WriteObject returns.
        list.push_back(nullptr);
        if (!WriteObject(*root, list.back(), registry, ctx)) {
            return Result<nlohmann::json>::Failure(
                fmt::format("scene {}: {}", scene.Name(), ctx.Error()));
        }
    }
    return document;
}

Result<std::string> SceneWriter::WriteText(const Scene& scene, const ComponentRegistry& registry) {
    auto document = WriteDocument(scene, registry);
    if (!document) {
        return Result<std::string>::Failure(document.ErrorMessage());
    }
    return document.Value().dump(2) + "\n";
}

Status SceneWriter::WriteFile(const Scene& scene, const ComponentRegistry& registry,
                              const std::filesystem::path& file) {
    auto text = WriteText(scene, registry);
    if (!text) {
        return Status::Failure(text.ErrorMessage());
    }
    // The text is complete before the file is opened, so a scene that is refused leaves an
    // existing file as it was. Binary mode keeps the line ends from being translated.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.Value();
    // Flushing first brings errors of buffered writes into the stream state; a failed open shows
    // up in the same check.
    out.flush();
    if (!out) {
        return Status::Failure(fmt::format("{}: cannot be written", file.string()));
    }
    return {};
}

bool SceneWriter::WriteObject(const GameObject& object, nlohmann::json& out,
                              const ComponentRegistry& registry, WriteContext& ctx) {
    out = nlohmann::json::object();
    const Transform& t = object.GetTransform();
    {
        WriteContext::Scope scope(ctx, "name");
        if (!FieldCodec<std::string>::Write(object.Name(), out["name"], ctx)) {
            return false;
        }
    }
    out["active"] = object.ActiveSelf();
    if (!FieldCodec<glm::vec3>::Write(t.LocalPosition(), out["position"], ctx) ||
        !FieldCodec<glm::quat>::Write(t.LocalRotation(), out["rotation"], ctx) ||
        !FieldCodec<glm::vec3>::Write(t.LocalScale(), out["scale"], ctx)) {
        return false;
    }
    // The transform counts as one component, so an object with nothing else gets no "components"
    // key.
    if (object.Components().size() > 1) {
        WriteContext::Scope scope(ctx, "components");
        nlohmann::json& list = out["components"] = nlohmann::json::array();
        for (const auto& component : object.Components()) {
            // The transform is written above, as the object's own keys.
            if (!component->IsAlive() || component.get() == &t) {
                continue;
            }
            WriteContext::Scope element(ctx, list.size());
            list.push_back(nullptr);
            if (!WriteComponent(*component, list.back(), registry, ctx)) {
                return false;
            }
        }
    }
    if (!object.Children().empty()) {
        WriteContext::Scope scope(ctx, "children");
        nlohmann::json& list = out["children"] = nlohmann::json::array();
        for (const auto& child : object.Children()) {
            if (!child->IsAlive()) {
                continue;
            }
            WriteContext::Scope element(ctx, list.size());
            list.push_back(nullptr);
            if (!WriteObject(*child, list.back(), registry, ctx)) {
                return false;
            }
        }
    }
    return true;
}

bool SceneWriter::WriteComponent(const Component& component, nlohmann::json& out,
                                 const ComponentRegistry& registry, WriteContext& ctx) {
    // typeid of the reference gives the run-time type, so the lookup is for the derived class and
    // not for Component.
    const ComponentTypeInfo* info = registry.Find(std::type_index(typeid(component)));
    if (info == nullptr) {
        return ctx.Fail(fmt::format("component {} is not registered for scene files",
                                    registry.NameOf(component)));
    }
    out = {{"type", info->name}, {"enabled", component.Enabled()}};
    for (const FieldInfo& field : info->fields) {
        WriteContext::Scope scope(ctx, field.name);
        if (!field.write(component, out[field.name], ctx)) {
            return false;
        }
    }
    return true;
}

}  // namespace orbrace
