#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"

namespace orbrace {

// A label drawn as signed-distance-field text with inline colour markup (see RichText). Its
// look comes from a font material with the properties "_FaceColor", "_OutlineColor" and
// "_FaceDilate" (-1: letters vanished, 0: normal). Material() gives the label its own copy
// of that material on first use, so animating one label never changes another label that
// uses the same font. Not a pointer target unless asked.
class RichTextLabel final : public Graphic {
public:
    static constexpr std::string_view FACE_COLOR = "_FaceColor";
    static constexpr std::string_view OUTLINE_COLOR = "_OutlineColor";
    static constexpr std::string_view FACE_DILATE = "_FaceDilate";
    static constexpr std::string_view SDF_SHADER = "TextSdf";

    RichTextLabel() : Graphic(glm::vec4(1.0f), false) {}

    static void Reflect(TypeBuilder<RichTextLabel>& t) {
        ReflectGraphic(t);
        t.TranslatedField("text", &RichTextLabel::text);
        t.Field("fontSize", &RichTextLabel::fontSize);
        t.Field("alignment", &RichTextLabel::alignment);
        t.Field("fontMaterial", &RichTextLabel::fontMaterial);
        t.Method("SetText", &RichTextLabel::SetText);
    }

    // With markup.
    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    // The text as shown, in coloured runs; a run without a colour uses Color().
    const std::vector<RichText::Run>& Runs() const;
    // The characters shown, without markup.
    std::string DisplayText() const;

    // Canvas units (the height of a line).
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }

    // The font material as set in the scene, shared with other labels; when none is set, a
    // plain white SDF material of this label's own.
    const MaterialRef& SharedMaterial() const;
    // Replaces the font material and drops this label's copy of the old one.
    void SetSharedMaterial(MaterialRef material);
    // This label's own copy of the font material, made on first access.
    const MaterialRef& Material();
    bool HasOwnMaterial() const { return material_ != nullptr; }
    // What the renderer draws with: the label's copy if it has one, else the shared one.
    const MaterialRef& RenderMaterial() const;

    static MaterialRef DefaultFontMaterial();

private:
    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    mutable MaterialRef fontMaterial;

    MaterialRef material_;
    mutable std::vector<RichText::Run> runs_;
    mutable std::string parsedText_;
    mutable bool parsed_ = false;
};

}  // namespace orbrace
