#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 drawn = color * _tint;
    drawn.a *= CanvasGroup::StateOf(GetGameObject()).alpha;
    return drawn;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace orbrace
