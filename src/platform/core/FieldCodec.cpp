#include "platform/core/FieldCodec.h"

namespace orbrace::field_detail {

bool ReadHexColor(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::string byte = text.substr(i + 1, 2);
        if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
            !std::isxdigit(static_cast<unsigned char>(byte[1]))) {
            return false;
        }
        channels[i / 2] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace orbrace::field_detail
