#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "input/MenuNavigation.h"
#include "online/LobbyMessages.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class GameObject;
class LobbyClient;
class LobbyPanel;
class RichTextLabel;

// The online lobby, laid out as the player selection: a panel per orb with the joined
// player's name, the computer level the leader set, or open; every player marks ready. The
// leader changes a panel no player holds by clicking it, or with Left and Right on its focus.
// The host's screen tells the port and this machine's addresses, so that friends know what to
// type. A lobby that ends (the host gone, the connection lost) sends the player to the menu
// with the reason.
class LobbyScreen final : public Component {
public:
    Ref<Button> readyButton;
    Ref<RichTextLabel> readyText;
    Ref<Button> leaveButton;
    // The leader's, once every player is ready; shown on a lobby whose host runs races.
    Ref<Button> startButton;
    Ref<RichTextLabel> infoText;
    Ref<RichTextLabel> statusText;

    static void Reflect(TypeBuilder<LobbyScreen>& t);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The leader's change of panel `index` (0 to 3) by `step` through open and the computer
    // levels; nothing for anyone else or a player's panel.
    void StepPanel(int index, int step);
    void ToggleReady();
    void RequestStart();
    // "Race {0}: {1} won in {2} s" for the lobby's last race, or empty.
    static std::string LastRaceShown(const LobbyClient& client);
    const std::vector<Ref<LobbyPanel>>& Panels() const { return panels_; }
    // 0 to 3 the panels, 4 the ready button, 5 start (skipped while hidden), 6 leave.
    int FocusIndex() const { return focusIndex_; }

    // What a panel shows for `panel` as seen by the player on `ownPanel`.
    static std::string NameShown(const lobby::Panel& panel, bool own);
    static std::string StateShown(const lobby::Panel& panel, bool leader);

private:
    GameObject* FocusedObject() const;
    Button* ButtonAt(int index) const;
    bool Focusable(int index) const;
    void ShowStart(const LobbyClient& client, bool everyoneReady);
    void SetFocus(int index);
    void Navigate();
    void Refresh(const LobbyClient& client);
    std::string InfoShown() const;

    std::vector<Ref<LobbyPanel>> panels_;
    std::vector<glm::vec4> colors_;
    MenuNavigation navigation_;
    int focusIndex_ = 0;
};

}  // namespace orbrace
