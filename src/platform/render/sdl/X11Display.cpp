#include "platform/render/sdl/X11Display.h"

#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

// Last: Xlib's macros (Status, None, Bool) would clash with names in our headers.
#include <SDL_syswm.h>

#if defined(ORBRACE_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define ORBRACE_USE_X11 1
#endif

namespace orbrace {

#if defined(ORBRACE_USE_X11)

namespace {

Display* X11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

// The window named by _NET_SUPPORTING_WM_CHECK on `owner`, or None.
Window SupportingWmWindow(Display* display, Window owner, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// The process has one X connection (SDL's), so one flag is enough.
bool connectionLost = false;

[[noreturn]] void EndProcess(int code) {
    // Static destructors and atexit handlers of the GL driver would talk to the dead
    // server again; nothing of ours is left to save once the engine has shut down.
    std::_Exit(code);
}

int OnConnectionLost(Display* display) {
    if (connectionLost) {
        // The shutdown below touched the server again.
        EndProcess(1);
    }
    connectionLost = true;
    const char* name = DisplayString(display);
    Log::Error("The connection to the display {} was lost; the game ends",
               name != nullptr ? name : "");
    if (Engine::HasCurrent()) {
        // Scene objects get their OnDestroy, as on a normal quit; the window and its GL
        // context cannot be closed any more and are left to the process's end.
        Engine::Current().Shutdown();
    }
    Log::Error("Shut down after losing the display");
    EndProcess(1);
}

}  // namespace

bool X11Display::DesktopFullscreenWorks(SDL_Window* window) {
    Display* display = X11DisplayOf(window);
    if (display == nullptr) {
        return true;
    }
    // A running EWMH window manager names its check window on the root window and on the
    // check window itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    const Window wm = SupportingWmWindow(display, DefaultRootWindow(display), check);
    if (wm == None) {
        return false;
    }
    // A window manager that has quit may leave its property naming a window that is gone:
    // the X error that asking it raises is expected, not fatal.
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreXError);
    const bool alive = SupportingWmWindow(display, wm, check) == wm;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}

void X11Display::WatchConnection(SDL_Window* window) {
    if (X11DisplayOf(window) != nullptr) {
        XSetIOErrorHandler(OnConnectionLost);
    }
}

#else

bool X11Display::DesktopFullscreenWorks(SDL_Window* /*window*/) {
    return true;
}

void X11Display::WatchConnection(SDL_Window* /*window*/) {}

#endif

}  // namespace orbrace
