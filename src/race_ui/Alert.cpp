/*
 * Shows a message and hides it once game time passes clearTime. Display sets the deadline and
 * Update starts the hide animation, whose completion callback ends the displaying state.
 */
#include "race_ui/Alert.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/RichTextLabel.h"
#include "race_ui/CanvasController.h"

namespace orbrace {

void Alert::Awake() {
    label = Ref<RichTextLabel>(GetComponent<RichTextLabel>());
    if (!label) {
        Log::Error("Alert on \"{}\" has no RichTextLabel; alerts are not shown.",
                   GetGameObject().Name());
        return;
    }
    label->SetText("");
}

CanvasController* Alert::Canvas() const {
    return GetComponentInParent<CanvasController>(true);
}

void Alert::Display(const std::string& text, float duration) {
    if (!Enabled() || !label) {
        return;
    }
    label->SetText(text);
    if (CanvasController* canvas = Canvas()) {
        canvas->ShowWithDilateAnimation(*label);
    }
    displayingText = true;
    // A message shown at time 12 for 3 seconds hides on the first update after 15; showing another
    // one replaces the deadline.
    clearTime = Time::time() + duration;
}

void Alert::Update() {
    if (clearTime == 0.0f || clearTime >= Time::time()) {
        return;
    }
    // Cleared first so that the hide animation starts once, not on every following frame.
    clearTime = 0.0f;
    CanvasController* canvas = Canvas();
    if (!label || canvas == nullptr) {
        // With no animation to wait for, the displaying state ends immediately.
        displayingText = false;
        return;
    }
    Ref<Alert> self(this);
    canvas->HideWithDilateAnimation(*label, [self] {
        if (self) {
            self->displayingText = false;
        }
    });
}

}  // namespace orbrace
