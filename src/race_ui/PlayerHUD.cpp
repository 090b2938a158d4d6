/*
 * Fills one racer's display from the orb found under `playerNumber`. Start launches a routine that
 * waits until the race is under way, looks the orb up once, then rewrites the texts at a fixed
 * interval while that state lasts. Each refresh reads the card count a single time, so the
 * percentage, the count and their shared colour agree with one another. When the race leaves the
 * state the routine ends and the last texts stay.
 */
#include "race_ui/PlayerHUD.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/routine/Routines.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/Element.h"
#include "race_ui/CanvasController.h"
#include "track/Orb.h"

namespace orbrace {

void PlayerHUD::Reflect(TypeBuilder<PlayerHUD>& t) {
    t.Field("backgroundImage", &PlayerHUD::backgroundImage)
        .Field("speedText", &PlayerHUD::speedText)
        .Field("accelerationText", &PlayerHUD::accelerationText)
        .Field("cardText", &PlayerHUD::cardText)
        .Field("playerNumber", &PlayerHUD::playerNumber)
        .Field("nameText", &PlayerHUD::nameText)
        .Field("colorPerElement", &PlayerHUD::colorPerElement)
        .Field("cardSmallWarnColor", &PlayerHUD::cardSmallWarnColor)
        .Field("cardBigWarnColor", &PlayerHUD::cardBigWarnColor)
        .Field("symbolImage", &PlayerHUD::symbolImage)
        .Field("symbolPerElement", &PlayerHUD::symbolPerElement);
}

void PlayerHUD::Awake() {
    if (cardText) {
        // Taken before the first Refresh overwrites the colour. It is what both card-dependent
        // texts return to when the hand shrinks below 3 cards.
        initialTextColor = cardText->Color();
    }
}

void PlayerHUD::Start() {
    StartRoutine(*this, UpdateLoop());
}

float PlayerHUD::DisplayVelocity() const {
    // A velocity of 500 shows as 500 * 3.6 * 0.02 = 36. Without an orb the speed reads 0.
    return player ? player->Velocity() * 3.6f * BALL_SIZE_MULTIPLIER : 0.0f;
}

std::string PlayerHUD::SpeedText(float displayVelocity) {
    return NumberFormat::Format(displayVelocity, "F2", CanvasController::US_INFO());
}

std::string PlayerHUD::AccelerationText(int cardCount) {
    // The factor is squared below, so the percentage falls faster than the factor itself: 5 cards
    // give 1 - 5 * 0.012 = 0.94, and 0.94 * 0.94 = 0.8836 shows as 88%.
    const float factor = 1.0f + static_cast<float>(cardCount) * -SLOW_PER_CARD;
    return FormatComposite(CanvasController::US_INFO(), "{0:F0}%", factor * factor * 100.0f);
}

glm::vec4 PlayerHUD::CardTextColorFor(int cardCount) const {
    // The higher threshold has to be tested first, since 5 cards would pass the test for 3 as
    // well.
    if (cardCount >= 5) {
        return cardSmallWarnColor;
    }
    if (cardCount >= 3) {
        return cardBigWarnColor;
    }
    return initialTextColor;
}

int PlayerHUD::CardCount() const {
    return player ? player->CardCount() : 0;
}

glm::vec4 PlayerHUD::CardTextColor() const {
    return CardTextColorFor(CardCount());
}

void PlayerHUD::Initialize() {
    // Guards the array access below. When it fails, `player` keeps its value; if that is empty,
    // Refresh shows speed 0, 100% and no cards.
    if (!race || playerNumber < 0 || playerNumber >= static_cast<int>(race->OrbArray().size())) {
        return;
    }
    player = race->OrbArray()[static_cast<size_t>(playerNumber)];
    if (!player) {
        return;
    }
    if (nameText) {
        nameText->SetText(player->m_name);
    }
    // An element without an entry in the map leaves the image's sprite as it was.
    if (const auto symbol = symbolPerElement.find(player->element);
        symbolImage && symbol != symbolPerElement.end()) {
        symbolImage->SetSprite(symbol->second);
    }
    // The background comes last because its checks leave the method: a step added below them would
    // be skipped for a HUD without a background or an element without a colour.
    if (!backgroundImage) {
        return;
    }
    const auto found = colorPerElement.find(player->element);
    if (found == colorPerElement.end()) {
        return;
    }
    backgroundImage->TweenColor(found->second, 1.2f).SetDelay(0.8f);
}

void PlayerHUD::Refresh() {
    const int cards = CardCount();
    const glm::vec4 color = CardTextColorFor(cards);
    if (speedText) {
        speedText->SetText(SpeedText(DisplayVelocity()));
    }
    if (accelerationText) {
        accelerationText->SetText(AccelerationText(cards));
        accelerationText->SetColor(color);
    }
    if (cardText) {
        cardText->SetText(NumberFormat::Format(cards, "D", CanvasController::US_INFO()));
        cardText->SetColor(color);
    }
}

Routine PlayerHUD::UpdateLoop() {
    // The routine runs on this component and ends with it, so it may read `race` directly.
    const auto racing = [this] { return race && race->State() == GameState::Ocurring; };
    co_await Wait::Until(racing);
    // Runs before the check for watchers, so `player`, the name and the colours are set even when
    // the texts are not refreshed. DisplayVelocity and CardCount depend on that `player`.
    Initialize();
    // The texts would change with nobody to read them.
    if (Engine::NobodyWatches()) {
        co_return;
    }
    // The state is tested again after each wait, so no refresh follows once the race has left it.
    while (racing()) {
        Refresh();
        co_await Wait::Seconds(REFRESH_INTERVAL);
    }
}

}  // namespace orbrace
