#include "race_ui/TextAnimationHandler.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

namespace {
// Real time, eased by the scene's curve (the tweens' default when the scene sets none), and
// dropped with the label.
// Returns a copy: the handle passed in is often a temporary.
TweenHandle Prepare(const TweenHandle& tween, const RichTextLabel& label,
                    const AnimationCurve* curve = nullptr) {
    tween.SetUnscaled().SetLink(label);
    if (curve != nullptr && !curve->Empty()) {
        tween.SetEase(*curve);
    }
    return tween;
}
}  // namespace

void TextAnimationHandler::StopAnimations(RichTextLabel& label) {
    // A new show or hide wins over the one still running, so that a message shown while the
    // previous one is hiding stays visible (and the old hide's action does not run).
    Tweens::KillByTarget(label.Material().get());
}

void TextAnimationHandler::ShowWithDilateAnimation(RichTextLabel& label, float duration) const {
    StopAnimations(label);
    GameObject& object = label.GetGameObject();
    if (!object.ActiveSelf()) {
        object.SetActive(true);
    }
    SetColorAlpha(label, 0.0f, 0.0f, 0.0f);
    SetColorAlpha(label, 1.0f, duration * FADE_DURATION_RATIO, 0.0f);
    const MaterialRef& material = label.Material();
    material->SetFloat(TEXT_DILATE_KEY, INITIAL_DILATE);
    Prepare(Tweens::MaterialFloat(material, TEXT_DILATE_KEY, 0.0f, duration), label, &showCurve);
}

void TextAnimationHandler::HideWithDilateAnimation(RichTextLabel& label, float duration,
                                                   std::function<void()> callback) const {
    StopAnimations(label);
    SetColorAlpha(label, 0.0f, duration * FADE_DURATION_RATIO,
                  duration * (1.0f - FADE_DURATION_RATIO));
    const TweenHandle dilate =
        Prepare(Tweens::MaterialFloat(label.Material(), TEXT_DILATE_KEY, INITIAL_DILATE, duration),
                label, &hideCurve);
    if (callback) {
        dilate.OnComplete(std::move(callback));
    }
}

void TextAnimationHandler::SetColorAlpha(RichTextLabel& label, float alpha, float duration,
                                         float delay) {
    SetColorAlpha(label, TEXT_COLOR_KEY, alpha, duration, delay);
    SetColorAlpha(label, TEXT_OUTLINE_COLOR_KEY, alpha, duration, delay);
}

void TextAnimationHandler::SetColorAlpha(RichTextLabel& label, std::string_view key, float alpha,
                                         float duration, float delay) {
    glm::vec4 color = label.Material()->GetColor(key);
    color.a = alpha;
    SetColor(label, key, color, duration, delay);
}

void TextAnimationHandler::SetColor(RichTextLabel& label, std::string_view key,
                                    const glm::vec4& color, float duration, float delay) {
    const MaterialRef& material = label.Material();
    if (duration == 0.0f) {
        material->SetColor(key, color);
        return;
    }
    Prepare(Tweens::MaterialColor(material, key, color, duration), label).SetDelay(delay);
}

}  // namespace orbrace
