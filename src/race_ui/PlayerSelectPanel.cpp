/*
 * Lets a player choose who drives one numbered slot and shows that choice as a label. Awake loads
 * the stored type and connects the two arrow buttons to IncType, which walks through the
 * PlayerType values until CanSelectNow accepts one. That test asks the parent screen which inputs
 * are on offer and which types other panels hold. Cycling changes only `type`; it is stored when
 * Save is called, which the screen does on confirmation. The label is rebuilt on each Update,
 * since it also depends on the other panels and on connected joysticks.
 */
#include "race_ui/PlayerSelectPanel.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/Element.h"
#include "race_types/PlayerType.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"

namespace orbrace {

void PlayerSelectPanel::Reflect(TypeBuilder<PlayerSelectPanel>& t) {
    t.Field("number", &PlayerSelectPanel::number)
        .Field("element", &PlayerSelectPanel::element)
        .Field("colorPerElement", &PlayerSelectPanel::colorPerElement)
        .Field("text", &PlayerSelectPanel::text)
        .Field("previousButton", &PlayerSelectPanel::previousButton)
        .Field("nextButton", &PlayerSelectPanel::nextButton)
        .Field("backgroundImage", &PlayerSelectPanel::backgroundImage);
}

void PlayerSelectPanel::Awake() {
    Load();
    if (backgroundImage) {
        backgroundImage->SetColor(ImageColor());
    }
    Ref<PlayerSelectPanel> self(this);
    if (previousButton) {
        previousButton->AddListener([self] {
            if (self) {
                self->IncType(-1);
            }
        });
    }
    if (nextButton) {
        nextButton->AddListener([self] {
            if (self) {
                self->IncType(1);
            }
        });
    }
}

void PlayerSelectPanel::Start() {
    Refresh();
}

void PlayerSelectPanel::Update() {
    Refresh();
    RefreshPressedInput();
}

bool PlayerSelectPanel::IsCPU() const {
    return IsCPU(type);
}

bool PlayerSelectPanel::IsCPU(PlayerType candidate) {
    return candidate == PlayerType::CPUEasy || candidate == PlayerType::CPUNormal ||
           candidate == PlayerType::CPUHard;
}

bool PlayerSelectPanel::IsJoystick(PlayerType candidate) {
    return candidate == PlayerType::Joystick1 || candidate == PlayerType::Joystick2 ||
           candidate == PlayerType::Joystick3 || candidate == PlayerType::Joystick4;
}

bool PlayerSelectPanel::IsTypeExclusive(PlayerType candidate) {
    // The computer types are left out, so several panels can hold the same one. IncType counts on
    // that to find a free type.
    return candidate == PlayerType::Click || candidate == PlayerType::Keyboard ||
           IsJoystick(candidate);
}

bool PlayerSelectPanel::IsSelectableType(PlayerType candidate, bool offerLocalInputs) {
    // These types skip the local input test. A value that is neither one of them, the keyboard nor
    // a joystick is refused in both modes, so cycling passes over it.
    if (candidate == PlayerType::Click || IsCPU(candidate)) {
        return true;
    }
    if (!offerLocalInputs) {
        return false;
    }
    return candidate == PlayerType::Keyboard ||
           (IsJoystick(candidate) && InputIsConnected(candidate));
}

int PlayerSelectPanel::GetJoystickNumber(PlayerType candidate) {
    // Depends on the joystick types having consecutive values: 3 gives number 1 and 6 gives number
    // 4. The result means something for joystick types only, so callers check IsJoystick first.
    return static_cast<int>(candidate) - 2;
}

bool PlayerSelectPanel::InputIsConnected(PlayerType candidate) {
    const int joystick = GetJoystickNumber(candidate);
    // Joystick numbers start at 1 and the list at 0, so joystick 2 is looked up in names[1]. The
    // size is tested before the entry is read.
    const std::vector<std::string> names = Input::GetJoystickNames();
    // A joystick unplugged below a connected one keeps its place in the list with no name.
    return joystick >= 1 && static_cast<int>(names.size()) >= joystick &&
           !names[static_cast<size_t>(joystick - 1)].empty();
}

std::string PlayerSelectPanel::GetTypeName(PlayerType candidate) {
    switch (candidate) {
        case PlayerType::Click:
            return Translate("Human");
        case PlayerType::Keyboard:
            return Translate("Keyboard");
        case PlayerType::Joystick1:
        case PlayerType::Joystick2:
        case PlayerType::Joystick3:
        case PlayerType::Joystick4:
            return FormatComposite(CultureInfo::Invariant(), Translate("Joystick{0}"),
                                   GetJoystickNumber(candidate));
        case PlayerType::CPUEasy:
            return Translate("CPU\nEasy");
        case PlayerType::CPUNormal:
            return Translate("CPU\nNormal");
        case PlayerType::CPUHard:
            return Translate("CPU\nHard");
        default:
            return Translate("None");
    }
}

PlayerSelectScreen* PlayerSelectPanel::Screen() const {
    // The screen gathers its panels from its children.
    return GetComponentInParent<PlayerSelectScreen>(true);
}

void PlayerSelectPanel::Save() const {
    PlayerSelectScreen::Save(number, type);
}

void PlayerSelectPanel::Load() {
    type = PlayerSelectScreen::Load(number);
}

// Expects `type` to be set to `candidate` already, as IncType does. Asked about a type this panel
// does not hold, the screen would count a single other holder as no conflict. Without a screen the
// default offer applies and exclusive types are not checked.
bool PlayerSelectPanel::CanSelectNow(PlayerType candidate) const {
    const PlayerSelectScreen* screen = Screen();
    const bool offerLocalInputs = screen != nullptr
                                      ? screen->offerLocalInputs
                                      : PlayerSelectScreen::DEFAULT_OFFER_LOCAL_INPUTS;
    if (!IsSelectableType(candidate, offerLocalInputs)) {
        return false;
    }
    // This panel already holds `candidate`, so it is used only if another panel holds it too.
    return !IsTypeExclusive(candidate) || screen == nullptr ||
           !screen->TypeIsAlreadyUsed(candidate);
}

void PlayerSelectPanel::IncType(int gain) {
    // Always ends: the computer types are always selectable.
    do {
        // Adding TypeCount keeps the remainder from going negative: from 0 a gain of -1 gives (0 -
        // 1 + 10) % 10 = 9, and from 9 a gain of 1 gives 20 % 10 = 0. Steps of 1 or -1 reach all
        // ten values, which the promise above rests on; a gain of 5 would alternate between two.
        type = static_cast<PlayerType>((static_cast<int>(type) + gain + TypeCount) % TypeCount);
    } while (!CanSelectNow(type));
    Refresh();
}

void PlayerSelectPanel::Refresh() {
    if (!text) {
        return;
    }
    std::string name = DisplayName();
    // Load does not check for a connection, and a joystick can be unplugged after it was chosen.
    // The choice is kept in both cases and only marked, until someone cycles away from it.
    if (IsJoystick(type) && !InputIsConnected(type)) {
        name.append("\n").append(Translate("(off)"));
    }
    text->SetText(name);
}

std::string PlayerSelectPanel::DisplayName() const {
    const PlayerSelectScreen* screen = Screen();
    // The name depends on the other panels too: when one of them takes or leaves the keyboard,
    // this label changes with the next Refresh.
    if (type == PlayerType::Click && screen != nullptr && screen->offerLocalInputs) {
        return Translate(screen->TypeIsInUse(PlayerType::Keyboard) ? POINTER_NAME
                                                                   : POINTER_AND_KEYBOARD_NAME);
    }
    return GetTypeName(type);
}

bool PlayerSelectPanel::HasAnyButtonPressed(PlayerType candidate) const {
    const int joystick = GetJoystickNumber(candidate);
    // Buttons count from 0 while joysticks count from 1, so the first key asked for is "joystick 1
    // button 0" and the last for that joystick is "joystick 1 button 19".
    for (int button = 0; button < JOYSTICK_BUTTON_COUNT; ++button) {
        if (Input::GetKey(fmt::format("joystick {} button {}", joystick, button))) {
            return true;
        }
    }
    return false;
}

void PlayerSelectPanel::RefreshPressedInput() {
    if (!IsJoystick(type) || !backgroundImage || !HasAnyButtonPressed(type)) {
        return;
    }
    Image& image = *backgroundImage;
    // This point is reached on each Update while a button is held, so the earlier tweens are
    // stopped before new ones compete for the same colour. The sequence ends on ImageColor() and
    // not on the colour found at its start, since a restart halfway would otherwise leave the
    // panel partly grey.
    image.KillTweens();
    Tweens::NewSequence()
        .Append(image.TweenColor(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 0.1f))
        .Append(image.TweenColor(ImageColor(), 0.2f))
        .SetLink(image)
        .SetUnscaled();
}

glm::vec4 PlayerSelectPanel::ImageColor() const {
    const auto found = colorPerElement.find(element);
    // An element without an entry gets white.
    return found != colorPerElement.end() ? found->second : glm::vec4(1.0f);
}

}  // namespace orbrace
