#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

class Button;
class RichTextLabel;

// The quick race's track on the player selection: one of the tracks, or a random one drawn
// when the race starts, cycled with a previous and a next button. Stored under
// "QuickRaceTrack" when confirmed.
class TrackSelectRow final : public Component {
public:
    static constexpr std::string_view TRACK_KEY = "QuickRaceTrack";
    static constexpr const char* RANDOM_NAME = TextKey("Random");

    Ref<RichTextLabel> text;
    Ref<Button> previousButton;
    Ref<Button> nextButton;

    static void Reflect(TypeBuilder<TrackSelectRow>& t);

    void Awake() override;
    void Start() override;

    // 0 to the track count - 1 the tracks in marathon order, then Random.
    int Choice() const { return choice_; }
    bool IsRandom() const;
    // Cycles the choice by `gain` steps (+1 next, -1 previous), round at both ends.
    void IncChoice(int gain);
    // The label's text for the current choice.
    std::string DisplayName() const;
    // The track to race on: the chosen one, or a fresh draw for Random. The draw has its own
    // generator, so the race's seeded random numbers stay as they were.
    std::string_view ResolveTrack();

    void Save() const;
    // The stored choice; missing or unknown: the track of the scene loaded (so a run that set
    // its track itself, as the simulation does, races there).
    static int Load();
    // Before a quick race's scene loads: the stored track becomes the quick-race track,
    // unless --track named one for this run or the stored choice is Random.
    static void ApplyStoredChoice();

private:
    static int ChoiceCount();
    static std::optional<int> Stored();
    static int ChoiceOf(std::string_view trackName);
    void Refresh();

    int choice_ = 0;
    std::mt19937_64 draws_{std::random_device{}()};
};

}  // namespace orbrace
