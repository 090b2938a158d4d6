/*
 * Passes a note from one menu scene to the next on an object in the persistent scene. Leave clears
 * older notes through Take, so one at most is waiting.
 */
#include "front_end/MenuReopen.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace orbrace {

void MenuReopen::Leave(Note note) {
    Take();
    Scene& persistent = SceneManager::I().PersistentScene();
    persistent.CreateObject("Menu Reopen").AddComponent<MenuReopen>().note_ = std::move(note);
}

std::optional<MenuReopen::Note> MenuReopen::Take() {
    std::optional<Note> taken;
    for (MenuReopen* left :
         SceneManager::I().PersistentScene().FindObjectsOfType<MenuReopen>(true)) {
        taken = left->note_;
        DestroyImmediate(&left->GetGameObject());
    }
    return taken;
}

}  // namespace orbrace
