/*
 * Looks the menu up at the click, not at the wiring, so a click with no menu does nothing.
 */
#include "front_end/ClickWiring.h"

#include "front_end/MainMenuManager.h"

namespace orbrace {

void ClickWiring::AttachToMenu(const Ref<Button>& button, void (MainMenuManager::*handler)()) {
    if (!button) {
        return;
    }
    button->AddListener([handler] {
        if (MainMenuManager* menu = MainMenuManager::I()) {
            (menu->*handler)();
        }
    });
}

}  // namespace orbrace
