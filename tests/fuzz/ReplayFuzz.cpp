// The replay reader on any bytes: it either refuses them with one line naming the file, or
// returns a replay that passes its own checks and is written back to the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

using namespace orbrace;
using orbrace::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(Log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<Replay> read = ReplayReader::Decode(bytes, "fuzz.replay");
    if (!read.Ok()) {
        const std::string& message = read.ErrorMessage();
        Check(message.rfind("Cannot read the replay fuzz.replay: ", 0) == 0,
              "the refusal does not name the file: " + message);
        Check(message.find('\n') == std::string::npos, "the refusal is more than one line");
        return 0;
    }
    const Replay& replay = read.Value();
    Check(!replay.racers.empty() && replay.racers.size() <= Replay::MAX_RACERS,
          "a replay of no or too many racers was read");
    for (const ReplayInput& input : replay.inputs) {
        Check(input.card < Replay::MAX_CARDS_IN_HAND, "a card past the hand was read");
    }
    const std::string again = ReplayWriter::Encode(replay, replay.formatVersion);
    const Result<Replay> reread = ReplayReader::Decode(again, "fuzz.replay");
    Check(reread.Ok(), "a replay written back does not read");
    Check(reread.Value() == replay, "a replay written back reads differently");
    return 0;
}
