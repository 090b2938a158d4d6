/*
 * Names the sections of a replay file for messages and computes the CRC-32 that guards them, a
 * byte at a time from a table built at compile time.
 */
#include "replay/ReplayFormat.h"

#include <array>

namespace orbrace {

namespace {

// Entry n is what eight single-bit steps, lowest bit first, make of n.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> CRC_TABLE = MakeCrcTable();

}  // namespace

std::string_view ReplayFormat::SectionName(std::string_view tag) {
    if (tag == RACE_TAG) {
        return "race";
    }
    if (tag == INPUTS_TAG) {
        return "inputs";
    }
    if (tag == FRAMES_TAG) {
        return "frames";
    }
    if (tag == CHECKPOINTS_TAG) {
        return "checkpoints";
    }
    if (tag == RESULT_TAG) {
        return "result";
    }
    if (tag == END_TAG) {
        return "end";
    }
    return "unknown";
}

uint32_t ReplayFormat::Crc32(std::string_view bytes, uint32_t crc) {
    // This inversion undoes the one on return, so an earlier result can be carried on: Crc32(b,
    // Crc32(a)) equals the checksum of a followed by b.
    crc = ~crc;
    for (const char byte : bytes) {
        crc = CRC_TABLE[(crc ^ static_cast<uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace orbrace
