#include "platform/render/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace orbrace {

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// Every write and the close checked: a full disk often shows only when the buffer goes out.
// A picture that failed part way is removed when it is a file (a device such as /dev/full
// stays).
Status WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return Status::Failure(std::strerror(errno));
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return {};
    }
    const Status failed = Status::Failure(std::strerror(written ? errno : writeError));
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
    return failed;
}

}  // namespace

Status PngFile::Write(const std::string& path, int width, int height, int channels,
                      const uint8_t* pixels) {
    // In memory first, as the encoder's own file writes go unchecked.
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(&AppendBytes, &png, width, height, channels, pixels,
                               width * channels) == 0) {
        return Status::Failure("the picture cannot be encoded");
    }
    return WriteAll(path, png);
}

}  // namespace orbrace
