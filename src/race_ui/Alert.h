#pragma once

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class CanvasController;
class RichTextLabel;

// The alert line of a single-player race: shows a message with the dilate animation and hides
// it after a time. A disabled alert shows nothing.
class Alert final : public Component {
public:
    void Awake() override;
    void Update() override;

    // `duration` in seconds of game time, so a message does not clear while paused.
    void Display(const std::string& text, float duration);
    // From the show until its hide animation has ended.
    bool DisplayingText() const { return displayingText; }
    // Game time since the scene was loaded at which the message hides; 0 when none is due.
    float ClearTime() const { return clearTime; }

private:
    CanvasController* Canvas() const;

    Ref<RichTextLabel> label;
    float clearTime = 0.0f;
    bool displayingText = false;
};

}  // namespace orbrace
