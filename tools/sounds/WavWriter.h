#pragma once

#include <filesystem>

#include "sounds/Synth.h"

namespace orbrace::tools {

// Writes 16-bit PCM mono at SAMPLE_RATE; false if the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Samples& samples);

}  // namespace orbrace::tools
