#pragma once

#include <string>
#include <vector>

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class RichTextLabel;

// The Online race panel of the main menu: Host (a lobby inside the game, which its player
// joins), Join (the form) and Back, worked with the pointer, the arrows and a gamepad. A
// lobby that could not be opened, or that ended, is told on its status line.
class OnlineScreen final : public Component {
public:
    Ref<Button> hostButton;
    Ref<Button> joinButton;
    Ref<Button> backButton;
    Ref<RichTextLabel> statusText;

    // The stored port a hosted lobby listens on; 0 takes any free one.
    static constexpr const char* PORT_KEY = "Online.Port";

    static void Reflect(TypeBuilder<OnlineScreen>& t);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnHostClick();
    void ShowStatus(const std::string& text);
    int FocusIndex() const { return focusIndex_; }

private:
    std::vector<Button*> Buttons() const;
    void SetFocus(int index);

    MenuNavigation navigation_;
    int focusIndex_ = 0;
};

}  // namespace orbrace
