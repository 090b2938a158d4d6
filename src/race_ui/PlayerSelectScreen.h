#pragma once

#include <string_view>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_types/PlayerType.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class Button;
class CanvasGroup;
class PlayerSelectPanel;
class TrackSelectRow;

// The quick race's player selection: one panel per orb, the track row, a confirm and a quit
// button. The choices are stored under "PlayerInput{number}" when confirmed.
class PlayerSelectScreen final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    static constexpr std::string_view INPUT_KEY = "PlayerInput{0}";
    // The stored choice's key of panel `playerNumber`.
    static std::string InputKey(int playerNumber);

    // By ascending number (ties in scene order).
    std::vector<Ref<PlayerSelectPanel>> panelArray;
    Ref<TrackSelectRow> trackRow;
    Ref<Button> confirmButton;
    Ref<Button> quitButton;
    // Also offer the keyboard and the connected joysticks when cycling: local play for
    // several people on one machine. Off on phones.
    bool offerLocalInputs = DEFAULT_OFFER_LOCAL_INPUTS;

    static void Reflect(TypeBuilder<PlayerSelectScreen>& t);

    void Awake() override;

    CanvasGroup* Group();
    // Human panels first, then computer panels, each in panel order.
    std::vector<Ref<PlayerSelectPanel>> GetPanelWithCPULast() const;
    // More than one panel holds `type`.
    bool TypeIsAlreadyUsed(PlayerType type) const;
    // At least one panel holds `type`.
    bool TypeIsInUse(PlayerType type) const;

    static void Save(int playerNumber, PlayerType type);
    // Missing or 0: Click for player 1, CPUEasy for the others.
    static PlayerType Load(int playerNumber);

#if defined(__ANDROID__)
    static constexpr bool DEFAULT_OFFER_LOCAL_INPUTS = false;
#else
    static constexpr bool DEFAULT_OFFER_LOCAL_INPUTS = true;
#endif

private:
    void OnConfirm();
    void SaveAll();
    void OnQuit();

    Ref<CanvasGroup> group_;
};

}  // namespace orbrace
