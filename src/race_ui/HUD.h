#pragma once

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class CanvasGroup;
class RichTextLabel;

// The race HUD panel: the level or mode name and the race clock.
class HUD final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    Ref<RichTextLabel> levelText;
    Ref<RichTextLabel> timeText;
    // Name a quick race "Quick Race" instead of leaving the level text empty.
    bool alwaysShowModeName = false;

    static void Reflect(TypeBuilder<HUD>& t);

    void Start() override;
    void Update() override;

    CanvasGroup* Group();

    // The race clock: at least two integer digits, three decimals, " s" ("05.200 s").
    static std::string TimeText(float seconds);
    // "Level {0}" in a marathon, else "Quick Race" or "" by `alwaysShowModeName`.
    std::string LevelText() const;

private:
    Ref<CanvasGroup> group_;
};

}  // namespace orbrace
