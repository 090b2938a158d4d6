#pragma once

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

class CanvasGroup;
class RichTextLabel;

// The small bar over a race played from its replay: whether it plays or stands, its speed,
// the keys and gamepad buttons that control it, and once the race is over whether it was the
// recorded one. It starts hidden; the playback shows it.
class ReplayBar final : public Component {
public:
    struct State {
        bool paused = false;
        // Recorded frames per shown frame.
        int speed = 1;
        // Empty while the race runs; then whether it matched the recording.
        std::string verdict;
    };

    // The controls, as the bar names them.
    static constexpr const char* KEYS =
        TextKey("Space or A pause · 1, 2, 4 or LB, RB speed · R or Y restart · Esc or B leave");

    Ref<RichTextLabel> label;

    static void Reflect(TypeBuilder<ReplayBar>& t);

    void Awake() override;
    void Show(const State& state);
    bool Shown() const;
    // What the bar reads now.
    const std::string& Text() const { return text_; }

    static std::string TextOf(const State& state);

private:
    Ref<CanvasGroup> group_;
    std::string text_;
};

}  // namespace orbrace
