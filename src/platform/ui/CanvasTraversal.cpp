/*
 * Lists the top canvases bottom first and walks the hierarchy of a given one, handing the visitor
 * its enabled graphics with the group state built up on the way down.
 */
#include "platform/ui/CanvasTraversal.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace orbrace {

namespace {

void Visit(GameObject& object, const CanvasGroup::State& parentState,
           const CanvasTraversal::Visitor& visit) {
    // Ends the whole branch. ForEachGraphic() has already checked the root's ancestors, so
    // ActiveSelf() is enough from there down.
    if (!object.ActiveSelf()) {
        return;
    }
    const CanvasGroup::State state = CanvasGroup::Combine(parentState, object);
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled()) {
            visit(*graphic, state);
        }
    }
    for (const auto& child : object.Children()) {
        Visit(*child, state, visit);
    }
}

}  // namespace

std::vector<Canvas*> CanvasTraversal::ActiveCanvases() {
    std::vector<Canvas*> canvases;
    if (!Engine::HasCurrent()) {
        return canvases;
    }
    for (Component* member : Engine::Current().Scenes().Enabled<Canvas>().InSceneOrder()) {
        auto* canvas = static_cast<Canvas*>(member);
        // A nested canvas is left out because the walk of its top canvas already visits its
        // graphics.
        if (canvas->IsRootCanvas()) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    return canvases;
}

void CanvasTraversal::ForEachGraphic(Canvas& canvas, const Visitor& visit) {
    GameObject& root = canvas.GetGameObject();
    if (!root.ActiveInHierarchy()) {
        return;
    }
    const GameObject* parent = root.Parent();
    // Starts from the parent because Visit() combines the root's own groups; starting from
    // StateOf(root) would count them twice, turning alpha 0.5 into 0.25.
    const CanvasGroup::State above =
        parent != nullptr ? CanvasGroup::StateOf(*parent) : CanvasGroup::State{};
    Visit(root, above, visit);
}

}  // namespace orbrace
