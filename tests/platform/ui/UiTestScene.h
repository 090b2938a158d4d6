#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace orbrace::test {

// A headless engine with an empty scene holding one canvas, a pointer the test moves by
// hand, and helpers to place elements. The screen is 1280x720, so the canvas is
// 1920x1080 units at 2/3 pixel per unit.
class UiTestScene {
public:
    UiTestScene() : scene(engine.EmptyScene()) {
        canvas = &AddCanvas("Canvas");
        events = engine.engine.GetSystem<EventSystem>();
        events->SetPointerSource([this] { return Consume(); });
    }

    Canvas& AddCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& object = scene.CreateObject(name);
        Canvas& c = object.AddComponent<Canvas>();
        c.SetSortOrder(sortOrder);
        return c;
    }

    // An element with a RectTransform (anchors and pivot at the centre unless given).
    RectTransform& AddRect(const std::string& name, GameObject& parent, glm::vec2 size,
                           glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
        GameObject& object = scene.CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }
    Image& AddImage(const std::string& name, GameObject& parent, glm::vec2 size,
                    glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
        RectTransform& rect = AddRect(name, parent, size, anchoredPosition);
        return rect.GetGameObject().AddComponent<Image>();
    }
    GameObject& CanvasObject() const { return canvas->GetGameObject(); }

    // Pointer moves and presses take effect on the next frame.
    void MoveTo(glm::vec2 screenPoint) { pointer.position = screenPoint; }
    void MoveTo(const GameObject& element) { MoveTo(EventSystem::ScreenPointOf(element)); }
    void Press() {
        pointer.pressedThisFrame = true;
        pointer.held = true;
    }
    void Release() {
        pointer.releasedThisFrame = true;
        pointer.held = false;
    }
    void Frame() { engine.Frame(); }
    void ClickAt(const GameObject& element) {
        MoveTo(element);
        Press();
        Release();
        Frame();
    }

    TestEngine engine;
    Scene& scene;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    PointerState pointer;

private:
    PointerState Consume() {
        PointerState now = pointer;
        pointer.pressedThisFrame = false;
        pointer.releasedThisFrame = false;
        return now;
    }
};

// Writes every pointer event its object receives into a shared log as "kind:object".
class PointerRecorder final : public Component {
public:
    std::vector<std::string>* log = nullptr;

    void OnPointerEnter(const PointerEventData&) override { Write("enter"); }
    void OnPointerExit(const PointerEventData&) override { Write("exit"); }
    void OnPointerDown(const PointerEventData&) override { Write("down"); }
    void OnClick(const PointerEventData&) override { Write("click"); }

private:
    void Write(const char* kind) {
        if (log != nullptr) {
            log->push_back(std::string(kind) + ":" + GetGameObject().Name());
        }
    }
};

}  // namespace orbrace::test
