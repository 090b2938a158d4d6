#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace orbrace {

// A plain text label: one colour, no markup. Not a pointer target unless asked, so that a
// caption never swallows a press meant for what lies beneath it.
class Text final : public Graphic {
public:
    Text() : Graphic(glm::vec4(0.196f, 0.196f, 0.196f, 1.0f), false) {}

    static void Reflect(TypeBuilder<Text>& t) {
        ReflectGraphic(t);
        t.TranslatedField("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("alignment", &Text::alignment);
        t.Method("SetText", &Text::SetText);
    }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    // Canvas units (the height of a line).
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }

private:
    std::string text;
    float fontSize = 14.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
};

}  // namespace orbrace
