// Paints the "Quiro" studio logo and writes everything made from it:
//   orbrace_make_logo_video [--assets DIR] [--size 1280x720] [--font PATH]
// into DIR (default assets): the layer textures textures/StudioLogo/*.png, the still logo
// textures/StudioLogoStill.png, the scene scenes/StudioLogo.json that animates the layers, and
// the logo video raw/Videos/QuiroLogo.mp4 composited from the same layers and timings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "logo/StudioLogoArt.h"
#include "logo/VideoEncoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using orbrace::tools::LogoLayer;
using orbrace::tools::StudioLogoArt;

// Converts the layer's float colours to 8-bit RGBA and writes them as a PNG, keeping the alpha
// straight, as PNG stores it. False when stb reports failure, for example because the folder does
// not exist.
bool WriteLayer(const LogoLayer& layer, const fs::path& file) {
    std::vector<uint8_t> rgba(layer.rgba.size() * 4);
    for (size_t i = 0; i < layer.rgba.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            // The clamp comes before the cast because a value above 1 would not fit a byte; 0.5
            // gives 127.5, which lround takes to 128.
            const float v = std::clamp(layer.rgba[i][k], 0.0f, 1.0f);
            rgba[i * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    }
    return stbi_write_png(file.c_str(), layer.width, layer.height, 4, rgba.data(),
                          layer.width * 4) != 0;
}

// Hands back the exit code 1, so main can report and leave in one statement.
int Fail(const std::string& message) {
    fmt::print(stderr, "{}\n", message);
    return 1;
}

}  // namespace

// Stops at the first failure; files written before it stay on disk.
int main(int argc, char** argv) {
    fs::path assets = "assets";
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    int width = 1280;
    int height = 720;
    for (int i = 1; i < argc; ++i) {
        // A flag given last, with no value behind it, fails the i + 1 test and is reported as an
        // unknown argument.
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            font = argv[++i];
        } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            assets = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else {
            return Fail(fmt::format("unknown argument {}", argv[i]));
        }
    }
    StudioLogoArt art;
    // Everything below reads the layers that Paint fills, so it has to succeed first.
    if (!art.Paint(font)) {
        return Fail(fmt::format("cannot read the font {}", font));
    }
    const fs::path layers = assets / "textures" / "StudioLogo";
    // This also creates assets/textures on the way, which the still logo needs.
    fs::create_directories(layers);
    for (const LogoLayer& layer : art.Layers()) {
        if (!WriteLayer(layer, layers / (layer.name + ".png"))) {
            return Fail(fmt::format("cannot write {}", (layers / layer.name).string()));
        }
    }
    const fs::path still = assets / "textures" / "StudioLogoStill.png";
    const auto stillRgb = art.Still(width, height);
    if (stbi_write_png(still.c_str(), width, height, 3, stillRgb.data(), width * 3) == 0) {
        return Fail(fmt::format("cannot write {}", still.string()));
    }
    const fs::path scene = assets / "scenes" / "StudioLogo.json";
    fs::create_directories(scene.parent_path());
    std::ofstream sceneFile(scene);
    sceneFile << art.SceneJson("textures/StudioLogo");
    // Output is buffered, so the flush brings a write error to light here; a file that could not
    // be opened ends in this branch too.
    if (!sceneFile.flush()) {
        return Fail(fmt::format("cannot write {}", scene.string()));
    }

    const fs::path video = assets / "raw" / "Videos" / "QuiroLogo.mp4";
    fs::create_directories(video.parent_path());
    constexpr int FPS = 30;
    orbrace::tools::VideoEncoder encoder;
    if (std::string error = encoder.Open(video.string(), width, height, FPS); !error.empty()) {
        return Fail(error);
    }
    // Rounded up so that a partial last frame is kept; 6.1 s at 30 fps gives 183 frames.
    const int frames = static_cast<int>(std::ceil(StudioLogoArt::Length() * FPS));
    for (int f = 0; f < frames; ++f) {
        // The time comes from the frame index, not a running sum, so rounding errors do not pile
        // up: frame 45 is at 1.5 s.
        if (std::string error =
                encoder.Write(art.Frame(static_cast<double>(f) / FPS, width, height));
            !error.empty()) {
            return Fail(error);
        }
    }
    // Has to come before file_size below, which reports on the finished file.
    if (std::string error = encoder.Finish(); !error.empty()) {
        return Fail(error);
    }
    fmt::print("{}: {} frames {}x{} at {} fps ({}), {} bytes; layers in {}; scene {}\n",
               video.string(), frames, width, height, FPS, encoder.CodecName(),
               fs::file_size(video), layers.string(), scene.string());
    return 0;
}
