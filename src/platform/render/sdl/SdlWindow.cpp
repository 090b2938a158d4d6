#include "platform/render/sdl/SdlWindow.h"

#include <fmt/format.h>

#include <map>

#include "platform/app/AppOptions.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Screen.h"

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

Result<std::unique_ptr<SdlWindow>> SdlWindow::Open(const AppOptions& options) {
    using R = Result<std::unique_ptr<SdlWindow>>;
#if defined(__linux__)
    // Asking SDL to probe with no display at all makes the Wayland client print its own
    // complaints first; the answer is known without it.
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return R::Failure(
            "No display to open a window on; run with --headless to play without one");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return R::Failure(fmt::format(
            "No display to open a window on ({}); run with --headless to play without one",
            SDL_GetError()));
    }
    // Without a display SDL falls back to its offscreen or dummy driver; that is no window
    // for a player, so it is used only when asked for by name in SDL_VIDEODRIVER.
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(
            "No display to open a window on; run with --headless to play without one");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // No high-DPI drawable: pixels of the picture and of mouse events stay the same unit.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        w->fullscreen_ = true;
    }
    w->window_ = SDL_CreateWindow("Orb Race", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.windowWidth, options.windowHeight, flags);
    if (w->window_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(fmt::format(
            "No window could be opened ({}); run with --headless to play without one", error));
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(fmt::format(
            "No OpenGL 3.3 context ({}); run with --headless to play without a window", error));
    }
    if (SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("Vsync is not available here ({}); frames are not paced", SDL_GetError());
    }
    w->listenerId_ = AddEventListener([raw = w.get()](const SDL_Event& e) { raw->OnEvent(e); });
    current = w.get();
    return R(std::move(w));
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

int SdlWindow::Width() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::Height() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Fullscreen cannot be changed: {}", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
}

bool SdlWindow::TakeScreenshotKey() {
    const bool pressed = screenshotKey_;
    screenshotKey_ = false;
    return pressed;
}

void SdlWindow::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        if (Engine::HasCurrent()) {
            Engine::Current().RequestQuit();
        }
    } else if (event.type == SDL_WINDOWEVENT &&
               event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Events are pumped at the start of a frame, so layout and pointer picking of this
        // frame already use the new size, not only the drawing at its end.
        Screen::SetSize(Width(), Height());
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.sym == SDLK_F11) {
            ToggleFullscreen();
        } else if (event.key.keysym.sym == SDLK_F12) {
            screenshotKey_ = true;
        }
    }
}

}  // namespace orbrace
