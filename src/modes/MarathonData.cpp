#include "modes/MarathonData.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"
#include "race_types/Tracks.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

void MarathonData::RaiseLevel() {
    level = std::min(level + 1, MAX_LEVEL);
}

void MarathonData::SaveLastScore() const {
    ScoreListMarathonDrawer::lastScore = level;
    ScoreListMarathonDrawer::lastElement = element;
    // Read, insert and write as one: another copy of the game saving at the same moment waits
    // for the lock instead of writing a table that misses this result (or this one missing its).
    PlayerPrefs::Transaction transaction;
    ScoreListMarathon scoreList;
    scoreList.Load();
    scoreList.AddScore(level, element, Tracks::NumberOf(Tracks::current));
    scoreList.Save();
    transaction.Commit();
}

}  // namespace orbrace
