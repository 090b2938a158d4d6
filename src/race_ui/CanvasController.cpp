/*
 * Awake gathers the interface's parts from the object's children and puts them in their pre-race
 * state: hands, player selection, HUD and pause button off, alert on. OnGameStart swaps that state
 * for the race's, and Update polls the card count of hand slot 1 while the alert is enabled. The
 * fade and dilate helpers at the end carry these switches; by default, hiding deactivates an
 * object only once its animation has ended.
 */
#include "race_ui/CanvasController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cards/CardZone.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/Element.h"
#include "race_ui/Alert.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerSelectScreen.h"
#include "track/Orb.h"
#include "util/Fader.h"
#include "util/PlatformDependentComponent.h"

namespace orbrace {

const CultureInfo& CanvasController::US_INFO() {
    // Built on the first call and shared from then on, so HUD can use it without depending on the
    // order in which the files' statics are set up.
    static const CultureInfo culture("en-US");
    return culture;
}

void CanvasController::Reflect(TypeBuilder<CanvasController>& t) {
    t.Needs<RaceControl>("the race manager (GameManager)");
    t.Field("textAnimationHandler", &CanvasController::textAnimationHandler)
        .Field("pauseButtonParent", &CanvasController::pauseButtonParent)
        .Field("startText", &CanvasController::startText)
        .Field("victoryText", &CanvasController::victoryText)
        .Field("textColorPerElement", &CanvasController::textColorPerElement);
}

void CanvasController::Awake() {
    Initialize();
}

void CanvasController::Initialize() {
    DestroyWrongPlatformComponents();
    InitializeCardZone();
    InitializePauseButton();
    fader = Ref<Fader>(GetComponentInChildren<Fader>(true));
    playerSelectScreen = Ref<PlayerSelectScreen>(GetComponentInChildren<PlayerSelectScreen>(true));
    if (playerSelectScreen) {
        playerSelectScreen->GetGameObject().SetActive(false);
    }
    hud = Ref<HUD>(GetComponentInChildren<HUD>(true));
    if (hud) {
        hud->GetGameObject().SetActive(false);
    }
    alert = Ref<Alert>(GetComponentInChildren<Alert>(true));
    if (alert) {
        alert->GetGameObject().SetActive(true);
    }
}

void CanvasController::DestroyWrongPlatformComponents() {
    for (PlatformDependentComponent* component :
         GetComponentsInChildren<PlatformDependentComponent>(true)) {
        component->Execute();
    }
}

void CanvasController::InitializeCardZone() {
    for (CardZone* zone : GetComponentsInChildren<CardZone>(true)) {
        // The player number is the array index: with five slots, -1 or 5 would reach outside the
        // array. If two zones carry the same number, both are deactivated and the later one takes
        // the slot.
        if (zone->player < 0 || zone->player >= static_cast<int>(cardZoneArray.size())) {
            Log::Error("CardZone \"{}\" has player {}, outside 0 to {}; it is not used.",
                       zone->GetGameObject().Name(), zone->player, cardZoneArray.size() - 1);
            continue;
        }
        cardZoneArray[static_cast<size_t>(zone->player)] = Ref<CardZone>(zone);
        zone->GetGameObject().SetActive(false);
    }
}

void CanvasController::InitializePauseButton() {
    if (!pauseButtonParent) {
        return;
    }
    if (Button* button = pauseButtonParent->GetComponentInChildren<Button>(true)) {
        // The listener holds a Ref and tests it at the click, in case this component is gone by
        // then. race is also read only then, so it may be handed over after Awake.
        button->AddListener([self = Ref<CanvasController>(this)] {
            if (self && self->race) {
                self->race->TogglePause();
            }
        });
    }
    pauseButtonParent->SetActive(false);
}

void CanvasController::Update() {
    if (alert && alert->Enabled()) {
        RefreshCardAlert();
    }
}

// Goes by slot order and reserves nothing: until the returned hand becomes active, a second call
// returns the same one.
CardZone* CanvasController::NextAvailableCardZone() const {
    for (const Ref<CardZone>& zone : cardZoneArray) {
        if (zone && !zone->Active()) {
            return zone.Get();
        }
    }
    return nullptr;
}

::orbrace::Canvas* CanvasController::Canvas() {
    if (!canvas_) {
        canvas_ = Ref<::orbrace::Canvas>(GetComponent<::orbrace::Canvas>());
    }
    return canvas_.Get();
}

// The orbs must have taken their hands by now: EnableActiveCardZones runs once, here, and shows
// only the hands active at that moment.
void CanvasController::OnGameStart() {
    if (playerSelectScreen && playerSelectScreen->GetGameObject().ActiveInHierarchy()) {
        if (CanvasGroup* group = playerSelectScreen->Group()) {
            HideWithFadeAnimation(*group);
        }
    }
    if (startText && startText->GetGameObject().ActiveInHierarchy()) {
        HideWithDilateAnimation(*startText);
    }
    if (hud) {
        if (CanvasGroup* group = hud->Group()) {
            ShowWithFadeAnimation(*group);
        } else {
            hud->GetGameObject().SetActive(true);
        }
    }
    if (pauseButtonParent) {
        pauseButtonParent->SetActive(true);
    }
    EnableActiveCardZones();
    const bool multiplayer = race && race->IsMultiplayer();
    if (alert) {
        // Disabling the alert also stops the hand-full check, which Update runs only while the
        // alert is enabled.
        alert->SetEnabled(!multiplayer);
    }
    if (multiplayer && pauseButtonParent) {
        Destroy(pauseButtonParent.Get());
    }
}

void CanvasController::EnableActiveCardZones() {
    for (const Ref<CardZone>& zone : cardZoneArray) {
        if (zone && zone->Active()) {
            zone->GetGameObject().SetActive(true);
        }
    }
}

void CanvasController::RefreshCardAlert() {
    const Ref<CardZone>& zone = cardZoneArray[1];
    const int count = zone ? zone->ValidCardCount() : 0;
    // Only a changed count goes on, or a full hand would raise the text again and again. With the
    // limit at 5, going from 5 to 6 cards raises it if the alert line is free; staying at 6 does
    // nothing.
    if (static_cast<float>(count) == lastCardZoneCount) {
        return;
    }
    lastCardZoneCount = static_cast<float>(count);
    if (count > HAND_FULL_LIMIT && alert && !alert->DisplayingText()) {
        alert->Display(Translate(HAND_FULL_TEXT), HAND_FULL_DURATION);
    }
}

void CanvasController::DisplayOfftrackAlert() {
    if (alert) {
        alert->Display(Translate(OFFTRACK_TEXT), OFFTRACK_DURATION);
    }
}

std::string CanvasController::VictoryText(const std::string& name, const glm::vec4& color) {
    // Rounding and clamping keep a channel at two hex digits: 0.5 gives 127.5, rounded to 128 and
    // written 80; 1.2 gives 306, cut to 255 and written FF.
    const auto channel = [](float value) {
        return std::clamp(static_cast<int>(std::lround(value * 255.0f)), 0, 255);
    };
    const std::string hex =
        fmt::format("{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
    // Placeholders go by argument number, not by place in the text: {0} is the name and {1} the
    // colour, so a translation may reorder them but must keep the numbers.
    return FormatComposite(US_INFO(), Translate("Player <color=#{1}>{0}</color> won!"), name, hex);
}

void CanvasController::DisplayVictoryText(Orb& winnerOrb) {
    if (!victoryText) {
        return;
    }
    const auto found = textColorPerElement.find(winnerOrb.element);
    const glm::vec4 color = found != textColorPerElement.end() ? found->second : glm::vec4(1.0f);
    victoryText->SetText(VictoryText(winnerOrb.m_name, color));
    ShowWithDilateAnimation(*victoryText);
}

void CanvasController::ShowWithDilateAnimation(RichTextLabel& label) {
    textAnimationHandler.ShowWithDilateAnimation(label, DILATE_SHOW_DURATION);
}

void CanvasController::HideWithDilateAnimation(RichTextLabel& label,
                                               std::function<void()> callback) {
    // A given callback replaces this default, so a caller that passes one must deactivate the
    // object itself if it should go. The Ref lets the default do nothing when the object is
    // destroyed before the animation ends.
    if (!callback) {
        Ref<GameObject> object(label.GetGameObject());
        callback = [object] {
            if (object) {
                object->SetActive(false);
            }
        };
    }
    textAnimationHandler.HideWithDilateAnimation(label, DILATE_HIDE_DURATION, std::move(callback));
}

namespace {
TweenHandle FadeGroup(CanvasGroup& group, float from, float to) {
    // A new fade wins over one still running; the old one's action does not run.
    group.KillTweens();
    group.SetAlpha(from);
    // Unscaled time keeps the fade moving while the game's time scale is 0, as in a pause.
    return group.Fade(to, CanvasController::FADE_DURATION).SetUnscaled();
}
}  // namespace

void CanvasController::ShowWithFadeAnimation(CanvasGroup& group) {
    // The alpha is zeroed before the object is activated, so it does not come up at its old alpha.
    // Killing the tweens first keeps a hide still running from deactivating the object after this
    // show.
    group.KillTweens();
    group.SetAlpha(0.0f);
    GameObject& object = group.GetGameObject();
    if (!object.ActiveSelf()) {
        object.SetActive(true);
    }
    FadeGroup(group, 0.0f, 1.0f);
}

void CanvasController::HideWithFadeAnimation(CanvasGroup& group, std::function<void()> callback) {
    if (!callback) {
        Ref<GameObject> object(group.GetGameObject());
        callback = [object] {
            if (object) {
                object->SetActive(false);
            }
        };
    }
    FadeGroup(group, 1.0f, 0.0f).OnComplete(std::move(callback));
}

}  // namespace orbrace
