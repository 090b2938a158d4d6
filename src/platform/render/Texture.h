#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"

namespace orbrace {

// An RGBA8 image in memory. The renderer uploads it on first use and again whenever its
// version changes (a video frame written into it, say).
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = "");
    // A 2x2 magenta and black check: the visible stand-in for a texture that failed to load,
    // named by the path asked for so that a written scene still names that texture.
    static std::shared_ptr<Texture> MissingTexture(std::string name = "(missing)");
    // A PNG or JPEG of that size whose pixels are decoded from `file` when first asked for
    // (a headless run never asks: nothing is drawn).
    static std::shared_ptr<Texture> Deferred(int width, int height, std::filesystem::path file,
                                             std::string name);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const {
        if (!deferredFile_.empty()) {
            DecodeDeferred();
        }
        return pixels_;
    }
    const std::string& Name() const { return name_; }
    uint64_t Version() const { return version_; }
    // Replaces the pixels (same or new size).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

private:
    void DecodeDeferred() const;

    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::filesystem::path deferredFile_;
    std::string name_;
    uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

// Textures by path inside the asset folder ("textures/Stars.png"), PNG or JPEG.
template <>
struct AssetLoader<Texture> {
    static Result<std::shared_ptr<Texture>> Load(Assets& assets, const std::string& relativePath);
};

template <>
struct FieldCodec<TextureRef> {
    static bool Read(const nlohmann::json& j, TextureRef& out, ReadContext& ctx);
    static bool Write(const TextureRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
