/*
 * Parses a label's markup on demand and picks the material it is drawn with. Runs() keeps its
 * result until text differs from the copy it was parsed from, and the next call then replaces the
 * runs behind the reference it returned. The shared material is drawn until Material() clones it;
 * from then on the clone is.
 */
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void RichTextLabel::SetText(const std::string& value) {
    text = value;
}

const std::vector<RichText::Run>& RichTextLabel::Runs() const {
    // The scene file writes `text` directly, so the cache is checked against it.
    if (!parsed_ || parsedText_ != text) {
        runs_ = RichText::Parse(text);
        parsedText_ = text;
        parsed_ = true;
    }
    return runs_;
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
        // Stored, so later calls return the same object.
        fontMaterial = DefaultFontMaterial();
    }
    return fontMaterial;
}

void RichTextLabel::SetSharedMaterial(MaterialRef material) {
    fontMaterial = std::move(material);
    // Changes made to the old copy are lost; the next Material() call clones the new material.
    material_.reset();
}

const MaterialRef& RichTextLabel::Material() {
    if (!material_) {
        material_ = SharedMaterial()->Clone();
    }
    return material_;
}

const MaterialRef& RichTextLabel::RenderMaterial() const {
    return material_ ? material_ : SharedMaterial();
}

}  // namespace orbrace
