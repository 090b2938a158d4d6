#pragma once

// Backend-private: what the window needs from X11 that SDL does not offer.

#include <SDL.h>

namespace orbrace {

// The X server behind an SDL window. Every call is a no-op (or the portable answer) when the
// window is not on X11 or the build has no X11.
class X11Display {
public:
    // SDL's desktop fullscreen asks the window manager for it; with no window manager on the
    // server (a bare X server, a kiosk) nothing happens while SDL believes it did.
    static bool DesktopFullscreenWorks(SDL_Window* window);
    // Replaces Xlib's default handler of a lost connection, which exits the process with
    // nothing in the log: ours logs, shuts the engine down and then ends the process (Xlib
    // does not allow the handler to return to the game). Called once the window is open.
    static void WatchConnection(SDL_Window* window);
};

}  // namespace orbrace
