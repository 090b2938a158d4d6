/*
 * Reads physic materials from asset files and scene fields, and writes them back to scenes. Both
 * ways in share one reader for the JSON object, so a material file and an object inside a scene
 * obey the same rules. A field that holds a name goes through the asset loader, and errors travel
 * back as text that starts with the offending key where there is one.
 */
#include "platform/physics/PhysicMaterial.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/SceneReader.h"

namespace orbrace {

namespace {

// Reads {"friction": .., "bounciness": ..} into `material`; an error message or "".
std::string ReadMaterialObject(const nlohmann::json& j, PhysicMaterial& material) {
    if (!j.is_object()) {
        return "/: expected an object";
    }
    // Both keys are optional, and an absent one leaves the value `material` came with. An error
    // may leave it half filled, so the callers drop it then.
    for (const auto& [key, value] : j.items()) {
        if (key == "friction" || key == "bounciness") {
            if (!value.is_number() || value.get<float>() < 0.0f) {
                return fmt::format("/{}: expected a number of at least 0", key);
            }
            if (key == "friction") {
                material.SetFriction(value.get<float>());
            } else {
                material.SetBounciness(value.get<float>());
            }
        } else if (key.empty() || key.front() != '$') {
            // Keys that begin with $ are skipped; other unknown keys, the empty one included, are
            // errors, so a misspelt key does not pass unnoticed.
            return fmt::format("/{}: unknown key \"{}\"", key, key);
        }
    }
    return "";
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference can be held.
const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial defaultMaterial(0.6f, 0.0f, "Default");
    return defaultMaterial;
}

Result<std::shared_ptr<PhysicMaterial>> AssetLoader<PhysicMaterial>::Load(Assets& assets,
                                                                          const std::string& name) {
    using R = Result<std::shared_ptr<PhysicMaterial>>;
    if (!AssetPaths::IsValidAssetName(name)) {
        return R::Failure(fmt::format("\"{}\" is not a physic material name", name));
    }
    // The name "ice" gives physics/ice.json.
    const std::string relative = "physics/" + name + ".json";
    auto path = assets.Paths().Resolve(relative);
    if (!path) {
        return R::Failure(fmt::format("no physic material \"{}\" ({} not found)", name, relative));
    }
    auto parsed = assets.ParseJson(*path);
    if (!parsed) {
        return R::Failure(parsed.ErrorMessage());
    }
    // Starts from the numbers of Default(), so a file with only {"friction": 0.1} keeps a
    // bounciness of 0.
    auto material = std::make_shared<PhysicMaterial>(0.6f, 0.0f, name);
    if (std::string error = ReadMaterialObject(*parsed.Value(), *material); !error.empty()) {
        return R::Failure(path->string() + ": " + error);
    }
    return material;
}

// Null clears the reference, an object makes a new material for this field, and a string loads one
// by name. On failure `out` keeps its old value.
bool FieldCodec<PhysicMaterialRef>::Read(const nlohmann::json& j, PhysicMaterialRef& out,
                                         ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_object()) {
        auto material = std::make_shared<PhysicMaterial>();
        if (std::string error = ReadMaterialObject(j, *material); !error.empty()) {
            return ctx.Fail(error);
        }
        out = std::move(material);
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a physic material name, an object or null");
    }
    auto loaded = ctx.GetAssets().Load<PhysicMaterial>(j.get<std::string>());
    if (!loaded) {
        return ctx.Fail(loaded.ErrorMessage());
    }
    out = loaded.Value();
    return true;
}

// A loaded material by its name, one given in the scene file by its values.
bool FieldCodec<PhysicMaterialRef>::Write(const PhysicMaterialRef& value, nlohmann::json& out,
                                          WriteContext& ctx) {
    if (!value) {
        out = nullptr;
        return true;
    }
    // Only the name is written, so Read takes the values from the asset again.
    if (!value->Name().empty()) {
        out = value->Name();
        return true;
    }
    out = nlohmann::json::object();
    // Indexing inserts each key, which the codec then fills; a failed friction stops before
    // bounciness.
    return FieldCodec<float>::Write(value->Friction(), out["friction"], ctx) &&
           FieldCodec<float>::Write(value->Bounciness(), out["bounciness"], ctx);
}
}  // namespace orbrace
