#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/routine/Routine.h"
#include "race_types/Element.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class Image;
class Orb;
class RichTextLabel;

// One racer's display on the HUD: speed, the share of speed its cards leave it and its card
// count, with warning colours as the hand grows, on its element's colour.
class PlayerHUD final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    // From world units per second to the displayed speed.
    static constexpr float BALL_SIZE_MULTIPLIER = 0.02f;
    // Slow-down per held card that the orb applies.
    static constexpr float SLOW_PER_CARD = 0.012f;
    // Seconds of game time between refreshes.
    static constexpr float REFRESH_INTERVAL = 0.15f;

    Ref<Image> backgroundImage;
    Ref<RichTextLabel> speedText;
    Ref<RichTextLabel> accelerationText;
    Ref<RichTextLabel> cardText;
    // The racer's name as the player selection gives it; optional.
    Ref<RichTextLabel> nameText;
    // Index into the race manager's orbs (racers are numbered from 1).
    int playerNumber = 1;
    Ref<Orb> player;
    std::map<Element, glm::vec4> colorPerElement;
    // For 5 cards or more.
    glm::vec4 cardSmallWarnColor{1.0f, 0.0f, 0.0f, 1.0f};
    // For 3 or 4 cards.
    glm::vec4 cardBigWarnColor{1.0f, 0.92f, 0.016f, 1.0f};
    glm::vec4 initialTextColor{1.0f};
    // The racer's element symbol, so that racers can be told apart without their colours.
    Ref<Image> symbolImage;
    std::map<Element, TextureRef> symbolPerElement;

    static void Reflect(TypeBuilder<PlayerHUD>& t);

    void Awake() override;
    void Start() override;

    float DisplayVelocity() const;
    // "100%" for no card, "98%" for one, ...
    static std::string AccelerationText(int cardCount);
    static std::string SpeedText(float displayVelocity);
    glm::vec4 CardTextColorFor(int cardCount) const;

private:
    glm::vec4 CardTextColor() const;
    int CardCount() const;
    void Initialize();
    void Refresh();
    Routine UpdateLoop();
};

}  // namespace orbrace
