/*
 * Composes one line of rich text from a playback state and puts it on a label, revealing the bar
 * through its CanvasGroup's alpha. Awake hides the bar, and the first Show makes it visible;
 * nothing here hides it again.
 */
#include "race_ui/ReplayBar.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void ReplayBar::Reflect(TypeBuilder<ReplayBar>& t) {
    t.Field("label", &ReplayBar::label);
}

void ReplayBar::Awake() {
    group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    if (!group_) {
        Log::Error("ReplayBar on \"{}\" has no CanvasGroup; the replay bar is never shown.",
                   GetGameObject().Name());
        return;
    }
    group_->SetAlpha(0.0f);
}

bool ReplayBar::Shown() const {
    return group_ && group_->Alpha() > 0.0f;
}

std::string ReplayBar::TextOf(const State& state) {
    const std::string playing = state.paused ? Translate("Paused") : Translate("Playing");
    // A verdict replaces both the play state and the speed. Running at speed 2 without one gives
    // "Replay: Playing 2×", then the keys in grey.
    const std::string status =
        state.verdict.empty() ? fmt::format("{} {}×", playing, state.speed) : state.verdict;
    return fmt::format("{}: {}   <color=#B8BCCC>{}</color>", Translate("Replay"), status,
                       Translate(KEYS));
}

void ReplayBar::Show(const State& state) {
    if (group_) {
        group_->SetAlpha(1.0f);
    }
    // Kept even without a label, so Text() still answers.
    text_ = TextOf(state);
    if (label) {
        label->SetText(text_);
    }
}

}  // namespace orbrace
