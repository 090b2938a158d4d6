#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/Replay.h"

namespace orbrace {

class Card;
class GameManager;

// A recorded race fed to the race scene through the frame loop, as its player gave it: every
// frame at its recorded length, the player selection confirmed on the frame it was, and the
// inputs at their physics steps in place of the devices. Frames count from the scene's load.
class ReplayFeed {
public:
    // `replay` must outlive the feed.
    explicit ReplayFeed(const Replay& replay);

    // What the race needs before scene frame `frame` (from 0, the first after the load).
    void BeforeFrame(GameManager& manager, long frame);
    // The length of the next frame: the recorded one, else the race's frame length once the
    // recording is over. Once per frame.
    double NextFrameLength();

    // The hands take the replay's inputs from the scene's first frame on.
    void Start(GameManager& manager);
    // The confirm button, not before the frame it was pressed on; whether it was pressed.
    bool Confirm(GameManager& manager, long frame);
    // The replay's pauses, and the inputs pressed between frames.
    void PlayInputs(GameManager& manager);

    // The player selection's confirm button pressed, once it takes presses (after the screen
    // has faded in), as a player would; whether it was.
    static bool PressConfirm(GameManager& manager);
    // A card pressed as the player would: through its button when it has one.
    static void PressCard(Card& card);

private:
    const Replay& replay_;
    // Inputs the loop plays between frames (simulate's marathon bot pressed them so).
    std::vector<ReplayInput> betweenFrames_;
    size_t nextBetweenFrames_ = 0;
    size_t run_ = 0;
    uint32_t framesInRun_ = 0;
};

}  // namespace orbrace
