#include "platform/render/sdl/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ORBRACE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBRACE_LEAK_CHECKED 1
#endif
#endif

namespace orbrace {

void LoadedLibraries::KeepForLeakCheck() {
#if defined(ORBRACE_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // Already loaded (no load), and never unloaded from now on; the handle is not
            // needed.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace orbrace
