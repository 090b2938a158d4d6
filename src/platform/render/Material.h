#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Texture.h"

namespace orbrace {

// A shader name and its named properties: colours ("_Color", "_FaceColor", ...), floats
// ("_FaceDilate", "_Glossiness", ...) and textures ("_MainTex"). Materials are shared
// assets; a renderer or label that animates its own look takes a copy (Clone) first.
class Material {
public:
    explicit Material(std::string shader = "Standard", std::string name = "");

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // "_Color", white when unset.
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& color) { SetColor("_Color", color); }

    bool HasColor(std::string_view property) const;
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    bool HasFloat(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    TextureRef GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, TextureRef texture);

    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, TextureRef, std::less<>>& Textures() const { return textures_; }

    // A copy with the same shader and properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // Rises on every change, so the renderer knows when to upload again.
    uint64_t Version() const { return version_; }

private:
    std::string shader_;
    std::string name_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureRef, std::less<>> textures_;
    uint64_t version_ = 1;
};

using MaterialRef = std::shared_ptr<Material>;

// Materials by name (assets/materials/NAME.json):
//   {"shader": "Standard", "colors": {"_Color": "#FF8800"}, "floats": {"_Glossiness": 0.4},
//    "textures": {"_MainTex": "textures/Stars.png"}}
template <>
struct AssetLoader<Material> {
    static Result<std::shared_ptr<Material>> Load(Assets& assets, const std::string& name);
};

template <>
struct FieldCodec<MaterialRef> {
    static bool Read(const nlohmann::json& j, MaterialRef& out, ReadContext& ctx);
    static bool Write(const MaterialRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
