#pragma once

#include "input/InputHandler.h"

namespace orbrace {

// A racer who plays from another machine: the race's network side presses its cards, and no
// device here (the host's own mouse included) may choose or play them.
class RemoteInputHandler final : public InputHandler {
public:
    bool HasCursor() const override { return false; }
};

}  // namespace orbrace
