#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "replay/Replay.h"

namespace orbrace {

// Reads replay files (ReplayFormat) of the current or an older readable version. Anything
// else, a damaged, truncated or foreign file, or values no race can have, is refused with
// one line naming the file and what is wrong with it.
class ReplayReader {
public:
    // `name` is the file's name in the message.
    static Result<Replay> Decode(std::string_view bytes, const std::string& name);
    static Result<Replay> Read(const std::filesystem::path& path);
};

}  // namespace orbrace
