/*
 * Stores a shader name with colours, floats and textures by property name, reads such a set from a
 * JSON file, and turns references to it into scene JSON and back. A scene field holds just a name:
 * reading it asks the assets for the material, and the loader fills that through the same setters
 * that code uses. Each setter raises the version, the sign that an uploaded copy is out of date.
 * Writing puts the name back, so a loaded material returns as the same reference.
 */
#include "platform/render/Material.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/SceneReader.h"

namespace orbrace {

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    // Rises even when the new name equals the old one, as no setter compares values first.
    ++version_;
}

bool Material::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    // A missing property reads as white; only HasColor() tells it from a stored white.
    return it != colors_.end() ? it->second : glm::vec4(1.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    // The maps compare with std::less<>, so the lookup works on the view itself and a std::string
    // is built only for a new property.
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        colors_.emplace(std::string(property), color);
    } else {
        it->second = color;
    }
    ++version_;
}

bool Material::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    // An unset float reads the same as a stored 0; HasFloat() tells them apart.
    return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
    ++version_;
}

TextureRef Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : nullptr;
}

// A null texture can be stored; GetTexture() then answers as it does for an unset property.
void Material::SetTexture(std::string_view property, TextureRef texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) {
        textures_.emplace(std::string(property), std::move(texture));
    } else {
        it->second = std::move(texture);
    }
    ++version_;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor duplicates the maps, so setting a property on either material
    // afterwards leaves the other alone.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    // The copy counts its own changes: cloned from a material at version 7, it starts at 1.
    // Versions therefore compare only within one material.
    copy->version_ = 1;
    return copy;
}

namespace {

Result<std::shared_ptr<Material>> Fail(const std::string& file, const std::string& message) {
    return Result<std::shared_ptr<Material>>::Failure(fmt::format("{}: {}", file, message));
}

}  // namespace

Result<std::shared_ptr<Material>> AssetLoader<Material>::Load(Assets& assets,
                                                              const std::string& name) {
    // Checked first, because the name becomes part of a file path below.
    if (!AssetPaths::IsValidAssetName(name)) {
        return Result<std::shared_ptr<Material>>::Failure(
            fmt::format("\"{}\" is not a material name", name));
    }
    const std::string relative = "materials/" + name + ".json";
    auto path = assets.Resolve(relative);
    if (!path) {
        return Result<std::shared_ptr<Material>>::Failure(
            fmt::format("no material \"{}\" ({} not found)", name, relative));
    }
    auto parsed = assets.ParseJson(*path);
    if (!parsed) {
        return Result<std::shared_ptr<Material>>::Failure(parsed.ErrorMessage());
    }
    const nlohmann::json& j = *parsed.Value();
    const std::string file = path->string();
    if (!j.is_object()) {
        return Fail(file, "/: expected an object");
    }
    // A file without a shader key keeps "Standard". The first bad entry below ends the load, and
    // the partly filled material is dropped.
    auto material = std::make_shared<Material>("Standard", name);
    for (const auto& [key, value] : j.items()) {
        if (key == "shader") {
            if (!value.is_string()) {
                return Fail(file, "/shader: expected a shader name");
            }
            material->SetShader(value.get<std::string>());
        } else if (key == "colors" || key == "floats" || key == "textures") {
            if (!value.is_object()) {
                return Fail(file, fmt::format("/{}: expected an object", key));
            }
            for (const auto& [property, v] : value.items()) {
                const std::string where = fmt::format("/{}/{}", key, property);
                if (key == "colors") {
                    // Starts as white with alpha 1, so an array of three leaves alpha alone: [1,
                    // 0.5, 0] becomes (1, 0.5, 0, 1).
                    glm::vec4 c{1.0f};
                    const bool isArray = v.is_array() && (v.size() == 3 || v.size() == 4);
                    if (v.is_string() && field_detail::ReadHexColor(v.get<std::string>(), c)) {
                        material->SetColor(property, c);
                    } else if (isArray) {
                        for (size_t i = 0; i < v.size(); ++i) {
                            if (!v[i].is_number()) {
                                return Fail(file, where + ": expected a colour");
                            }
                            c[static_cast<int>(i)] = v[i].get<float>();
                        }
                        material->SetColor(property, c);
                    } else {
                        return Fail(file, where + ": expected a colour");
                    }
                } else if (key == "floats") {
                    if (!v.is_number()) {
                        return Fail(file, where + ": expected a number");
                    }
                    material->SetFloat(property, v.get<float>());
                } else {
                    if (!v.is_string()) {
                        return Fail(file, where + ": expected a texture path");
                    }
                    auto texture = assets.Load<Texture>(v.get<std::string>());
                    if (!texture) {
                        assets.WarnMissing(
                            v.get<std::string>(),
                            fmt::format("{}{}: {}", file, where, texture.ErrorMessage()));
                        material->SetTexture(property, Texture::MissingTexture());
                    } else {
                        material->SetTexture(property, texture.Value());
                    }
                }
            }
        } else if (key.empty() || key.front() != '$') {
            // Keys starting with '$' are passed over. The empty key is tested first, since front()
            // needs at least one character.
            return Fail(file, fmt::format("/{}: unknown key \"{}\"", key, key));
        }
    }
    return material;
}

bool FieldCodec<MaterialRef>::Read(const nlohmann::json& j, MaterialRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a material name, or null");
    }
    // Unlike a missing texture inside a material, a material that cannot be loaded fails the
    // field.
    auto loaded = ctx.GetAssets().Load<Material>(j.get<std::string>());
    if (!loaded) {
        return ctx.Fail(loaded.ErrorMessage());
    }
    out = loaded.Value();
    return true;
}

bool FieldCodec<MaterialRef>::Write(const MaterialRef& value, nlohmann::json& out,
                                    WriteContext& ctx) {
    if (!value) {
        out = nullptr;
        return true;
    }
    if (value->Name().empty()) {
        return ctx.Fail("a material made in code has no name to write");
    }
    out = value->Name();
    return true;
}
}  // namespace orbrace
