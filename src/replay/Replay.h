#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "race_types/Element.h"
#include "race_types/PlayerType.h"

namespace orbrace {

// One input of a human racer that changed the race, at the physics step it took effect on.
struct ReplayInput {
    enum class Kind : uint8_t {
        Highlight = 1,  // the racer's highlight moved to card `card`
        PlayCard = 2,   // the racer played card `card`
        Pause = 3,
        Resume = 4,
    };
    uint32_t step = 0;
    Kind kind = Kind::Highlight;
    // Player number from 1; 0 for a pause and a resume, which belong to nobody.
    uint8_t racer = 0;
    // Index in the racer's hand, 0 the oldest card.
    uint16_t card = 0;

    bool operator==(const ReplayInput&) const = default;
};

// Where every orb was at one physics step, in orb-number order: not needed to replay the
// race, only to say where a replay stopped matching.
struct ReplayCheckpoint {
    uint32_t step = 0;
    std::vector<glm::vec3> positions;

    bool operator==(const ReplayCheckpoint&) const = default;
};

// `count` frames in a row of the same length (seconds of real time, as the frame loop
// measured them): a windowed race's frames, run-length encoded.
struct ReplayFrameRun {
    uint32_t count = 0;
    double seconds = 0.0;

    bool operator==(const ReplayFrameRun&) const = default;
};

// A recorded race: what it was set up with, the inputs that steered it, and how it ended.
// Everything else (computer racers, deals, physics) follows from the seed.
struct Replay {
    enum class Mode : uint8_t { QuickRace = 0, Marathon = 1 };

    // The highest player number and card index a file may name: a race is given up after
    // 900 s and a card is dealt every 5 s, so a hand never comes near it.
    static constexpr int MAX_RACERS = 4;
    static constexpr int MAX_CARDS_IN_HAND = 256;
    // Physics steps between two checkpoints.
    static constexpr uint32_t CHECKPOINT_INTERVAL = 100;

    std::string gameVersion;
    std::string scene;
    Mode mode = Mode::QuickRace;
    // Marathon only.
    int32_t marathonLevel = 0;
    Element marathonElement = Element::None;
    uint64_t seed = 0;
    // Panel-number order.
    std::vector<PlayerType> racers;
    // The race's logic runs partly once a frame, so a race repeats only with the frame length
    // it was recorded with (seconds of game time)...
    double frameSeconds = 1.0 / 60.0;
    // ...and with the player selection confirmed on the same frame of the scene (from 0).
    uint32_t confirmFrame = 0;
    // Every frame's length from the scene's load on, where they varied (a windowed race);
    // empty: every frame was `frameSeconds` long.
    std::vector<ReplayFrameRun> frames;
    std::vector<ReplayInput> inputs;
    // The racers' inputs were pressed between frames (simulate's bot on a marathon's orb),
    // not played by the hands within a frame (a player, or a quick race's bot).
    bool pressedBetweenFrames = false;
    std::vector<ReplayCheckpoint> checkpoints;
    // 0: no orb reached the goal.
    uint8_t winner = 0;
    double raceSeconds = 0.0;
    uint32_t lastStep = 0;
    // The format version the file was read from (the writer always writes the current one).
    uint16_t formatVersion = 0;

    bool operator==(const Replay&) const = default;

    // Appends one frame of `seconds` to the runs.
    static void AddFrame(std::vector<ReplayFrameRun>& frames, double seconds) {
        if (!frames.empty() && frames.back().seconds == seconds &&
            frames.back().count < UINT32_MAX) {
            ++frames.back().count;
        } else {
            frames.push_back({1, seconds});
        }
    }
    // The length of frame `frame` (from 0) of the runs; `frameSeconds` past the last one.
    double FrameLength(uint64_t frame) const {
        for (const ReplayFrameRun& run : frames) {
            if (frame < run.count) {
                return run.seconds;
            }
            frame -= run.count;
        }
        return frameSeconds;
    }
    uint64_t FrameCount() const {
        uint64_t count = 0;
        for (const ReplayFrameRun& run : frames) {
            count += run.count;
        }
        return count;
    }
};

}  // namespace orbrace
