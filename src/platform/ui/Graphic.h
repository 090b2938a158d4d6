#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

class RectTransform;

// Base of everything drawn on a canvas (images, texts, labels): a colour, a tint set by the
// button that uses it, and whether the pointer can hit it. The rectangle is the object's
// RectTransform.
class Graphic : public Component {
public:
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    // A button's state colour, multiplied into the colour when drawn; white when no button
    // tints it. Kept apart from the colour so that animating the colour and hovering the
    // button do not undo each other.
    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& value) { tint_ = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // Tweens the colour, or only its alpha, over `duration` seconds (game time and OutQuad
    // unless set on the handle), e.g. mask.TweenColor(clear, .5f).SetUnscaled(). The graphic
    // is the tween's target: KillTweens() or destroying it stops the tween.
    TweenHandle TweenColor(const glm::vec4& end, float duration);
    TweenHandle Fade(float endAlpha, float duration);
    // Stops this graphic's tweens, those in sequences too; returns how many.
    int KillTweens(bool complete = false);

    // Colour times tint, with the alpha of the groups above multiplied in: what is drawn.
    glm::vec4 DrawColor() const;
    RectTransform* GetRectTransform() const;

protected:
    Graphic(const glm::vec4& defaultColor, bool defaultRaycastTarget)
        : color(defaultColor), raycastTarget(defaultRaycastTarget) {}

    template <class T>
    static void ReflectGraphic(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    glm::vec4 color;
    bool raycastTarget;
    glm::vec4 tint_{1.0f};
};

}  // namespace orbrace
