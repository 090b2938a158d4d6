/*
 * Gathers the selection's panels in number order and, on confirmation, stores the choices and asks
 * the race to start. Control runs both ways: the screen saves its panels, and the panels ask it
 * which types are taken while they cycle. Those answers come from `panelArray`, which Awake fills,
 * so a panel missing from it would not be counted. Choices are kept in PlayerPrefs under one key
 * per player number, and the static Save and Load are the common way to them.
 */
#include "race_ui/PlayerSelectScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "race_types/PlayerType.h"
#include "race_types/Tracks.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/TrackSelectRow.h"

namespace orbrace {

void PlayerSelectScreen::Reflect(TypeBuilder<PlayerSelectScreen>& t) {
    t.Needs<RaceControl>("the race manager (GameManager)");
    t.Field("trackRow", &PlayerSelectScreen::trackRow)
        .Field("confirmButton", &PlayerSelectScreen::confirmButton)
        .Field("quitButton", &PlayerSelectScreen::quitButton)
        .Field("offerLocalInputs", &PlayerSelectScreen::offerLocalInputs);
}

void PlayerSelectScreen::Awake() {
    panelArray.clear();
    for (PlayerSelectPanel* panel : GetComponentsInChildren<PlayerSelectPanel>(true)) {
        panelArray.emplace_back(panel);
    }
    // The position in this list is also the panel's stop in the keyboard navigation, so the order
    // is visible to players. Panels with equal numbers keep the order in which they were found.
    std::stable_sort(panelArray.begin(), panelArray.end(),
                     [](const Ref<PlayerSelectPanel>& a, const Ref<PlayerSelectPanel>& b) {
                         return a->number < b->number;
                     });
    Ref<PlayerSelectScreen> self(this);
    if (confirmButton) {
        confirmButton->AddListener([self] {
            if (self) {
                self->OnConfirm();
            }
        });
    }
    if (quitButton) {
        quitButton->AddListener([self] {
            if (self) {
                self->OnQuit();
            }
        });
    }
}

CanvasGroup* PlayerSelectScreen::Group() {
    // Looked up on first use instead of in Awake, so the group can be asked for before Awake has
    // run. An empty result is looked up again on the next call.
    if (!group_) {
        group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    }
    return group_.Get();
}

std::vector<Ref<PlayerSelectPanel>> PlayerSelectScreen::GetPanelWithCPULast() const {
    std::vector<Ref<PlayerSelectPanel>> ordered;
    ordered.reserve(panelArray.size());
    // Two passes keep the number order within each half: if panels 1 and 3 are computers and 2 and
    // 4 are not, the result is 2, 4, 1, 3.
    for (const bool cpu : {false, true}) {
        for (const Ref<PlayerSelectPanel>& panel : panelArray) {
            if (panel && panel->IsCPU() == cpu) {
                ordered.push_back(panel);
            }
        }
    }
    return ordered;
}

bool PlayerSelectScreen::TypeIsAlreadyUsed(PlayerType type) const {
    const auto holders =
        std::count_if(panelArray.begin(), panelArray.end(),
                      [type](const Ref<PlayerSelectPanel>& p) { return p && p->type == type; });
    // The asking panel already holds the type and is counted too, so one holder is no conflict and
    // two are. TypeIsInUse differs in that a single holder is enough.
    return holders > 1;
}

bool PlayerSelectScreen::TypeIsInUse(PlayerType type) const {
    return std::any_of(panelArray.begin(), panelArray.end(),
                       [type](const Ref<PlayerSelectPanel>& p) { return p && p->type == type; });
}

std::string PlayerSelectScreen::InputKey(int playerNumber) {
    return FormatComposite(CultureInfo::Invariant(), INPUT_KEY, playerNumber);
}

void PlayerSelectScreen::Save(int playerNumber, PlayerType type) {
    PlayerPrefs::SetInt(InputKey(playerNumber), static_cast<int>(type));
}

PlayerType PlayerSelectScreen::Load(int playerNumber) {
    // Only known types are read (and so saved again): a value beyond them reads as missing.
    const int stored =
        PlayerPrefs::GetIntInRange(InputKey(playerNumber), 0, 0, PlayerSelectPanel::TypeCount - 1,
                                   PlayerPrefs::OutOfRange::UseDefault, "PlayerInput");
    // 0 stands for a missing key, a stored 0 and a value outside 0 to 9 alike. A stored 12 for
    // player 2 therefore loads as CPUEasy, and for player 1 as Click.
    if (stored == 0) {
        return playerNumber == 1 ? PlayerType::Click : PlayerType::CPUEasy;
    }
    return static_cast<PlayerType>(stored);
}

void PlayerSelectScreen::SaveAll() {
    for (const Ref<PlayerSelectPanel>& panel : panelArray) {
        if (panel) {
            panel->Save();
        }
    }
    if (trackRow) {
        trackRow->Save();
    }
}

void PlayerSelectScreen::OnConfirm() {
    // Comes before the test for a race, so the choices are stored even when there is none to
    // start, and before the start calls, so they are in place by then.
    SaveAll();
    if (!race) {
        return;
    }
    const std::string_view track = trackRow ? trackRow->ResolveTrack() : Tracks::current;
    // The lookup results are compared, not the names, so a choice that resolves to the same result
    // as the current track takes the plain start. Only a different result passes the track on.
    if (Tracks::Find(track) == Tracks::Find(Tracks::current)) {
        race->StartQuickRace();
    } else {
        race->StartQuickRaceOn(track);
    }
}

void PlayerSelectScreen::OnQuit() {
    if (race) {
        race->BackToMainMenu(true);
    }
}

}  // namespace orbrace
