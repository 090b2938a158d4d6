#include "platform/render/Texture.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace orbrace {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::MissingTexture(std::string name) {
    // Two rows of two opaque pixels, magenta and black, then black and magenta.
    std::vector<uint8_t> check = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
    return std::make_shared<Texture>(2, 2, std::move(check), std::move(name));
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::filesystem::path file,
                                           std::string name) {
    // The size is known from the start while the pixel list stays empty until the decode.
    auto texture =
        std::make_shared<Texture>(width, height, std::vector<uint8_t>{}, std::move(name));
    texture->deferredFile_ = std::move(file);
    return texture;
}

void Texture::DecodeDeferred() const {
    const std::filesystem::path file = std::move(deferredFile_);
    // A moved-from path has an unspecified value, so it is cleared explicitly. As this happens
    // before decoding, a failed file is not left pending for another try.
    deferredFile_.clear();
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    // The size was given out when the header was read, so a file that has since changed from 64x64
    // to 32x32 is refused rather than stored with too few pixels.
    if (data != nullptr && w == width_ && h == height_) {
        pixels_.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    } else {
        Log::Error("texture {} cannot be decoded: {}", file.string(),
                   data == nullptr ? stbi_failure_reason() : "it changed size since it was read");
        // Magenta: plainly a missing picture, at the size already given out.
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            pixels_[i] = 255;
            pixels_[i + 1] = 0;
            pixels_[i + 2] = 255;
            pixels_[i + 3] = 255;
        }
    }
    // Reached on both branches: data is null after a failed decode, which stb_image accepts, but
    // still owns memory after a size mismatch.
    stbi_image_free(data);
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Drops any pending file, so that a later decode cannot replace the pixels given here.
    deferredFile_.clear();
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Rises with each replacement, so a copy made from earlier pixels can be told to be out of
    // date.
    ++version_;
}

Result<std::shared_ptr<Texture>> AssetLoader<Texture>::Load(Assets& assets,
                                                            const std::string& relativePath) {
    auto path = assets.Resolve(relativePath);
    if (!path) {
        return Result<std::shared_ptr<Texture>>::Failure(fmt::format(
            "texture \"{}\" not found in {}", relativePath, assets.Paths().Root().string()));
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    if (Engine::HasCurrent() && Engine::Current().Headless()) {
        // Nothing will be drawn: the header is read now, the pixels only if someone asks.
        if (stbi_info(path->string().c_str(), &w, &h, &channels) == 0) {
            return Result<std::shared_ptr<Texture>>::Failure(fmt::format(
                "texture {} cannot be decoded: {}", path->string(), stbi_failure_reason()));
        }
        return Texture::Deferred(w, h, *path, relativePath);
    }
    stbi_uc* data = stbi_load(path->string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        return Result<std::shared_ptr<Texture>>::Failure(
            fmt::format("texture {} cannot be decoded: {}", path->string(), stbi_failure_reason()));
    }
    // Widened to size_t before multiplying, so that the byte count is not worked out in int. The
    // copy lets stb_image's own buffer be freed straight away.
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(pixels), relativePath);
}

bool FieldCodec<TextureRef>::Read(const nlohmann::json& j, TextureRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a texture path such as \"textures/Stars.png\", or null");
    }
    auto loaded = ctx.GetAssets().Load<Texture>(j.get<std::string>());
    if (!loaded) {
        // A missing picture is not worth refusing the scene for: show the stand-in.
        ctx.GetAssets().WarnMissing(
            j.get<std::string>(),
            fmt::format("{}: {}: {}", ctx.File(), ctx.Pointer(), loaded.ErrorMessage()));
        out = Texture::MissingTexture(j.get<std::string>());
        return true;
    }
    out = loaded.Value();
    return true;
}

// By the path it was loaded by.
bool FieldCodec<TextureRef>::Write(const TextureRef& value, nlohmann::json& out,
                                   WriteContext& ctx) {
    if (!value) {
        out = nullptr;
        return true;
    }
    // Write relies on the name being the path given to Load; without one, the reference could not
    // be read back.
    if (value->Name().empty()) {
        return ctx.Fail("a texture made in code has no path to write");
    }
    out = value->Name();
    return true;
}
}  // namespace orbrace
