#include "scores/ScoreListMarathon.h"

#include <stdexcept>

#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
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
    orbElements_.assign(static_cast<size_t>(Size()), Element::None);
}

std::string ScoreListMarathon::GetStringAsValue(int value) const {
    return FormatComposite(CultureInfo::Invariant(), Translate("Level {0}"), value);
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
            std::swap(carriedElement, orbElements_[i]);
            changed = true;
        }
    }
    return changed;
}

void ScoreListMarathon::Save() {
    // The elements join the levels' transaction, so the 21 keys change together.
    PlayerPrefs::Transaction transaction;
    for (int i = 0; i < Size(); ++i) {
        PlayerPrefs::SetInt(EntryKey(ElementKeyLabel(), i), static_cast<int>(orbElements_[i]));
    }
    ScoreListInt::Save();
    transaction.Commit();
}

bool ScoreListMarathon::Load() {
    if (!ScoreListInt::Load()) {
        return false;
    }
    for (int i = 0; i < Size(); ++i) {
        orbElements_[i] = static_cast<Element>(
            PlayerPrefs::GetInt(EntryKey(ElementKeyLabel(), i), DefaultValue()));
    }
    if (const int reset = ResetEntriesOutOfRange(); reset > 0) {
        Log::Warning(
            "The stored marathon scores hold {} of {} entries out of range (levels 0 to {}, "
            "elements 0 to 4); they are shown empty",
            reset, Size(), MAX_LEVEL);
    }
    return true;
}

int ScoreListMarathon::ResetEntriesOutOfRange() {
    std::vector<int>& levels = MutableValues();
    int reset = 0;
    for (int i = 0; i < Size(); ++i) {
        const auto element = static_cast<int>(orbElements_[i]);
        const bool levelOk = levels[i] >= 0 && levels[i] <= MAX_LEVEL;
        const bool elementOk =
            element >= static_cast<int>(Element::None) && element <= static_cast<int>(Element::Air);
        if (!levelOk || !elementOk) {
            levels[i] = DefaultValue();
            orbElements_[i] = Element::None;
            ++reset;
        }
    }
    return reset;
}

}  // namespace orbrace
