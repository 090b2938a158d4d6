/*
 * Update compares the race's picking state with the last one seen and lets ShowPicking switch the
 * back button, focus and marker when they differ. While picking, it moves the focus first, then
 * places the marker, and only then looks at choose and back, so a step and a choice in the same
 * frame pick the newly focused orb. Choosing hands that orb to the race; going back leaves for the
 * menu.
 */
#include "race_ui/OrbPickNavigator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RectTransform.h"
#include "track/Orb.h"

namespace orbrace {

void OrbPickNavigator::Reflect(TypeBuilder<OrbPickNavigator>& t) {
    t.Field("backButton", &OrbPickNavigator::backButton)
        .Field("markerSize", &OrbPickNavigator::markerSize);
}

void OrbPickNavigator::Awake() {
    if (backButton) {
        backButton->AddListener([self = Ref<OrbPickNavigator>(this)] {
            if (self) {
                self->GoBack();
            }
        });
        backButton->GetGameObject().SetActive(false);
    }
}

bool OrbPickNavigator::Picking() const {
    return race && race->PicksTheMarathonOrb();
}

std::vector<Orb*> OrbPickNavigator::OrbsLeftToRight() {
    std::vector<Orb*> orbs = SceneManager::I().FindObjectsOfType<Orb>();
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return orbs;
    }
    const auto screenX = [camera](const Orb* orb) {
        return camera->WorldToScreenPoint(orb->GetTransform().Position()).x;
    };
    // Stable, so orbs at the same screen x keep the order in which they were found. Without a main
    // camera that found order is used as it is.
    std::stable_sort(orbs.begin(), orbs.end(),
                     [&](const Orb* a, const Orb* b) { return screenX(a) < screenX(b); });
    return orbs;
}

Orb* OrbPickNavigator::FocusedOrb() const {
    // focused_ keeps its orb after the pick ends, so the flag decides whether it still counts.
    return picking_ ? focused_.Get() : nullptr;
}

void OrbPickNavigator::ShowPicking(bool picking) {
    picking_ = picking;
    if (backButton) {
        backButton->GetGameObject().SetActive(picking);
    }
    if (picking) {
        const std::vector<Orb*> orbs = OrbsLeftToRight();
        focused_ = Ref<Orb>(orbs.empty() ? nullptr : orbs.front());
    }
    if (!marker_ && picking) {
        GameObject& marker = GetGameObject().GetScene().CreateObject("Orb Focus", &GetTransform());
        auto& rect = marker.AddComponent<RectTransform>();
        // Both anchors at zero make the anchored position count from the canvas corner, as
        // PlaceMarker sets it.
        rect.SetAnchorMin(glm::vec2(0.0f));
        rect.SetAnchorMax(glm::vec2(0.0f));
        rect.SetSizeDelta(glm::vec2(markerSize));
        FocusOutline::Show(marker, true);
        marker_ = Ref<GameObject>(&marker);
    }
    if (marker_) {
        marker_->SetActive(picking);
    }
}

void OrbPickNavigator::PlaceMarker() {
    const Camera* camera = Camera::Main();
    const Canvas* canvas = GetComponent<Canvas>();
    if (!marker_ || !focused_ || camera == nullptr || canvas == nullptr) {
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(focused_->GetTransform().Position());
    if (auto* rect = marker_->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(canvas->ScreenToCanvasPoint(glm::vec2(screen)));
    }
}

void OrbPickNavigator::Update() {
    navigation_.Update();
    if (Picking() != picking_) {
        ShowPicking(!picking_);
    }
    if (!picking_) {
        return;
    }
    if (const int step = navigation_.HorizontalStep(); step != 0) {
        // Sorted anew for each step, since the camera or the orbs may have moved since the last
        // one.
        const std::vector<Orb*> orbs = OrbsLeftToRight();
        const auto at = std::find(orbs.begin(), orbs.end(), focused_.Get());
        const int count = static_cast<int>(orbs.size());
        const int index = at == orbs.end() ? 0 : static_cast<int>(at - orbs.begin());
        // Adding count keeps the sum from going negative, so the focus wraps: with 4 orbs, a step
        // of -1 from index 0 gives (0 - 1 + 4) % 4 = 3, the rightmost.
        focused_ = Ref<Orb>(orbs[static_cast<size_t>((index + step + count) % count)]);
    }
    PlaceMarker();
    if (navigation_.Choose() && focused_ && race) {
        race->StartMarathon(*focused_);
        ShowPicking(false);
    } else if (navigation_.Back()) {
        GoBack();
    }
}

void OrbPickNavigator::GoBack() {
    // The back button's listener also leads here, so a click that arrives after the pick has ended
    // does nothing.
    if (!Picking()) {
        return;
    }
    ShowPicking(false);
    if (race) {
        // No race was run: nothing goes into the table.
        race->BackToMainMenu(false);
    }
}

}  // namespace orbrace
