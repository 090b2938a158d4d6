/*
 * Keeps an element and a track number beside each level of a best-results table, in two vectors
 * that run parallel to the base list's levels. Whatever moves a level has to move the other two at
 * the same index: AddScore does so through the swap callback of Insert, KeepOrdered by sorting
 * whole entries. Load fills all three from the store, then checks the stored values and mends the
 * entries in memory; the store itself changes only on Save.
 */
#include "scores/ScoreListMarathon.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race_types/Tracks.h"

namespace orbrace {

// The base makes its levels on first use, but the two vectors here have no such fallback, and
// AddScore, Save and Load index them unchecked. Clear gives them their size.
ScoreListMarathon::ScoreListMarathon() {
    Clear();
}

// Every stored key starts with this label, so changing it would cut the game off from tables
// already saved.
std::string ScoreListMarathon::KeyLabel() const {
    return "Impl10";
}

std::string ScoreListMarathon::ElementKeyLabel() const {
    return KeyLabel() + "-Element";
}

std::string ScoreListMarathon::TrackKeyLabel() const {
    return KeyLabel() + "-Track";
}

void ScoreListMarathon::Clear() {
    ScoreListInt::Clear();
    orbElements_.assign(static_cast<size_t>(Size()), Element::None);
    trackNumbers_.assign(static_cast<size_t>(Size()), 0);
}

// The pattern is translated before the number goes in, so one translation entry serves all levels.
std::string ScoreListMarathon::GetStringAsValue(int value) const {
    return FormatComposite(CultureInfo::Invariant(), Translate("Level {0}"), value);
}

bool ScoreListMarathon::AddScore(int newScore, Element element, int trackNumber) {
    // A level that enters no list (clamped to the empty entry) carries no element or track.
    const bool entersNoList = ClampToDefault(newScore) == DefaultValue();
    Element carriedElement = entersNoList ? Element::None : element;
    // A number that belongs to no track is kept as 0, the same rule Load applies.
    int carriedTrack = entersNoList || !Tracks::ByNumber(trackNumber) ? 0 : trackNumber;
    // Runs once per swap. With levels 12, 9 and then empty entries, a new 10 takes the place of 9
    // at index 1, and 9 moves to index 2; the carried element and track change places at the same
    // two indices.
    return Insert(newScore, [&](int index) {
        std::swap(carriedElement, orbElements_[index]);
        std::swap(carriedTrack, trackNumbers_[index]);
    });
}

void ScoreListMarathon::Save() {
    // The elements join the levels' transaction, so the 21 keys change together.
    PlayerPrefs::Transaction transaction;
    for (int i = 0; i < Size(); ++i) {
        PlayerPrefs::SetInt(EntryKey(ElementKeyLabel(), i), static_cast<int>(orbElements_[i]));
        PlayerPrefs::SetInt(EntryKey(TrackKeyLabel(), i), trackNumbers_[i]);
    }
    // Writes the levels and the marker inside the transaction opened above.
    ScoreListInt::Save();
    transaction.Commit();
}

bool ScoreListMarathon::Load() {
    if (!ScoreListInt::Load()) {
        return false;
    }
    for (int i = 0; i < Size(); ++i) {
        // The cast takes any stored number; one outside the enum is reset to None by
        // RepairDamagedEntries below.
        orbElements_[i] = static_cast<Element>(
            PlayerPrefs::GetInt(EntryKey(ElementKeyLabel(), i), DefaultValue()));
        // A number no track has (a later game's track, or a damaged key) shows no track.
        const int track = PlayerPrefs::GetInt(EntryKey(TrackKeyLabel(), i), 0);
        trackNumbers_[i] = Tracks::ByNumber(track) ? track : 0;
    }
    // Only after all three vectors are filled, because the repair may reorder them together.
    if (const int repaired = RepairDamagedEntries(); repaired > 0) {
        PlayerPrefs::WarnOnce(
            KeyLabel(),
            fmt::format("The stored marathon scores hold {} of {} entries that no save writes "
                        "(levels 0 to {}, elements 0 to 4, whole numbers); a bad level empties "
                        "its entry, a bad element alone is shown without an orb",
                        repaired, Size(), MAX_LEVEL));
    }
    return true;
}

namespace {

using StoredInt = PreferenceStore::StoredInt;

// A missing key passes, so a gap in the store is not counted as damage. A value of another type
// fails, and both bounds are inclusive.
bool Holds(const StoredInt& stored, int minimum, int maximum) {
    return stored.state == StoredInt::State::Missing ||
           (stored.state == StoredInt::State::Int && stored.value >= minimum &&
            stored.value <= maximum);
}

}  // namespace

// Asks the store again instead of judging the loaded numbers, since only the stored state tells a
// value of the wrong type. An entry with both level and element bad counts once.
int ScoreListMarathon::RepairDamagedEntries() {
    std::vector<int>& levels = MutableValues();
    int repaired = 0;
    for (int i = 0; i < Size(); ++i) {
        const bool levelOk = Holds(PlayerPrefs::ReadInt(EntryKey(KeyLabel(), i)), 0, MAX_LEVEL);
        const bool elementOk =
            Holds(PlayerPrefs::ReadInt(EntryKey(ElementKeyLabel(), i)),
                  static_cast<int>(Element::None), static_cast<int>(Element::Air));
        if (!levelOk) {
            levels[i] = DefaultValue();
        }
        if (!levelOk || !elementOk) {
            orbElements_[i] = Element::None;
            // A bad element alone costs the entry its orb but not its track; a bad level empties
            // all three.
            trackNumbers_[i] = levelOk ? trackNumbers_[i] : 0;
            ++repaired;
        }
    }
    // Sorting waits until the loop is done, because index i names both the stored key and the list
    // entry only while the loaded order stands.
    if (repaired > 0) {
        KeepOrdered();
    }
    return repaired;
}

// Emptied entries sink below the others, which keep their order (equal levels too), so the
// next AddScore finds the list as a save leaves it.
void ScoreListMarathon::KeepOrdered() {
    std::vector<int>& levels = MutableValues();
    struct Entry {
        int level;
        Element element;
        int track;
    };
    // Level, element and track travel as one record, so the sort cannot separate them. Levels 12,
    // 0 (emptied), 8 become 12, 8, 0.
    std::vector<Entry> entries;
    for (int i = 0; i < Size(); ++i) {
        entries.push_back({levels[i], orbElements_[i], trackNumbers_[i]});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.level > b.level; });
    for (int i = 0; i < Size(); ++i) {
        levels[i] = entries[i].level;
        orbElements_[i] = entries[i].element;
        trackNumbers_[i] = entries[i].track;
    }
}

}  // namespace orbrace
