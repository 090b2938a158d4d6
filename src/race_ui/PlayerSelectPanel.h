#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/i18n/Translation.h"
#include "race_types/Element.h"
#include "race_types/PlayerType.h"

namespace orbrace {

class Button;
class Image;
class PlayerSelectScreen;
class RichTextLabel;

// One panel of the player selection: who drives the orb of `element`, cycled with a
// previous and a next button.
class PlayerSelectPanel final : public Component {
public:
    static constexpr int TypeCount = 10;
    // Joystick buttons watched for the press feedback.
    static constexpr int JOYSTICK_BUTTON_COUNT = 20;

    int number = 1;
    Element element{};
    PlayerType type{};
    std::map<Element, glm::vec4> colorPerElement;
    Ref<RichTextLabel> text;
    Ref<Button> previousButton;
    Ref<Button> nextButton;
    Ref<Image> backgroundImage;

    static void Reflect(TypeBuilder<PlayerSelectPanel>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsCPU() const;
    static bool IsCPU(PlayerType type);
    static bool IsJoystick(PlayerType type);
    static bool IsTypeExclusive(PlayerType type);
    // Reachable with the buttons; with `offerLocalInputs` also the keyboard and the
    // connected joysticks.
    static bool IsSelectableType(PlayerType type, bool offerLocalInputs = false);
    static int GetJoystickNumber(PlayerType type);
    static bool InputIsConnected(PlayerType type);
    static std::string GetTypeName(PlayerType type);
    // What the pointer player is called where the keyboard and gamepads are offered too: the
    // mouse, which also takes the keyboard while no panel is set to it.
    static constexpr const char* POINTER_NAME = TextKey("Mouse");
    static constexpr const char* POINTER_AND_KEYBOARD_NAME = TextKey("Mouse +\nKeyboard");
    // The label's text for the current choice.
    std::string DisplayName() const;

    void Save() const;
    void Load();

    // Cycles the choice by `gain` steps (+1 next, -1 previous) to the next one allowed now.
    void IncType(int gain);

private:
    bool CanSelectNow(PlayerType candidate) const;
    void Refresh();
    void RefreshPressedInput();
    bool HasAnyButtonPressed(PlayerType candidate) const;
    glm::vec4 ImageColor() const;
    PlayerSelectScreen* Screen() const;
};

}  // namespace orbrace
