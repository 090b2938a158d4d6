/*
 * Takes a card from its rise into the hand to its destruction. A button press goes through the
 * input handler's check to TryToUse, which hands the card to the zone's playCard; removal is a
 * separate step, Remove, which plays the sound, grows and fades the card and then destroys it.
 * Start and RefreshPosition share movementTween and targetLocalY, so the latest target wins.
 */
#include "cards/Card.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "cards/CardZone.h"
#include "input/InputHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "race_types/CardType.h"

namespace orbrace {

namespace {
// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b) {
    // Near zero the fixed floor of about 9.5e-7 takes over; without it the strict comparison would
    // find 0 and 0 unequal.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}
}  // namespace

void Card::Reflect(TypeBuilder<Card>& t) {
    // "type" names the component in scene files, so the card type is read as "cardType".
    t.Field("cardType", &Card::type)
        .Field("highlightRectArray", &Card::highlightRectArray)
        .Field("button", &Card::button)
        .Field("playSfx", &Card::playSfx)
        .Method("TryToUse", &Card::TryToUse);
}

void Card::Awake() {
    if (!button) {
        button = Ref<Button>(GetComponent<Button>());
    }
    if (button) {
        button->AddListener([self = Ref<Card>(this)] {
            if (self) {
                self->OnButtonPressed();
            }
        });
    }
    group = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    Unhighlight();
}

// A RefreshPosition before this may have left a tween running, which would pull the same y; its
// target survives in targetLocalY.
void Card::Start() {
    // Rise from far below to the place the hand has already given the card.
    movementTween.Kill();
    Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    position.y = ENTRY_START_LOCAL_Y;
    transform.SetLocalPosition(position);
    movementTween = Tweens::LocalMoveY(transform, targetLocalY, ANIMATION_DURATION);
    movementTween.SetEase(Ease::OutCubic);
}

void Card::OnButtonPressed() {
    const CardZone* owner = zone.Get();
    const InputHandler* handler = owner != nullptr ? owner->GetInputHandler() : nullptr;
    if (handler != nullptr && handler->CanClick()) {
        TryToUse();
    }
}

// Does not ask the input handler, so a direct call works even while clicks are blocked.
void Card::TryToUse() {
    CardZone* owner = zone.Get();
    if (!valid || owner == nullptr || !owner->playCard) {
        return;
    }
    owner->playCard(*this);
}

void Card::Remove() {
    if (!valid) {
        return;
    }
    // Cleared before the animation starts, so a second Remove or a TryToUse while the card fades
    // does nothing.
    valid = false;
    if (playSfx) {
        playSfx->Play();
    }
    PlayRemoveAnimation(REMOVE_ANIMATION_DURATION, [self = Ref<Card>(this)] {
        if (self) {
            self->DestroyKeepingSound();
        }
    });
}

void Card::DestroyKeepingSound() {
    AudioSource* sound = playSfx.Get();
    // A sound on the card's own object cannot be kept this way, as that object is destroyed below.
    if (sound != nullptr && sound->IsPlaying() && &sound->GetGameObject() != &GetGameObject()) {
        // Let the play sound end: its object moves next to the card and goes a little later.
        GameObject& holder = sound->GetGameObject();
        holder.GetTransform().SetParent(GetTransform().Parent());
        Destroy(&holder, SOUND_TAIL_SECONDS);
    }
    Destroy(&GetGameObject());
}

void Card::Highlight() {
    for (const Ref<RectTransform>& piece : highlightRectArray) {
        if (piece) {
            piece->GetGameObject().SetActive(true);
        }
    }
}

void Card::Unhighlight() {
    for (const Ref<RectTransform>& piece : highlightRectArray) {
        if (piece) {
            piece->GetGameObject().SetActive(false);
        }
    }
}

void Card::RefreshPosition(float localY) {
    // Compared with the target, not the current height, so repeating a call in mid-move does not
    // restart the easing.
    if (Approximately(localY, targetLocalY)) {
        return;
    }
    targetLocalY = localY;
    movementTween.Kill();
    movementTween = Tweens::LocalMoveY(GetTransform(), localY, ANIMATION_DURATION);
    movementTween.SetEase(Ease::InOutSine);
}

void Card::PlayRemoveAnimation(float time, std::function<void()> callback) {
    Transform& transform = GetTransform();
    // The goal comes from the x scale alone: 0.5 grows to 0.6.
    const TweenHandle grow = Tweens::Scale(transform, 1.2f * transform.LocalScale().x, time);
    grow.SetEase(Ease::OutSine);
    CanvasGroup* fading = group.Get();
    if (fading == nullptr) {
        // No group to fade: the growth alone ends the card.
        grow.OnComplete(std::move(callback));
        return;
    }
    // Only the fade carries the callback here, so it is not run a second time by the growth, which
    // lasts equally long.
    fading->Fade(0.0f, time).SetEase(Ease::InSine).OnComplete(std::move(callback));
}

}  // namespace orbrace
