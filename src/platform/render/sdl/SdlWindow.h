#pragma once

// Backend-private: only the platform's SDL backends include this header.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/core/Result.h"
#include "platform/render/sdl/FramePacer.h"

namespace orbrace {

struct RenderOptions;

// The game's window with its OpenGL 3.3 core context. Events are pumped once per frame
// and handed to every listener, so the input and audio backends see the same SDL events
// the window does (the window itself only reacts to quit, resize, focus, minimising, F11
// and F12).
// Without vsync, the swap sleeps out the rest of the display's frame (see FramePacer).
class SdlWindow {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    static Result<std::unique_ptr<SdlWindow>> Open(const RenderOptions& options);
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
    // F11: fullscreen on the window's display, and back to the size and place it had.
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    // Told the new state each time F11 changed it (not when SetFullscreen did).
    void SetOnFullscreenKey(std::function<void(bool fullscreen)> listener) {
        onFullscreenKey_ = std::move(listener);
    }
    // The size of the window when it is not fullscreen (now, or when fullscreen ends).
    void SetWindowedSize(int width, int height);
    // Vsync where the driver has it; frames are paced otherwise.
    void SetVsync(bool on);
    // The largest window that fits: 90 % of the usable area of the display the window is
    // on (or of the first display before the window exists).
    glm::ivec2 LargestWindowSize() const;
    // `wanted`, shrunk with its aspect kept so that it fits within `limit`.
    static glm::ivec2 FitWithin(glm::ivec2 wanted, glm::ivec2 limit);
    // True once for each F12 press (a press not taken yet waits for the next call).
    bool TakeScreenshotKey();
    // True when the swap does not wait for the display and the window sleeps instead.
    bool PacesFrames() const { return pacer_.has_value(); }

private:
    SdlWindow() = default;
    void OnEvent(const SDL_Event& event);
    // Size, focus and minimising; the game hears of the last two through AppFocus.
    void OnWindowEvent(const SDL_WindowEvent& event);
    bool CreateWithContext(const RenderOptions& options);
    void SetIcon();
    bool ChangeFullscreen(bool on);
    void StartPacing();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int listenerId_ = -1;
    bool fullscreen_ = false;
    // Without a window manager, fullscreen is a borderless window over the display.
    bool borderlessFullscreen_ = false;
    SDL_Rect windowed_{};
    int screenshotKeys_ = 0;
    std::optional<FramePacer> pacer_;
    std::function<void(bool)> onFullscreenKey_;
    bool shownFirstFrame_ = false;
};

}  // namespace orbrace
