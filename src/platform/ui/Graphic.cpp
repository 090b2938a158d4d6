/*
 * Works out the colour a graphic is drawn with and starts or kills the tweens on its own colour.
 * Tweens go through Color() and SetColor(), so tint and group alpha stay out of the animation.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 drawn = color * tint_;
    // Group alpha scales only alpha: colour 0.8, tint 0.5 and group 0.5 draw at 0.2.
    drawn.a *= CanvasGroup::StateOf(GetGameObject()).alpha;
    return drawn;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

TweenHandle Graphic::TweenColor(const glm::vec4& end, float duration) {
    return Tweens::Property<glm::vec4>(
        *this, end, duration, [](const Graphic& g) { return g.Color(); },
        [](Graphic& g, const glm::vec4& c) { g.SetColor(c); });
}

TweenHandle Graphic::Fade(float endAlpha, float duration) {
    return Tweens::Property<float>(
        *this, endAlpha, duration, [](const Graphic& g) { return g.Color().a; },
        [](Graphic& g, float a) {
            // Reads red, green and blue afresh, so a change to them during the fade survives.
            g.SetColor({glm::vec3(g.Color()), a});
        });
}

int Graphic::KillTweens(bool complete) {
    return Tweens::KillByTarget(this, complete);
}

}  // namespace orbrace
