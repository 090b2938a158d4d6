#pragma once

namespace orbrace {

// The lengths a windowed game's frames are given: the measured time rounded to a grid of
// TICK seconds, the rounding carried on to the next frame so that the game clock keeps up
// with the wall clock. A display's frames then come out equal (60, 72, 90, 120, 144 and
// 240 Hz are whole ticks), and a replay, which keeps every frame's length, stores a whole
// race in a few runs.
class FrameClock {
public:
    static constexpr double TICK = 1.0 / 720.0;

    // The length to give a frame measured `seconds` long.
    double Next(double seconds);

private:
    double carried_ = 0.0;
};

}  // namespace orbrace
