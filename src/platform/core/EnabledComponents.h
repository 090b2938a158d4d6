#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneStructure.h"

namespace orbrace {

class Component;
class SceneManager;

// The running components of one type (enabled, on an object active in a loaded scene),
// kept by the type's OnEnable and OnDisable, so that finding them each frame does not
// search the scenes. Reach one through SceneManager::Enabled<T>().
class EnabledComponents {
public:
    explicit EnabledComponents(const SceneManager& scenes) : scenes_(scenes) {}

    // From the component's OnEnable and OnDisable.
    void Add(Component& component);
    void Remove(Component& component);

    // The members in the order FindObjectsOfType gives: the active scene depth first, each
    // object's components before its children's, then the persistent scene. Worked out
    // again only after a member came or went or the scenes' structure changed.
    const std::vector<Component*>& InSceneOrder();
    // The first in scene order, or nullptr.
    template <class T>
    T* First() {
        const std::vector<Component*>& members = InSceneOrder();
        return members.empty() ? nullptr : static_cast<T*>(members.front());
    }

private:
    void Order();

    const SceneManager& scenes_;
    // Refs, so a component freed without its OnDisable (a scene outside the scene
    // manager) reads empty instead of dangling.
    std::vector<Ref<Component>> members_;
    std::vector<Component*> ordered_;
    bool orderValid_ = false;
    SceneStructure orderedFor_;
};

}  // namespace orbrace
