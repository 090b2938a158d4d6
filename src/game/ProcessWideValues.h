#pragma once

namespace orbrace {

// The game's values that outlive a scene live where the game names them: the current mode
// (`GameManager::modeData`) and the current and quick-race tracks (`Tracks`), the scene loader's
// `levelName`, the last marathon result of the score table, the advert handler, the single-instance
// slots and the open preference store. This is the one place that knows them all, so that a test
// (or the game started again in the same process) begins as a new process would. The engine's own
// values (time, focus) start afresh with every engine.
class ProcessWideValues {
public:
    static void Reset();
};

}  // namespace orbrace
