#pragma once

#include <functional>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

enum class CardType;
class AudioSource;
class Button;
class CanvasGroup;
class CardZone;
class RectTransform;

// One card widget of a human's hand. Each card is a copy of a card template; its hand lays
// it out, and the card handler decides whether a played card goes.
class Card final : public Component {
public:
    // Seconds of game time of every vertical movement of a card.
    static constexpr float ANIMATION_DURATION = 0.8f;
    // Local y the entry movement starts from, far below the hand.
    static constexpr float ENTRY_START_LOCAL_Y = -1500.0f;
    // Seconds of game time of the fade-out.
    static constexpr float REMOVE_ANIMATION_DURATION = 0.2f;
    // Seconds of game time a play sound may go on after its card has gone.
    static constexpr float SOUND_TAIL_SECONDS = 1.0f;

    static void Reflect(TypeBuilder<Card>& t);

    void Awake() override;
    void Start() override;

    // Plays the card unless the race is paused or the card is being removed.
    void TryToUse();
    // Starts the removal: the card stops counting at once, fades out and is destroyed.
    void Remove();
    void Highlight();
    void Unhighlight();
    // Moves the card to a new local y (a no-op when it already goes there).
    void RefreshPosition(float localY);
    // Fades the card out over `time` seconds, then runs `callback`.
    void PlayRemoveAnimation(float time, std::function<void()> callback);

    // False from the moment the removal starts.
    bool Valid() const { return valid; }
    float TargetLocalY() const { return targetLocalY; }

    CardType type{};
    std::vector<Ref<RectTransform>> highlightRectArray;
    Ref<Button> button;
    // Optional: played when the card's effect takes place. It may sit on a child object,
    // which then outlives the card until the sound has ended.
    Ref<AudioSource> playSfx;
    Ref<CardZone> zone;
    Ref<CanvasGroup> group;
    TweenHandle movementTween;

private:
    void OnButtonPressed();
    void DestroyKeepingSound();

    float targetLocalY = 1.0f;
    bool valid = true;
};

}  // namespace orbrace
