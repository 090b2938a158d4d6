/*
 * Drives one image as a mask whose colour and enabled state are the whole record of a fade. FadeIn
 * and FadeOut both go through SetMask, which cancels the running tween and sets the starting
 * colour, and then start a new tween with FadeTo. The state queries read the image itself, so no
 * separate flag can disagree with it.
 */
#include "util/Fader.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace orbrace {

void Fader::Reflect(TypeBuilder<Fader>& t) {
    t.Field("fadeInOnStart", &Fader::fadeInOnStart)
        .Field("inDuration", &Fader::inDuration)
        .Field("inEase", &Fader::inEase)
        .Field("outDuration", &Fader::outDuration)
        .Field("outEase", &Fader::outEase);
}

bool Fader::FindImage() {
    // Looked up on demand, so SetMask also works when it is called before Awake.
    if (!image) {
        image = Ref<Image>(GetComponent<Image>());
    }
    return static_cast<bool>(image);
}

void Fader::Awake() {
    if (!FindImage()) {
        Log::Error("Fader on \"{}\" has no Image to use as its mask; fades do nothing.",
                   GetGameObject().Name());
        return;
    }
    SetMask(fadeInOnStart ? BLACK : CLEAR);
}

void Fader::Start() {
    if (fadeInOnStart) {
        FadeIn();
    }
}

void Fader::SetMask(const glm::vec4& color) {
    if (!FindImage()) {
        return;
    }
    // The old tween must go first, or it would keep writing its own colour over the new one.
    image->KillTweens();
    image->SetEnabled(color != CLEAR);
    image->SetColor(color);
}

void Fader::SetMaskAsBlack() {
    SetMask(BLACK);
}

void Fader::SetMaskAsClear() {
    SetMask(CLEAR);
}

TweenHandle Fader::FadeTo(const glm::vec4& color, float duration, Ease ease) {
    return image->TweenColor(color, duration).SetEase(ease).SetUnscaled();
}

TweenHandle Fader::FadeIn(std::function<void()> callback) {
    SetMaskAsBlack();
    // Without an image the handle is empty and the callback is never called.
    if (!image) {
        return {};
    }
    // The completion holds this reference instead of the component, and tests it because the image
    // may be gone by then.
    Ref<Image> mask = image;
    return FadeTo(CLEAR, inDuration, inEase).OnComplete([mask, callback = std::move(callback)] {
        if (mask) {
            mask->SetEnabled(false);
        }
        if (callback) {
            callback();
        }
    });
}

TweenHandle Fader::FadeOut(std::function<void()> callback) {
    SetMaskAsClear();
    if (!image) {
        return {};
    }
    // SetMaskAsClear has just disabled the image, so it must be enabled again for the darkening to
    // show.
    image->SetEnabled(true);
    TweenHandle fade = FadeTo(BLACK, outDuration, outEase);
    if (callback) {
        fade.OnComplete(std::move(callback));
    }
    return fade;
}

bool Fader::ImageActive() const {
    return image && image->Enabled();
}

bool Fader::Faded() const {
    return image && image->Color() == BLACK;
}

bool Fader::InProgress() const {
    return ImageActive() && !Faded();
}

}  // namespace orbrace
