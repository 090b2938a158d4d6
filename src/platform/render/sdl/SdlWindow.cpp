#include "platform/render/sdl/SdlWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "platform/core/AppFocus.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessClock.h"
#include "platform/log/Log.h"
#include "platform/render/RenderOptions.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/LoadedLibraries.h"
#include "platform/render/sdl/X11Display.h"

namespace orbrace {

namespace {

// Process-wide by nature: SDL has one event queue.
struct Listeners {
    std::map<int, SdlWindow::EventListener> byId;
    int nextId = 1;
};

Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}

SdlWindow* current = nullptr;

constexpr const char* NO_DISPLAY = "No display to open a window on";
constexpr const char* HEADLESS_HINT = "run with --headless to play without one";
constexpr const char* ICON = "textures/OrbRaceIcon.png";

// SDL's own messages go into the game's log rather than straight to stderr. Our log has no
// level below information, so only SDL's warnings and errors are kept.
void WriteSdlMessage(void* /*userdata*/, int /*category*/, SDL_LogPriority priority,
                     const char* message) {
    if (priority >= SDL_LOG_PRIORITY_WARN) {
        Log::Warning("SDL: {}", message != nullptr ? message : "");
    }
}

void RouteSdlLog() {
    SDL_LogSetOutputFunction(WriteSdlMessage, nullptr);
}

// The X display to use when the session has X but no Wayland. SDL would otherwise try its
// Wayland driver after an X server that does not answer, and the Wayland client library
// prints a complaint about the session before our own message can say what is wrong.
const char* X11OnlyDisplay() {
#if defined(__linux__)
    const char* display = SDL_getenv("DISPLAY");
    if (display != nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return display;
    }
#endif
    return nullptr;
}

}  // namespace

int SdlWindow::AddEventListener(EventListener listener) {
    Listeners& l = TheListeners();
    const int id = l.nextId++;
    l.byId.emplace(id, std::move(listener));
    return id;
}

void SdlWindow::RemoveEventListener(int id) {
    TheListeners().byId.erase(id);
}

void SdlWindow::PumpEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A copy, so a listener may add or remove listeners while being called.
        const auto listeners = TheListeners().byId;
        for (const auto& [id, listener] : listeners) {
            listener(event);
        }
    }
}

SdlWindow* SdlWindow::Current() {
    return current;
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::Open(const RenderOptions& options) {
    using R = Result<std::unique_ptr<SdlWindow>>;
#if defined(__linux__)
    // Asking SDL to probe with no display at all makes the Wayland client print its own
    // complaints first; the answer is known without it.
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return R::Failure(fmt::format("{}; {}", NO_DISPLAY, HEADLESS_HINT));
    }
#endif
    RouteSdlLog();
    const char* x11 = X11OnlyDisplay();
    if (x11 != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string why =
            x11 != nullptr ? fmt::format("no X server answers at {}", x11) : SDL_GetError();
        return R::Failure(fmt::format("{} ({}); {}", NO_DISPLAY, why, HEADLESS_HINT));
    }
    // Without a display SDL falls back to its offscreen or dummy driver; that is no window
    // for a player, so it is used only when asked for by name in SDL_VIDEODRIVER.
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(fmt::format("{}; {}", NO_DISPLAY, HEADLESS_HINT));
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (!w->CreateWithContext(options)) {
        const std::string error = SDL_GetError();
        const bool noWindow = w->window_ == nullptr;
        if (w->window_ != nullptr) {
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (noWindow) {
            return R::Failure(
                fmt::format("No window could be opened ({}); {}", error, HEADLESS_HINT));
        }
        return R::Failure(fmt::format(
            "No OpenGL 3.3 context ({}); run with --headless to play without a window", error));
    }
    // The context has brought in the GL driver.
    LoadedLibraries::KeepForLeakCheck();
    w->SetIcon();
    w->SetVsync(options.vsync);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w->window_, &width, &height);
    w->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (options.fullscreen) {
        w->SetFullscreen(true);
    }
    X11Display::WatchConnection(w->window_);
    w->listenerId_ = AddEventListener([raw = w.get()](const SDL_Event& e) { raw->OnEvent(e); });
    current = w.get();
    return R(std::move(w));
}

bool SdlWindow::CreateWithContext(const RenderOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No high-DPI drawable: pixels of the picture and of mouse events stay the same unit.
    // Fullscreen comes after the window exists, by the same path as F11, so that leaving it
    // goes back to the size asked for.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    // A window larger than the screen would hang off it: never more than 90 % of it.
    const glm::ivec2 asked(options.windowWidth, options.windowHeight);
    const glm::ivec2 size = options.fitToDisplay ? FitWithin(asked, LargestWindowSize()) : asked;
    if (size != glm::ivec2(options.windowWidth, options.windowHeight)) {
        Log::Info("The window is {}x{} instead of {}x{} to fit the display", size.x, size.y,
                  options.windowWidth, options.windowHeight);
    }
    window_ = SDL_CreateWindow("Orb Race", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (window_ == nullptr) {
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
}

void SdlWindow::SetIcon() {
    if (!Engine::HasCurrent()) {
        return;
    }
    auto icon = Engine::Current().GetAssets().Load<Texture>(ICON);
    if (!icon) {
        Log::Warning("The window has no icon: {}", icon.ErrorMessage());
        return;
    }
    Texture& image = *icon.Value();
    // SDL copies the pixels into the window's icon property; the surface only borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.Pixels().data()), image.Width(), image.Height(), 32,
        image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning("The window has no icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

SdlWindow::~SdlWindow() {
    RemoveEventListener(listenerId_);
    if (current == this) {
        current = nullptr;
    }
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Some systems give a minimised window a drawable of 0x0; one pixel keeps the viewport,
// the scene's framebuffer and a screenshot valid (GL refuses empty ones).
int SdlWindow::Width() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(w, 1);
}

int SdlWindow::Height() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(h, 1);
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    if (!shownFirstFrame_) {
        // How long the player waited for a picture, from the moment the process started.
        shownFirstFrame_ = true;
        Log::Info("First frame shown {:.0f} ms after the start",
                  ProcessClock::MillisecondsSinceStart());
    }
    if (pacer_) {
        pacer_->Pace();
    }
}

void SdlWindow::ToggleFullscreen() {
    SetFullscreen(!fullscreen_);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) {
        return;
    }
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (!ChangeFullscreen(on)) {
        Log::Warning("Fullscreen cannot be changed: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    // SDL knows the new drawable size at once; the resize event comes a frame later.
    Screen::SetSize(Width(), Height());
}

bool SdlWindow::ChangeFullscreen(bool on) {
    if (on) {
        borderlessFullscreen_ = !X11Display::DesktopFullscreenWorks(window_);
        if (!borderlessFullscreen_) {
            return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        }
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
            return false;
        }
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
        return true;
    }
    if (!borderlessFullscreen_ && SDL_SetWindowFullscreen(window_, 0) != 0) {
        return false;
    }
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return true;
}

glm::ivec2 SdlWindow::FitWithin(glm::ivec2 wanted, glm::ivec2 limit) {
    const double scale = std::min({1.0, static_cast<double>(limit.x) / std::max(wanted.x, 1),
                                   static_cast<double>(limit.y) / std::max(wanted.y, 1)});
    return {std::max(1, static_cast<int>(wanted.x * scale)),
            std::max(1, static_cast<int>(wanted.y * scale))};
}

glm::ivec2 SdlWindow::LargestWindowSize() const {
    const int display = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {1 << 16, 1 << 16};  // nothing known: no limit
    }
    constexpr double SHARE = 0.9;
    return {static_cast<int>(usable.w * SHARE), static_cast<int>(usable.h * SHARE)};
}

void SdlWindow::SetWindowedSize(int width, int height) {
    const glm::ivec2 size = FitWithin(glm::ivec2(width, height), LargestWindowSize());
    if (fullscreen_) {
        windowed_.w = size.x;
        windowed_.h = size.y;
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != size.x || h != size.y) {
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        Screen::SetSize(Width(), Height());
    }
}

void SdlWindow::SetVsync(bool on) {
    if (on && SDL_GL_SetSwapInterval(1) == 0) {
        pacer_.reset();
        return;
    }
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        pacer_.reset();
        return;
    }
    const std::string why = SDL_GetError();
    StartPacing();
    Log::Info("Vsync is not available here ({}); frames are paced to {} Hz", why, pacer_->Hz());
}

void SdlWindow::StartPacing() {
    SDL_DisplayMode mode{};
    const int reported = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_.emplace(reported);
}

bool SdlWindow::TakeScreenshotKey() {
    if (screenshotKeys_ == 0) {
        return false;
    }
    --screenshotKeys_;
    return true;
}

void SdlWindow::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        if (Engine::HasCurrent()) {
            Engine::Current().RequestQuit();
        }
    } else if (event.type == SDL_WINDOWEVENT) {
        OnWindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.sym == SDLK_F11) {
            const bool was = fullscreen_;
            ToggleFullscreen();
            if (fullscreen_ != was && onFullscreenKey_) {
                onFullscreenKey_(fullscreen_);
            }
        } else if (event.key.keysym.sym == SDLK_F12) {
            ++screenshotKeys_;
        }
    }
}

void SdlWindow::OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Events are pumped at the start of a frame, so layout and pointer picking of this
            // frame already use the new size, not only the drawing at its end.
            Screen::SetSize(Width(), Height());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            AppFocus::ReportFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            AppFocus::ReportFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            AppFocus::ReportMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            AppFocus::ReportMinimised(false);
            break;
        default:
            break;
    }
}

}  // namespace orbrace
