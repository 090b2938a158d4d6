/*
 * Keeps one index into the track list, with one extra place at the end for Random, and shows its
 * name on a label. Awake picks the starting index, the buttons cycle it, Save writes it to the
 * preferences and ResolveTrack turns it into a track name. ApplyStoredChoice works from the
 * preferences alone, without a row.
 */
#include "race_ui/TrackSelectRow.h"

#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/Tracks.h"

namespace orbrace {

void TrackSelectRow::Reflect(TypeBuilder<TrackSelectRow>& t) {
    t.Field("text", &TrackSelectRow::text)
        .Field("previousButton", &TrackSelectRow::previousButton)
        .Field("nextButton", &TrackSelectRow::nextButton);
}

int TrackSelectRow::ChoiceCount() {
    return static_cast<int>(Tracks::All().size()) + 1;
}

int TrackSelectRow::ChoiceOf(std::string_view trackName) {
    const int number = Tracks::NumberOf(trackName);
    // Track numbers start at 1 and choices at 0; an unknown name falls back to the first track.
    return number > 0 ? number - 1 : 0;
}

void TrackSelectRow::Awake() {
    // A track named on the command line wins over the stored choice.
    choice_ = Tracks::quickRaceFromCommandLine ? ChoiceOf(Tracks::quickRace) : Load();
    Ref<TrackSelectRow> self(this);
    if (previousButton) {
        previousButton->AddListener([self] {
            if (self) {
                self->IncChoice(-1);
            }
        });
    }
    if (nextButton) {
        nextButton->AddListener([self] {
            if (self) {
                self->IncChoice(1);
            }
        });
    }
}

void TrackSelectRow::Start() {
    Refresh();
}

bool TrackSelectRow::IsRandom() const {
    return choice_ == ChoiceCount() - 1;
}

void TrackSelectRow::IncChoice(int gain) {
    const int count = ChoiceCount();
    // The remainder of a negative number is negative in C++, hence the second step: with 6
    // choices, 0 - 1 gives (-1 + 6) % 6 = 5, which is Random.
    choice_ = ((choice_ + gain) % count + count) % count;
    Refresh();
}

std::string TrackSelectRow::DisplayName() const {
    if (IsRandom()) {
        return Translate(RANDOM_NAME);
    }
    return Translate(Tracks::All()[static_cast<size_t>(choice_)].title);
}

std::string_view TrackSelectRow::ResolveTrack() {
    const auto tracks = Tracks::All();
    if (!IsRandom()) {
        return tracks[static_cast<size_t>(choice_)].name;
    }
    // Each call draws afresh, so two calls may name different tracks.
    const uint64_t drawn = Random::Below(tracks.size(), [this] { return draws_(); });
    return tracks[static_cast<size_t>(drawn)].name;
}

void TrackSelectRow::Refresh() {
    if (text) {
        text->SetText(DisplayName());
    }
}

// Stored as the track's number, with one past the last for Random.
void TrackSelectRow::Save() const {
    PlayerPrefs::SetInt(TRACK_KEY, choice_ + 1);
}

std::optional<int> TrackSelectRow::Stored() {
    // 0 means nothing stored, and an out-of-range number is read as 0. With 5 tracks, 1 to 5 are
    // tracks, 6 is Random and 7 counts as missing.
    const int stored = PlayerPrefs::GetIntInRange(
        TRACK_KEY, 0, 0, ChoiceCount(), PlayerPrefs::OutOfRange::UseDefault, "QuickRaceTrack");
    return stored == 0 ? std::nullopt : std::optional<int>(stored - 1);
}

int TrackSelectRow::Load() {
    return Stored().value_or(ChoiceOf(Tracks::current));
}

void TrackSelectRow::ApplyStoredChoice() {
    const std::optional<int> choice = Stored();
    // In these cases Tracks::quickRace keeps its value; Random has no entry in the track list to
    // look up.
    if (Tracks::quickRaceFromCommandLine || !choice || *choice == ChoiceCount() - 1) {
        return;
    }
    Tracks::quickRace = std::string(Tracks::All()[static_cast<size_t>(*choice)].name);
}

}  // namespace orbrace
