#include "platform/ui/UiModule.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace orbrace {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<RichTextLabel>("RichTextLabel");
    registry.Register<Button>("Button");
    registry.Register<PointerEventTrigger>("PointerEventTrigger");
}

Status InstallUi(Engine& engine) {
    // Each engine starts from the headless picture size until a window reports its own.
    Screen::Reset();
    auto& events = engine.AddSystem(std::make_unique<EventSystem>());
    // The input manager is installed before the UI, so its pointer is this frame's.
    events.SetPointerSource([] { return Input::Pointer(); });
    // The interface fills the overlay in its Render hook, which comes before the renderer's
    // (installed after the interface).
    engine.AddSystem(std::make_unique<UiRenderer>());
    return {};
}

}  // namespace orbrace
