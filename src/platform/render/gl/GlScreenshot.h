#pragma once

// Backend-private: pictures of the window's framebuffer as PNG files: the frame a run asks
// for, the pictures scripts and tests request, and the F12 key's, named afresh each time.

#include <string>

#include "platform/i18n/Translation.h"

namespace orbrace {

class SdlWindow;

class GlScreenshot {
public:
    // Shown on the screen once an F12 picture is saved; {0} is the file's name.
    static constexpr const char* SAVED_NOTICE = TextKey("Screenshot saved: {0}");
    // Saved after the next drawn frame.
    void Request(const std::string& path) { pending_ = path; }
    // The picture a run asked for on its command line; the run then ends, failing without it.
    static void SaveForRun(const SdlWindow& window, const std::string& path);
    // A requested picture, or one for an F12 press, of the frame just drawn (before the swap).
    void SaveRequested(SdlWindow& window);

    // Makes the file's folder when missing; false (and logged) when nothing was written.
    static bool SaveFramebuffer(int width, int height, const std::string& path);
    // A name in the pictures folder that no earlier picture has.
    static std::string FreshPath();

private:
    std::string pending_;
};

}  // namespace orbrace
