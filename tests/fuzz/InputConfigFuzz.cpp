// input.json: any file loads or is refused with a message naming the file; what loads can be
// looked up by its own names.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/input/InputConfig.h"
#include "platform/log/Log.h"

using namespace orbrace;
using orbrace::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Messages below Error are dropped, so they are not written for input after input.
    Log::SetLevel(Log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file is stored under FILE_NAME because the check on a refusal looks for that name in the
    // message.
    const auto file = fuzz::WriteInput(data, size, InputConfig::FILE_NAME);
    const auto config = InputConfig::LoadFile(file);
    if (!config) {
        Check(config.ErrorMessage().find(InputConfig::FILE_NAME) != std::string::npos,
              "an error that does not name the file: " + config.ErrorMessage());
        return 0;
    }
    for (const AxisBinding& axis : config.Value().Axes()) {
        // Asks for some entry of that name, not this very one, so a file that repeats a name
        // passes.
        Check(config.Value().FindAxis(axis.name) != nullptr, "an axis not found by its name");
        // NaN is the one float value that differs from itself, so each comparison fails just for
        // NaN.
        Check(axis.sensitivity == axis.sensitivity && axis.gravity == axis.gravity &&
                  axis.deadZone == axis.deadZone,
              "a NaN in an axis");
    }
    for (const ButtonBinding& button : config.Value().Buttons()) {
        Check(config.Value().FindButton(button.name) != nullptr, "a button not found by its name");
    }
    return 0;
}
