#pragma once

// Backend-private: the shared libraries the window and its GL driver brought in.

namespace orbrace {

class LoadedLibraries {
public:
    // In the sanitizer build, keeps every library loaded so far to the end of the process
    // (elsewhere nothing). LeakSanitizer looks for pointers to memory in the globals of the
    // libraries still loaded at exit; the GL driver is unloaded when the display closes, and
    // what its globals held would be reported as leaks of the game's, with no library name
    // in the stack to tell them apart.
    static void KeepForLeakCheck();
};

}  // namespace orbrace
