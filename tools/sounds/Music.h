#pragma once

#include "sounds/Synth.h"

namespace orbrace::tools {

// Looping music: every note and echo that rings past the end wraps to the start, so the
// last sample leads seamlessly into the first.
Samples MenuMusic();
Samples RaceMusic();

}  // namespace orbrace::tools
