#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glm/glm.hpp>

#include "support/Processes.h"

namespace orbrace::test {

inline std::filesystem::path SourceDir() {
    return ORBRACE_SOURCE_DIR_FOR_TESTS;
}
inline std::filesystem::path BuildDir() {
    return ORBRACE_BUILD_DIR_FOR_TESTS;
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; -1 × -1 when the file is not a PNG.
inline glm::ivec2 PngSize(const std::filesystem::path& file) {
    const std::string bytes = ReadWholeFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return glm::ivec2(-1);
    }
    const auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return static_cast<int>(v);
    };
    return {be32(16), be32(20)};
}

// Single quotes around a path for the shell.
inline std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted.append(path.string()).append("'");
    return quoted;
}

}  // namespace orbrace::test
