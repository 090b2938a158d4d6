#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class CanvasGroup;

// The race's pause panel. It pauses nothing itself: it follows the race manager's pause
// state and shows or hides itself to match, whoever paused.
class PauseMenu final : public Component {
public:
    Ref<CanvasGroup> group;
    Ref<Button> closeButton;
    Ref<Button> exitButton;

    static void Reflect(TypeBuilder<PauseMenu>& t);

    void Awake() override;
    void LateUpdate() override;

    // Shown: the panel accepts input.
    bool IsShown() const;

private:
    bool Active() const;
    void SetActive(bool active, bool playAnimation);
};

}  // namespace orbrace
