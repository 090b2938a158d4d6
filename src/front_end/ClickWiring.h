#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace orbrace {

class MainMenuManager;

// Hands a button's clicks to a screen's handler. The screen is held weakly: a button may
// outlive it within a frame of a scene change. An absent button is skipped.
class ClickWiring {
public:
    template <class T>
    static void Attach(const Ref<Button>& button, T& target, void (T::*handler)()) {
        if (!button) {
            return;
        }
        button->AddListener([self = Ref<T>(&target), handler] {
            if (self) {
                (self.Get()->*handler)();
            }
        });
    }
    // The handler of the menu that is up when the button is clicked.
    static void AttachToMenu(const Ref<Button>& button, void (MainMenuManager::*handler)());
};

}  // namespace orbrace
