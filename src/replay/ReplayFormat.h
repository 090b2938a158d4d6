#pragma once

#include <cstdint>
#include <string_view>

namespace orbrace {

// The replay file's layout, shared by its writer and reader (README: "Replay files").
//
// An 8-byte magic and a 16-bit format version, then sections in a fixed order, each a
// 4-byte tag, a 32-bit payload length, the payload and a CRC-32 of tag and payload. Numbers
// are little-endian, floats their IEEE-754 bits, so that a file reads the same on any build.
struct ReplayFormat {
    static constexpr std::string_view MAGIC = "ORBRPLAY";
    // 1: no checkpoints. 2: checkpoints of the orbs' positions. 3: the frames' lengths.
    static constexpr uint16_t CURRENT_VERSION = 3;
    static constexpr uint16_t OLDEST_READABLE_VERSION = 1;
    static constexpr uint16_t FIRST_VERSION_WITH_CHECKPOINTS = 2;
    static constexpr uint16_t FIRST_VERSION_WITH_FRAMES = 3;
    // A frame the loop measured longer than this (a minute) is no frame the game ran.
    static constexpr double MAX_FRAME_SECONDS = 60.0;
    static constexpr size_t HEADER_SIZE = MAGIC.size() + 2;
    // Tag, length and checksum around every payload.
    static constexpr size_t SECTION_OVERHEAD = 12;
    // Far above a race's few kB: a length past it is damage, not a long race.
    static constexpr uint32_t MAX_SECTION_SIZE = 16u << 20;

    static constexpr std::string_view RACE_TAG = "RACE";
    static constexpr std::string_view INPUTS_TAG = "INPT";
    static constexpr std::string_view FRAMES_TAG = "FRMS";
    static constexpr std::string_view CHECKPOINTS_TAG = "CHKP";
    static constexpr std::string_view RESULT_TAG = "RSLT";
    static constexpr std::string_view END_TAG = "END.";

    // The section's name in messages.
    static std::string_view SectionName(std::string_view tag);
    // CRC-32 (IEEE, as zip and PNG use it).
    static uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);
};

}  // namespace orbrace
