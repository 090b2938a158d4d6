#pragma once

#include "input/InputHandler.h"

namespace orbrace {

// A computer racer gives no input: its computer player plays for it.
class CPUInputHandler final : public InputHandler {};

}  // namespace orbrace
