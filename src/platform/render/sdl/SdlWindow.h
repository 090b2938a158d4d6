#pragma once

// Backend-private: only the platform's SDL backends include this header.

#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/core/Result.h"

namespace orbrace {

struct AppOptions;

// The game's window with its OpenGL 3.3 core context. Events are pumped once per frame
// and handed to every listener, so the input and audio backends see the same SDL events
// the window does (the window itself only reacts to quit, resize, F11 and F12).
class SdlWindow {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    static Result<std::unique_ptr<SdlWindow>> Open(const AppOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Listeners may be added before the window opens (the input backend is installed first).
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);
    // Reads every pending SDL event and passes each to the listeners. Safe to call more than
    // once a frame (a backend that must see this frame's events early may call it first).
    static void PumpEvents();
    // The open window, or nullptr.
    static SdlWindow* Current();

    SDL_Window* Handle() const { return window_; }
    // Drawable size in pixels.
    int Width() const;
    int Height() const;
    void SwapBuffers();
    void ToggleFullscreen();
    // True once after F12 was pressed.
    bool TakeScreenshotKey();

private:
    SdlWindow() = default;
    void OnEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int listenerId_ = -1;
    bool fullscreen_ = false;
    bool screenshotKey_ = false;
};

}  // namespace orbrace
