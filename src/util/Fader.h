#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

class Image;

// Fades the picture to black and back through a full-screen UI image on the same object (the
// mask). Fades run on real time, so they play while the race is frozen. A fade always starts
// from its fixed colour (black for a fade-in, clear for a fade-out).
class Fader final : public Component {
public:
    static constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

    // Start black and fade in on the first frame.
    bool fadeInOnStart = true;
    // Seconds of real time.
    float inDuration = 0.5f;
    Ease inEase = Ease::Linear;
    float outDuration = 0.5f;
    Ease outEase = Ease::Linear;

    static void Reflect(TypeBuilder<Fader>& t);

    void Awake() override;
    void Start() override;

    // The returned fade can be awaited (Wait::ForTween); the wait also ends when the fade is
    // cancelled by SetMask or another fade, in which case `callback` is not called.
    TweenHandle FadeIn(std::function<void()> callback = nullptr);
    // Leaves the mask enabled and black when it completes.
    TweenHandle FadeOut(std::function<void()> callback = nullptr);
    void SetMaskAsBlack();
    void SetMaskAsClear();

    // While the mask is drawn (the main menu ignores input meanwhile).
    bool ImageActive() const;
    // The mask is opaque black.
    bool Faded() const;
    // The mask is drawn and not yet (or no longer) black: a fade is under way.
    bool InProgress() const;

private:
    // Cancels a running fade without completing it; the mask is drawn exactly when `color`
    // is not clear.
    void SetMask(const glm::vec4& color);
    TweenHandle FadeTo(const glm::vec4& color, float duration, Ease ease);
    bool FindImage();

    Ref<Image> image;
};

}  // namespace orbrace
