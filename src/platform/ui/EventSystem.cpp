/*
 * Runs one frame of pointer handling in a fixed order: read the source, raycast, update the hover,
 * handle a press, then raycast again for a release. Two pieces of state outlive the frame: the
 * hovered chain, compared with the next one to find enters and exits, and the pressed object,
 * which ties a press to its release. Events travel from an object up through its parents, and the
 * receivers are held as Refs so that one destroyed by an earlier handler is skipped.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTraversal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

namespace {

// Begins with the object itself and ends at its root. Null gives an empty chain, so leaving the
// interface needs no special case in UpdateHover.
std::vector<Ref<GameObject>> ChainOf(GameObject* object) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
    }
    return chain;
}

bool Holds(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [object](const Ref<GameObject>& r) { return r.Get() == object; });
}

// Handlers may destroy or move objects, so the targets are fixed (as Refs) before any runs.
template <class Send>
void SendToObject(GameObject& object, bool onlyRunning, Send send) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.Components()) {
        targets.emplace_back(c.get());
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        // Without onlyRunning the object's active state is not asked for, but a component that is
        // itself disabled or has not awoken is still left out.
        if (c != nullptr && c->HasAwoken() &&
            (onlyRunning ? c->IsActiveAndEnabled() : c->Enabled())) {
            send(*c);
        }
    }
}

template <class Send>
void SendToChain(GameObject& start, Send send) {
    for (const Ref<GameObject>& link : ChainOf(&start)) {
        if (GameObject* o = link.Get()) {
            SendToObject(*o, true, send);
        }
    }
}

}  // namespace

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    const std::vector<Canvas*> canvases = CanvasTraversal::ActiveCanvases();
    // The list is bottom first, so walking it backwards lets the topmost canvas with a hit end the
    // search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        const glm::vec2 canvasPoint = canvas.ScreenToCanvasPoint(screenPoint);
        Graphic* top = nullptr;
        CanvasTraversal::ForEachGraphic(
            canvas, [&](Graphic& graphic, const CanvasGroup::State& group) {
                if (!graphic.RaycastTarget() || !group.blocksRaycasts) {
                    return;
                }
                const RectTransform* rect = graphic.GetRectTransform();
                if (rect != nullptr && rect->ContainsCanvasPoint(canvasPoint)) {
                    // Graphics arrive bottom first too, so a later hit replaces an earlier one and
                    // the last is on top.
                    top = &graphic;
                }
            });
        if (top != nullptr) {
            return top;
        }
    }
    return nullptr;
}

glm::vec2 EventSystem::ScreenPointOf(const RectTransform& element) {
    return element.ScreenCenter();
}

glm::vec2 EventSystem::ScreenPointOf(const GameObject& element) {
    const auto* rect = element.GetComponent<RectTransform>();
    return rect != nullptr ? rect->ScreenCenter() : glm::vec2(-1.0f);
}

GameObject* EventSystem::HoveredObject() const {
    return hovered_.empty() ? nullptr : hovered_.front().Get();
}

PointerEventData EventSystem::MakeEvent(const glm::vec2& position,
                                        GameObject* pointerObject) const {
    PointerEventData event;
    event.position = position;
    event.button = 0;
    // Copies pressed_ as it stands now, so Press must store the new object before it builds its
    // event.
    event.pressedObject = pressed_;
    event.pointerObject = Ref<GameObject>(pointerObject);
    return event;
}

void EventSystem::PointerEvents() {
    if (!source_) {
        return;
    }
    const PointerState pointer = source_();
    if (!pointer.present) {
        return;
    }
    Graphic* graphic = Raycast(pointer.position);
    GameObject* hit = graphic != nullptr ? &graphic->GetGameObject() : nullptr;
    UpdateHover(hit, pointer.position);
    // The press comes before the release, so a tap that starts and ends within one frame can still
    // give OnPointerDown and then OnClick.
    if (pointer.pressedThisFrame) {
        Press(hit, pointer.position);
    }
    if (pointer.releasedThisFrame) {
        // Handlers of the press may have changed what is under the pointer.
        Graphic* now = Raycast(pointer.position);
        Release(now != nullptr ? &now->GetGameObject() : nullptr, pointer.position);
    }
}

void EventSystem::UpdateHover(GameObject* hit, const glm::vec2& position) {
    std::vector<Ref<GameObject>> next = ChainOf(hit);
    const std::vector<Ref<GameObject>> previous = std::move(hovered_);
    // Stored before the handlers run, so HoveredObject() already names the new element inside
    // them. Moving from button A to button B in one panel sends an exit to A and an enter to B;
    // the panel is in both chains and gets neither.
    hovered_ = next;
    const PointerEventData exitEvent =
        MakeEvent(position, previous.empty() ? nullptr : previous.front().Get());
    // Exit balances an earlier enter, so it reaches an object even after it was deactivated.
    for (const Ref<GameObject>& link : previous) {
        if (GameObject* o = link.Get(); o != nullptr && !Holds(next, o)) {
            SendToObject(*o, false, [&](Component& c) { c.OnPointerExit(exitEvent); });
        }
    }
    const PointerEventData enterEvent = MakeEvent(position, hit);
    for (const Ref<GameObject>& link : next) {
        if (GameObject* o = link.Get(); o != nullptr && !Holds(previous, o)) {
            SendToObject(*o, true, [&](Component& c) { c.OnPointerEnter(enterEvent); });
        }
    }
}

void EventSystem::Press(GameObject* hit, const glm::vec2& position) {
    if (hit != nullptr) {
        pressed_ = Ref<GameObject>(hit);
        const PointerEventData event = MakeEvent(position, hit);
        SendToChain(*hit, [&](Component& c) { c.OnPointerDown(event); });
        return;
    }
    pressed_.Reset();
    if (!picker_) {
        return;
    }
    if (GameObject* picked = picker_(position)) {
        PointerEventData event = MakeEvent(position, picked);
        // pressed_ stays empty for a world press, so the object is filled in by hand here, and the
        // later release returns early without an OnClick.
        event.pressedObject = Ref<GameObject>(picked);
        SendToChain(*picked, [&](Component& c) { c.OnPointerDown(event); });
    }
}

void EventSystem::Release(GameObject* hit, const glm::vec2& position) {
    GameObject* pressed = pressed_.Get();
    if (pressed == nullptr) {
        pressed_.Reset();
        return;
    }
    // Buttons from the pressed object up to the root hear of the release wherever the pointer is
    // by then. They are gathered first because OnPointerUp may change the hierarchy.
    std::vector<Ref<Button>> buttons;
    for (GameObject* o = pressed; o != nullptr; o = o->Parent()) {
        for (Button* b : o->GetComponents<Button>()) {
            buttons.emplace_back(b);
        }
    }
    for (const Ref<Button>& b : buttons) {
        if (Button* button = b.Get()) {
            button->OnPointerUp();
        }
    }
    // pressed_ is read again because OnPointerUp may have destroyed the object. The match is
    // exact: pressing one child of a button and releasing over another gives no click.
    if (hit != nullptr && hit == pressed_.Get()) {
        const PointerEventData event = MakeEvent(position, hit);
        SendToChain(*hit, [&](Component& c) { c.OnClick(event); });
    }
    // Cleared last, so PressedObject() still answers while OnClick runs.
    pressed_.Reset();
}

}  // namespace orbrace
