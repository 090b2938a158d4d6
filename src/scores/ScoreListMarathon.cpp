#include "scores/ScoreListMarathon.h"

#include <stdexcept>

#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

ScoreListMarathon::ScoreListMarathon() {
    Clear();
}

std::string ScoreListMarathon::KeyLabel() const {
    return "Impl10";
}

std::string ScoreListMarathon::ElementKeyLabel() const {
    return KeyLabel() + "-Element";
}

void ScoreListMarathon::Clear() {
    ScoreListInt::Clear();
    _orbElements.assign(static_cast<size_t>(Size()), Element::None);
}

std::string ScoreListMarathon::GetStringAsValue(int value) const {
    return FormatComposite(CultureInfo::Invariant(), "Level {0}", value);
}

bool ScoreListMarathon::AddScore(int /*newScore*/) {
    throw std::logic_error("Use AddScore");
}

bool ScoreListMarathon::AddScore(int newScore, Element element) {
    newScore = ClampToDefault(newScore);
    Element carriedElement = newScore == DefaultValue() ? Element::None : element;
    int carried = newScore;
    bool changed = false;
    std::vector<int>& levels = MutableValues();
    for (int i = 0; i < Size(); ++i) {
        if (TakesPlaceOf(carried, levels[i])) {
            std::swap(carried, levels[i]);
            std::swap(carriedElement, _orbElements[i]);
            changed = true;
        }
    }
    return changed;
}

void ScoreListMarathon::Save() {
    for (int i = 0; i < Size(); ++i) {
        PlayerPrefs::SetInt(EntryKey(ElementKeyLabel(), i), static_cast<int>(_orbElements[i]));
    }
    ScoreListInt::Save();
}

bool ScoreListMarathon::Load() {
    if (!ScoreListInt::Load()) {
        return false;
    }
    for (int i = 0; i < Size(); ++i) {
        _orbElements[i] = static_cast<Element>(
            PlayerPrefs::GetInt(EntryKey(ElementKeyLabel(), i), DefaultValue()));
    }
    return true;
}

}  // namespace orbrace
