#pragma once

#include <memory>

namespace orbrace {

enum class PlayerType;

// How a racer chooses and plays cards: with a pointer (pressing a card) or with a cursor
// (a highlight moved up and down the hand, then confirmed). The hand asks every frame.
class InputHandler {
public:
    InputHandler() = default;
    virtual ~InputHandler() = default;
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    // The player may play a card by pressing it.
    virtual bool CanClick() const { return false; }
    // The hand shows and moves a highlight for this player.
    virtual bool HasCursor() const { return true; }
    // Non-zero on the frames on which the highlight moves one card; negative towards newer
    // cards (down the hand), positive towards older ones.
    virtual float VerticalInputAxisDown() const { return 0.0f; }
    // The confirm button went down this frame.
    virtual bool ConfirmTriggered() const { return false; }
    // Advances the per-frame state; called once a frame before the values above are read.
    virtual void Update() {}

    // A new handler for the way a racer is driven; none for `None` or an unknown value.
    static std::unique_ptr<InputHandler> Factory(PlayerType playerType);
};

}  // namespace orbrace
