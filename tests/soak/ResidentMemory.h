#pragma once

#include <unistd.h>

#include <cstdint>
#include <fstream>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (g++ ships the library but not clang's header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace orbrace::test {

// This process's resident set in bytes, from /proc (0 where it cannot be read).
inline uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    uint64_t resident = 0;
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// What the game itself holds. Under AddressSanitizer the resident set is mostly the
// sanitizer's own: freed blocks waiting in its quarantine and a record of every allocating
// call stack, which grows as new paths run and is never given back. There the live heap
// says whether the game keeps more; elsewhere the resident set does.
struct HeldMemory {
#if defined(__SANITIZE_ADDRESS__)
    static constexpr const char* NAME = "live heap";
    static uint64_t Bytes() {
        return __sanitizer_get_current_allocated_bytes();
    }
#else
    static constexpr const char* NAME = "resident memory";
    static uint64_t Bytes() {
        return ResidentBytes();
    }
#endif
};

inline double Mebibytes(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace orbrace::test
