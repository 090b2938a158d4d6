#pragma once

#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/tween/AnimationCurve.h"

namespace orbrace {

class RichTextLabel;

// The dilate show and hide of SDF labels: the letters grow out of nothing while they fade in
// and shrink back while they fade out. Works on the label's own material copy, so other
// labels of the same font are untouched. Everything runs on real time.
class TextAnimationHandler {
public:
    static constexpr std::string_view TEXT_COLOR_KEY = "_FaceColor";
    static constexpr std::string_view TEXT_OUTLINE_COLOR_KEY = "_OutlineColor";
    static constexpr std::string_view TEXT_DILATE_KEY = "_FaceDilate";
    // Dilation of vanished letters.
    static constexpr float INITIAL_DILATE = -1.0f;
    // Share of an animation's duration taken by its alpha fade.
    static constexpr float FADE_DURATION_RATIO = 0.2f;

    // Easing of the dilation, over their own key times.
    AnimationCurve showCurve;
    AnimationCurve hideCurve;

    // Scene files: {"showCurve": [...], "hideCurve": [...]}.
    static void Reflect(RecordBuilder<TextAnimationHandler>& t) {
        t.Field("showCurve", &TextAnimationHandler::showCurve)
            .Field("hideCurve", &TextAnimationHandler::hideCurve);
    }

    // `duration` in seconds of real time.
    void ShowWithDilateAnimation(RichTextLabel& label, float duration) const;
    // `callback` runs when the shrinking ends; a new show or hide on the label cancels it.
    void HideWithDilateAnimation(RichTextLabel& label, float duration,
                                 std::function<void()> callback) const;

private:
    // Both colour properties.
    static void SetColorAlpha(RichTextLabel& label, float alpha, float duration, float delay);
    static void SetColorAlpha(RichTextLabel& label, std::string_view key, float alpha,
                              float duration, float delay);
    static void SetColor(RichTextLabel& label, std::string_view key, const glm::vec4& color,
                         float duration, float delay);
    static void StopAnimations(RichTextLabel& label);
};

}  // namespace orbrace
