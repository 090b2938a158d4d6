#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerState.h"
#include "platform/ui/PointerEventData.h"

namespace orbrace {

class GameObject;
class Graphic;
class RectTransform;

// Turns the pointer into UI events once per frame, before the components' updates. The
// element under the pointer is the topmost raycast target (see CanvasTraversal for the
// order) whose UI groups block raycasts; events go to the components of that element's
// object and of its parents:
//   OnPointerEnter / OnPointerExit when the pointer comes onto or leaves an object's area
//     (an object and its parents keep the pointer while it moves between their children);
//   OnPointerDown on a press;
//   OnClick on a release over the element that took the press.
// A press that no element takes goes to the world picker (a ray from the camera), whose
// object and parents get OnPointerDown. Buttons decide themselves whether they are
// interactable.
class EventSystem final : public EngineSystem {
public:
    using PointerSource = std::function<PointerState()>;
    using WorldPicker = std::function<GameObject*(glm::vec2 screenPoint)>;

    // Without a source there are no pointer events (the input service sets one).
    void SetPointerSource(PointerSource source) { source_ = std::move(source); }
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }

    void PointerEvents() override;

    // The raycast target under a screen point (pixels, top-left origin), or nullptr.
    static Graphic* Raycast(const glm::vec2& screenPoint);
    // Where to put the pointer to reach an element: the centre of its rectangle, in screen
    // pixels.
    static glm::vec2 ScreenPointOf(const RectTransform& element);
    // The same for an object's RectTransform; (-1, -1), off the screen, when it has none.
    static glm::vec2 ScreenPointOf(const GameObject& element);

    // The element under the pointer as of the last frame.
    GameObject* HoveredObject() const;
    // The element holding the current press, until its release.
    GameObject* PressedObject() const { return pressed_.Get(); }
    bool IsPointerOverUi() const { return HoveredObject() != nullptr; }

private:
    void UpdateHover(GameObject* hit, const glm::vec2& position);
    void Press(GameObject* hit, const glm::vec2& position);
    void Release(GameObject* hit, const glm::vec2& position);
    PointerEventData MakeEvent(const glm::vec2& position, GameObject* pointerObject) const;

    PointerSource source_;
    WorldPicker picker_;
    // The hovered object first, then its ancestors.
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> pressed_;
};

}  // namespace orbrace
