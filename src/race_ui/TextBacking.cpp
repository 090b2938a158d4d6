/*
 * Ties the alpha of an Image to the visibility of a label's letters. LateUpdate recomputes it each
 * frame from the label's state and material, so whoever animates the text need not know about the
 * panel.
 */
#include "race_ui/TextBacking.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void TextBacking::Reflect(TypeBuilder<TextBacking>& t) {
    t.Field("label", &TextBacking::label).Field("opacity", &TextBacking::opacity);
}

void TextBacking::Awake() {
    image_ = Ref<Image>(GetComponent<Image>());
    if (!image_) {
        Log::Error("TextBacking on \"{}\" has no Image to draw; its text has no panel.",
                   GetGameObject().Name());
    }
}

float TextBacking::Opacity() const {
    const RichTextLabel* text = label.Get();
    if (text == nullptr || !text->GetGameObject().ActiveInHierarchy() ||
        text->DisplayText().empty()) {
        // No label, an inactive one or an empty text leaves no panel behind.
        return 0.0f;
    }
    const MaterialRef& material = text->RenderMaterial();
    if (!material) {
        return opacity;
    }
    // The letters fade in and grow out of nothing (dilate −1 to 0): the panel follows both.
    const float letters = material->GetColor(RichTextLabel::FACE_COLOR).a;
    const float grown =
        std::clamp(material->GetFloat(RichTextLabel::FACE_DILATE) + 1.0f, 0.0f, 1.0f);
    // With opacity 0.8, letters at alpha 0.5 and dilate -0.5 (grown 0.5), the panel gets 0.8 × 0.5
    // × 0.5 = 0.2.
    return opacity * std::clamp(letters, 0.0f, 1.0f) * grown;
}

void TextBacking::LateUpdate() {
    if (Image* image = image_.Get()) {
        glm::vec4 color = image->Color();
        // Only alpha is replaced; the image's own colour stays.
        color.a = Opacity();
        image->SetColor(color);
    }
}

}  // namespace orbrace
