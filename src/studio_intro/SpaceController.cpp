/*
 * Collects the layers among its children in Awake, gives them this object's position as their
 * common pivot, and later passes each zoom on to them; before Awake the list is empty and a
 * refresh does nothing.
 */
#include "studio_intro/SpaceController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace orbrace::Orvane::Intro {

void SpaceController::Awake() {
    itemArray.clear();
    for (Item* item : GetComponentsInChildren<Item>()) {
        itemArray.emplace_back(item);
    }
    const glm::vec2 pivot(GetGameObject().GetTransform().Position());
    for (const Ref<Item>& item : itemArray) {
        item->Setup(pivot);
    }
}

void SpaceController::RefreshItems(float zoomMultiplier) {
    for (const Ref<Item>& item : itemArray) {
        if (item) {
            item->Refresh(zoomMultiplier);
        }
    }
}

}  // namespace orbrace::Orvane::Intro
