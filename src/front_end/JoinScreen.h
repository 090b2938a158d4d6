#pragma once

#include <string>
#include <vector>

#include "front_end/RecentAddresses.h"
#include "front_end/TextEntry.h"
#include "input/MenuNavigation.h"
#include "online/LobbyMessages.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class GameObject;
class RichTextLabel;
class SettingRow;

// The Join form of the Online race panel: the host's address and port, the player's name and
// the lobby's password, typed with the keyboard or picked character by character with a
// gamepad, and the hosts joined last to choose from. Up and Down move through the rows, Enter
// goes to the next row, Join connects and shows its progress; a refusal or a host that does
// not answer is told here, and the form stays as it was. A host joined is remembered.
class JoinScreen final : public Component {
public:
    Ref<Button> joinButton;
    Ref<Button> backButton;
    Ref<RichTextLabel> recentList;
    Ref<RichTextLabel> statusText;

    static void Reflect(TypeBuilder<JoinScreen>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnJoinClick();
    bool Connecting() const { return connecting_; }
    const std::vector<RecentAddresses::Address>& Recent() const { return recent_; }
    TextEntry& Field(const std::string& name);
    // Rows first (Address, Port, Name, Password, Recent as the scene orders them), then Join
    // and Back.
    int FocusIndex() const { return focusIndex_; }
    std::string StatusShown() const;

private:
    GameObject* FocusedObject() const;
    SettingRow* FocusedRow() const;
    void SetFocus(int index);
    // A text row has the focus: the letter keys type.
    static void SetTyping(bool typing);
    void Navigate();
    void WorkFocusedRow(SettingRow& row, int step);
    void ChooseRecent(int step);
    void WatchConnection();
    void ShowStatus(const std::string& text);
    void Refresh();

    std::vector<Ref<SettingRow>> rows_;
    TextEntry address_{TextEntry::Kind::Address, 15};
    TextEntry port_{TextEntry::Kind::Port, 5};
    TextEntry name_{TextEntry::Kind::Name, lobby::MAX_NAME_BYTES};
    TextEntry password_{TextEntry::Kind::Password, lobby::MAX_PASSWORD_BYTES};
    std::vector<RecentAddresses::Address> recent_;
    int recentIndex_ = -1;
    MenuNavigation navigation_;
    int focusIndex_ = 0;
    bool connecting_ = false;
    RecentAddresses::Address joining_;
};

}  // namespace orbrace
