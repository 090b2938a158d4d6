/*
 * Reads the window's back buffer and writes it as a PNG, for a run that ends with its picture or
 * for requests and key presses during play. Both ways go through SaveFramebuffer, which must run
 * after drawing and before the buffers are swapped. A request waits in pending_ until
 * SaveRequested handles it.
 */
#include "platform/render/gl/GlScreenshot.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/device/PicturesFolder.h"
#include "platform/format/NumberFormat.h"
#include "platform/log/Log.h"
#include "platform/render/NoticeBoard.h"
#include "platform/render/PngFile.h"
#include "platform/render/sdl/SdlWindow.h"

namespace orbrace {

namespace {

// GL rows run bottom-up; PNG rows top-down. The picture is opaque.
std::vector<uint8_t> ReadWindowPixels(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The finished frame is in the back buffer only until the swap; afterwards its contents are
    // undefined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Row y comes from row height - 1 - y: in a picture 3 rows high, output row 0 reads GL row
        // 2. Source pixels take 4 bytes and output pixels 3, which drops the alpha.
        const uint8_t* src =
            &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return rgb;
}

}  // namespace

void GlScreenshot::SaveForRun(const SdlWindow& window, const std::string& path) {
    // A run asked for a picture fails without one, so a script notices.
    const bool saved = SaveFramebuffer(window.Width(), window.Height(), path);
    Engine::Current().RequestQuit(saved ? 0 : 1);
}

void GlScreenshot::SaveRequested(SdlWindow& window) {
    // A press while another picture is asked for waits for the next frame.
    if (pending_.empty() && window.TakeScreenshotKey()) {
        // The key is asked for only when nothing is pending, so a requested path is never replaced
        // by a fresh one.
        pending_ = FreshPath();
    }
    if (!pending_.empty()) {
        if (SaveFramebuffer(window.Width(), window.Height(), pending_)) {
            if (NoticeBoard* notices = NoticeBoard::Find()) {
                notices->ShowNotice(
                    FormatComposite(CultureInfo::Invariant(), Translate(SAVED_NOTICE),
                                    std::filesystem::path(pending_).filename().string()));
            }
        }
        // Cleared after a failure as well, so a path that cannot be written is tried once and not
        // on every frame.
        pending_.clear();
    }
}

bool GlScreenshot::SaveFramebuffer(int width, int height, const std::string& path) {
    const std::vector<uint8_t> rgb = ReadWindowPixels(width, height);
    // The folder may not exist yet (a fresh CI workspace, an unset pictures folder).
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) {
        // The error is not checked here: if the folder cannot be made, the write below fails and
        // reports it.
        std::filesystem::create_directories(folder, error);
    }
    if (const Status written = PngFile::Write(path, width, height, 3, rgb.data()); !written) {
        Log::Error("Screenshot {} cannot be written ({})", path, written.ErrorMessage());
        return false;
    }
    Log::Info("Screenshot saved to {}", path);
    return true;
}

// The local time to the millisecond, and a number after it when that is taken too.
std::string GlScreenshot::FreshPath() {
    const std::filesystem::path folder = PicturesFolder::Find();
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder within the second, padded to three digits in the name, so 7 becomes 007 and
    // names sort by time.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&seconds));
    const std::string base = fmt::format("orbrace-{}-{:03}", stamp, millis);
    std::filesystem::path path = folder / (base + ".png");
    // The first name has no number; if it is taken, the next tries end in -2, -3 and so on.
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / fmt::format("{}-{}.png", base, n);
    }
    return path.string();
}

}  // namespace orbrace
