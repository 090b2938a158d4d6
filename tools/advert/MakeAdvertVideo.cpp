// Renders the game's house advert, shown by the local advertising service, into an MP4:
//   orbrace_make_advert_video [OUTPUT.mp4] [--size 960x540] [--font PATH]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "advert/AdvertPainter.h"
#include "logo/VideoEncoder.h"

// Paints the frames one at a time and hands each to the encoder, so only the current picture is
// held here. An argument that is not an option with its value is taken as the output path, and the
// last such one wins. A failure to load the font, open, write or finish prints a message and
// returns 1.
int main(int argc, char** argv) {
    std::string output = "assets/raw/Videos/HouseAdvert.mp4";
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    int width = 960;
    int height = 540;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
            font = argv[++i];
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        } else {
            output = argv[i];
        }
    }
    constexpr int FPS = 30;
    // Longer than the 5 s after which an advert may be skipped.
    constexpr double LENGTH = 12.0;  // seconds
    orbrace::tools::AdvertPainter painter(width, height, LENGTH);
    if (!painter.LoadFont(font)) {
        fmt::print(stderr, "cannot read the font {}\n", font);
        return 1;
    }
    std::filesystem::create_directories(std::filesystem::path(output).parent_path());
    orbrace::tools::VideoEncoder encoder;
    if (std::string error = encoder.Open(output, width, height, FPS); !error.empty()) {
        fmt::print(stderr, "{}\n", error);
        return 1;
    }
    // 12 s at 30 fps are 360 frames; the last is painted for 359 / 30, about 11.97 s, when the
    // closing fade is almost black.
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
    // The file size is read only after Finish has succeeded, so it is that of the completed video.
    fmt::print("{}: {} frames {}x{} at {} fps ({}), {} bytes\n", output, frames, width, height, FPS,
               encoder.CodecName(), std::filesystem::file_size(output));
    return 0;
}
