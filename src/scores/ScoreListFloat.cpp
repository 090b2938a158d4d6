/*
 * Stores score entries as floats in the preference store; a list counts as saved once its own
 * label key holds the integer 1.
 */
#include "scores/ScoreListFloat.h"

#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

float ScoreListFloat::DefaultValue() const {
    return Asc() ? 1000000000.0f : 0.0f;
}

void ScoreListFloat::SaveSingleValue(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

// A key that was never stored reads as the empty entry.
float ScoreListFloat::LoadSingleValue(const std::string& key) {
    return PlayerPrefs::GetFloat(key, DefaultValue());
}

// The marker is an integer whatever the entries are.
void ScoreListFloat::SaveMarker() {
    PlayerPrefs::SetInt(KeyLabel(), 1);
}

bool ScoreListFloat::WasSaved() const {
    return PlayerPrefs::GetInt(KeyLabel(), 0) == 1;
}

}  // namespace orbrace
