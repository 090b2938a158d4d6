/*
 * Writes the level or mode name once at the start, then refreshes the race clock from frame to
 * frame while someone watches. Without a race the clock reads zero.
 */
#include "race_ui/HUD.h"

#include "modes/MarathonData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichTextLabel.h"
#include "race_ui/CanvasController.h"

namespace orbrace {

void HUD::Reflect(TypeBuilder<HUD>& t) {
    t.Field("levelText", &HUD::levelText)
        .Field("timeText", &HUD::timeText)
        .Field("alwaysShowModeName", &HUD::alwaysShowModeName);
}

CanvasGroup* HUD::Group() {
    if (!group_) {
        group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    }
    return group_.Get();
}

std::string HUD::TimeText(float seconds) {
    // The fixed culture keeps the decimal point whatever the player's language. Minutes are not
    // split off: 75.5 gives "75.500 s".
    return NumberFormat::Format(seconds, "00.000", CanvasController::US_INFO()) + " s";
}

std::string HUD::LevelText() const {
    // With no current mode, or one that is not a marathon, the pointer is null and
    // alwaysShowModeName decides.
    if (MarathonData* marathon =
            ModeData::current != nullptr ? ModeData::current->AsMarathon() : nullptr) {
        return FormatComposite(CanvasController::US_INFO(), Translate("Level {0}"),
                               marathon->level);
    }
    return alwaysShowModeName ? Translate("Quick Race") : "";
}

void HUD::Start() {
    if (levelText) {
        levelText->SetText(LevelText());
    }
}

void HUD::Update() {
    if (!timeText || Engine::NobodyWatches()) {
        return;
    }
    timeText->SetText(TimeText(race ? race->CurrentTime() : 0.0f));
}

}  // namespace orbrace
