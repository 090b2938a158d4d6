#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void RichTextLabel::SetText(const std::string& value) {
    text = value;
}

const std::vector<RichText::Run>& RichTextLabel::Runs() const {
    // The scene file writes `text` directly, so the cache is checked against it.
    if (!_parsed || _parsedText != text) {
        _runs = RichText::Parse(text);
        _parsedText = text;
        _parsed = true;
    }
    return _runs;
}

std::string RichTextLabel::DisplayText() const {
    std::string shown;
    for (const RichText::Run& run : Runs()) {
        shown += run.text;
    }
    return shown;
}

MaterialRef RichTextLabel::DefaultFontMaterial() {
    auto material = std::make_shared<orbrace::Material>(std::string(SDF_SHADER), "Default SDF");
    material->SetColor(FACE_COLOR, glm::vec4(1.0f));
    material->SetColor(OUTLINE_COLOR, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    material->SetFloat(FACE_DILATE, 0.0f);
    material->SetFloat("_OutlineWidth", 0.0f);
    return material;
}

const MaterialRef& RichTextLabel::SharedMaterial() const {
    if (!fontMaterial) {
        fontMaterial = DefaultFontMaterial();
    }
    return fontMaterial;
}

void RichTextLabel::SetSharedMaterial(MaterialRef material) {
    fontMaterial = std::move(material);
    _material.reset();
}

const MaterialRef& RichTextLabel::Material() {
    if (!_material) {
        _material = SharedMaterial()->Clone();
    }
    return _material;
}

const MaterialRef& RichTextLabel::RenderMaterial() const {
    return _material ? _material : SharedMaterial();
}

}  // namespace orbrace
