/*
 * Keeps whole-number score entries in the preference store, with a separate 1 under the list's own
 * label to show that it was saved.
 */
#include "scores/ScoreListInt.h"

#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

// Missing keys load as this value.
int ScoreListInt::DefaultValue() const {
    return Asc() ? 999999999 : 0;
}

void ScoreListInt::SaveSingleValue(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
}

int ScoreListInt::LoadSingleValue(const std::string& key) {
    return PlayerPrefs::GetInt(key, DefaultValue());
}

void ScoreListInt::SaveMarker() {
    PlayerPrefs::SetInt(KeyLabel(), 1);
}

bool ScoreListInt::WasSaved() const {
    return PlayerPrefs::GetInt(KeyLabel(), 0) == 1;
}

}  // namespace orbrace
