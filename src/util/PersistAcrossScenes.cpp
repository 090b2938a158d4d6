/*
 * On waking, asks the scene manager to keep its object through scene loads.
 */
#include "util/PersistAcrossScenes.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace orbrace {

void PersistAcrossScenes::Awake() {
    SceneManager::I().DontDestroyOnLoad(GetGameObject());
}

}  // namespace orbrace
