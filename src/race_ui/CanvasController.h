#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/format/CultureInfo.h"
#include "platform/i18n/Translation.h"
#include "race_types/Element.h"
#include "race_ui/RaceControl.h"
#include "race_ui/TextAnimationHandler.h"

namespace orbrace {

class Alert;
class Canvas;
class CanvasGroup;
class CardZone;
class Fader;
class HUD;
class Orb;
class PlayerSelectScreen;
class RichTextLabel;

// The race scene's canvas: wires up the hands, the player selection, the HUD, the pause button,
// the texts, the alert line and the fader, switches them at the start of a race, and offers
// the show and hide animations of the whole race interface (all on real time).
class CanvasController final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    // In English; shown in the player's language.
    static constexpr const char* HAND_FULL_TEXT =
        TextKey("Your hand is full.\nCards make your orb slower!");
    static constexpr const char* OFFTRACK_TEXT = TextKey("Orb is off track!");
    // Seconds of game time the alerts stay.
    static constexpr float HAND_FULL_DURATION = 4.0f;
    static constexpr float OFFTRACK_DURATION = 3.0f;
    // Seconds of real time.
    static constexpr float DILATE_SHOW_DURATION = 0.8f;
    static constexpr float DILATE_HIDE_DURATION = 0.4f;
    static constexpr float FADE_DURATION = 0.25f;
    // More valid cards than this in the first hand raise the hand-full alert.
    static constexpr int HAND_FULL_LIMIT = 5;

    TextAnimationHandler textAnimationHandler;
    // Hands by player number; slot 0 stays empty.
    std::array<Ref<CardZone>, 5> cardZoneArray;
    Ref<PlayerSelectScreen> playerSelectScreen;
    Ref<HUD> hud;
    Ref<GameObject> pauseButtonParent;
    Ref<RichTextLabel> startText;
    Ref<RichTextLabel> victoryText;
    std::map<Element, glm::vec4> textColorPerElement;
    Ref<Alert> alert;
    Ref<Fader> fader;
    // Valid cards of hand slot 1 when the hand-full check last ran.
    float lastCardZoneCount = 0.0f;

    // Numbers on the race interface are written with these rules: a point as the separator.
    static const CultureInfo& US_INFO();

    static void Reflect(TypeBuilder<CanvasController>& t);

    void Awake() override;
    void Update() override;

    // The first hand, by player number, that no orb holds yet; nullptr when all are taken.
    CardZone* NextAvailableCardZone() const;
    ::orbrace::Canvas* Canvas();

    void OnGameStart();
    void DisplayOfftrackAlert();
    void DisplayVictoryText(Orb& winnerOrb);
    // "Player <color=#RRGGBB>name</color> won!"
    static std::string VictoryText(const std::string& name, const glm::vec4& color);

    void ShowWithDilateAnimation(RichTextLabel& label);
    // Without a callback the label's object is deactivated when the hide ends.
    void HideWithDilateAnimation(RichTextLabel& label, std::function<void()> callback = nullptr);
    void ShowWithFadeAnimation(CanvasGroup& group);
    // Without a callback the group's object is deactivated when the fade ends.
    void HideWithFadeAnimation(CanvasGroup& group, std::function<void()> callback = nullptr);

    // The hand-full check, run every frame while the alert is enabled.
    void RefreshCardAlert();

private:
    void Initialize();
    void DestroyWrongPlatformComponents();
    void InitializeCardZone();
    void InitializePauseButton();
    void EnableActiveCardZones();

    Ref<::orbrace::Canvas> canvas_;
};

}  // namespace orbrace
