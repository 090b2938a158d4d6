/*
 * Publishes the marathon's result in the score drawer's static fields, then loads the stored list
 * before adding to it and saving.
 */
#include "race/MarathonData.h"

#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

void MarathonData::SaveLastScore() const {
    ScoreListMarathonDrawer::lastScore = level;
    ScoreListMarathonDrawer::lastElement = element;
    ScoreListMarathon scoreList;
    scoreList.Load();
    scoreList.AddScore(level, element);
    scoreList.Save();
}

}  // namespace orbrace
