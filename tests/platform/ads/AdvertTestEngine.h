#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ads/LocalAdvertisingService.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestEngine.h"

namespace orbrace::test {

// A headless engine whose advertising service runs in the mode that ORBRACE_ADS names
// (empty: normal), with an empty scene and a script for the input devices.
class AdvertTestEngine {
public:
    explicit AdvertTestEngine(const std::string& mode = "") {
        if (mode.empty()) {
            unsetenv(LocalAdvertisingService::MODE_VARIABLE);
        } else {
            setenv(LocalAdvertisingService::MODE_VARIABLE, mode.c_str(), 1);
        }
        engine = std::make_unique<TestEngine>();
        unsetenv(LocalAdvertisingService::MODE_VARIABLE);
        engine->EmptyScene();
        script = &engine->Script();
        service = dynamic_cast<LocalAdvertisingService*>(AdvertisingService::Current());
    }

    void Seconds(double seconds) {
        engine->Frames(static_cast<int>(seconds / TestEngine::FRAME_SECONDS + 0.5));
    }
    // The number of frames stepped so far by the input script (its next frame number).
    long NextFrame() const { return script->PollCount(); }

    std::unique_ptr<TestEngine> engine;
    ScriptedInput* script = nullptr;
    LocalAdvertisingService* service = nullptr;
};

}  // namespace orbrace::test
