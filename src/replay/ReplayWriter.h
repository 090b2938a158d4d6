#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Result.h"
#include "replay/Replay.h"
#include "replay/ReplayFormat.h"

namespace orbrace {

// Turns a Replay into the bytes of a replay file (ReplayFormat) and stores them.
class ReplayWriter {
public:
    // An older `version` leaves out what that version did not have.
    static std::string Encode(const Replay& replay,
                              uint16_t version = ReplayFormat::CURRENT_VERSION);
    // Through a temporary file beside `path`, so that a crash never leaves half a replay.
    static Status Write(const Replay& replay, const std::filesystem::path& path);
};

}  // namespace orbrace
