#pragma once

#include <unistd.h>

#include <cstdint>
#include <fstream>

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

inline double Mebibytes(uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace orbrace::test
