#pragma once

#include "input/InputHandler.h"

namespace orbrace {

// Touch or mouse: cards are pressed directly; there is no highlight.
class ClickInputHandler final : public InputHandler {
public:
    bool CanClick() const override { return true; }
    bool HasCursor() const override { return false; }
};

}  // namespace orbrace
