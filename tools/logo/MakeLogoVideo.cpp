// Renders the "Quiro" studio logo animation into an MP4 file:
//   orbrace_make_logo_video [OUTPUT.mp4 | -] [--size 1280x720] [--font PATH] [--still PNG]
// --still also writes the finished logo (the picture at 3.5 s) as a PNG, for the still logo.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "logo/LogoPainter.h"
#include "logo/VideoEncoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    std::string output = "assets/raw/Videos/QuiroLogo.mp4";
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string still;
    int width = 1280;
    int height = 720;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            font = argv[++i];
        } else if (std::strcmp(argv[i], "--still") == 0 && i + 1 < argc) {
            still = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else {
            output = argv[i];
        }
    }
    constexpr int FPS = 30;
    constexpr double LENGTH = 4.5;  // seconds
    orbrace::tools::LogoPainter painter(width, height, LENGTH);
    if (!painter.LoadFont(font)) {
        fmt::print(stderr, "cannot read the font {}\n", font);
        return 1;
    }
    if (!still.empty()) {
        const auto rgb = painter.Paint(3.5);
        if (stbi_write_png(still.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
            fmt::print(stderr, "cannot write {}\n", still);
            return 1;
        }
    }
    if (output == "-") {
        return 0;
    }
    std::filesystem::create_directories(std::filesystem::path(output).parent_path());
    orbrace::tools::VideoEncoder encoder;
    if (std::string error = encoder.Open(output, width, height, FPS); !error.empty()) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    const int frames = static_cast<int>(LENGTH * FPS);
    for (int f = 0; f < frames; ++f) {
        if (std::string error = encoder.Write(painter.Paint(static_cast<double>(f) / FPS));
            !error.empty()) {
            fmt::print(stderr, "{}\n", error);
            return 1;
        }
    }
    if (std::string error = encoder.Finish(); !error.empty()) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    fmt::print("{}: {} frames {}x{} at {} fps ({}), {} bytes\n", output, frames, width, height, FPS,
               encoder.CodecName(), std::filesystem::file_size(output));
    return 0;
}
