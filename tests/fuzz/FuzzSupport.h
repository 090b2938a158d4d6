#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orbrace::fuzz {

// Stops the run with a message on stderr; libFuzzer then saves the input that did it.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) {
        Fail(what);
    }
}

// The input written to a file of this process, for loaders that read files (they apply their
// nesting and size limits while parsing).
inline std::filesystem::path WriteInput(const uint8_t* data, size_t size, const char* name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("orbrace-fuzz-" + std::to_string(getpid())) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace orbrace::fuzz
