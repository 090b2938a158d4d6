/*
 * Keeps a set of components and lists the running ones in scene order, sorting again only when
 * needed. Add and Remove change the members and mark the order stale; InSceneOrder compares that
 * mark and the scenes' structure with the last sort before it reuses the list. Sorting gives each
 * component a key of indexes from the scene down and compares the keys element by element.
 */
#include "platform/core/EnabledComponents.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace orbrace {

namespace {

template <class T>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [item](const auto& entry) { return entry.get() == item; });
    // An item that is not in the list gives the list's size.
    return static_cast<int>(it - list.begin());
}

// Compares as the depth-first walk of FindObjectsOfType visits: the scene (active first),
// the root's index, then per level below it the child's index + 1, and last 0 and the
// component's index, so that an object's own components come before its children's.
std::vector<int> SceneOrderKey(const Component& component, int sceneRank) {
    std::vector<int> key;
    const GameObject* object = &component.GetGameObject();
    key.push_back(IndexIn(object->Components(), &component));
    key.push_back(0);
    for (; object->Parent() != nullptr; object = object->Parent()) {
        key.push_back(IndexIn(object->Parent()->Children(), object) + 1);
    }
    key.push_back(IndexIn(object->GetScene().RootObjects(), object));
    key.push_back(sceneRank);
    // Built from the component upwards, then turned round. Component 1 on child 1 of root 3 in the
    // active scene gives 0, 3, 2, 0, 1; component 0 on that root gives 0, 3, 0, 0 and sorts first,
    // as 0 is below 2.
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void EnabledComponents::Add(Component& component) {
    // Adding a member twice would list it twice.
    if (std::find(members_.begin(), members_.end(), &component) != members_.end()) {
        return;
    }
    members_.emplace_back(component);
    orderValid_ = false;
}

void EnabledComponents::Remove(Component& component) {
    // Destroyed members go too: their Refs read empty.
    std::erase_if(members_, [&component](const Ref<Component>& member) {
        return member.Get() == nullptr || member.Get() == &component;
    });
    orderValid_ = false;
}

const std::vector<Component*>& EnabledComponents::InSceneOrder() {
    if (!orderValid_ || !(scenes_.Structure() == orderedFor_)) {
        Order();
    }
    // The reference is to the cached list, so a later call that sorts again changes it under a
    // caller still walking it.
    return ordered_;
}

void EnabledComponents::Order() {
    const Scene* active = scenes_.ActiveScene();
    const Scene& persistent = scenes_.PersistentScene();
    std::vector<std::pair<std::vector<int>, Component*>> keyed;
    for (const Ref<Component>& member : members_) {
        Component* component = member.Get();
        // Members that are not running are skipped but stay in members_.
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const Scene& scene = component->GetGameObject().GetScene();
        if (&scene != active && &scene != &persistent) {
            continue;
        }
        // With no active scene, only the persistent scene's members get this far, all with rank 1.
        keyed.emplace_back(SceneOrderKey(*component, &scene == active ? 0 : 1), component);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    ordered_.clear();
    for (const auto& entry : keyed) {
        ordered_.push_back(entry.second);
    }
    orderedFor_ = scenes_.Structure();
    orderValid_ = true;
}

}  // namespace orbrace
