#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Image;
class RichTextLabel;

// A dark panel behind a race text (on an image placed before the label in the canvas), seen
// exactly as much as the text's letters are: the alert line, the start and victory texts stay
// readable over the light track and the bright sky alike.
class TextBacking final : public Component {
public:
    static void Reflect(TypeBuilder<TextBacking>& t);

    void Awake() override;
    void LateUpdate() override;

    // The panel's opacity while its text is fully shown.
    float Opacity() const;

    Ref<RichTextLabel> label;
    // Opacity (0..1) of the panel behind fully shown letters.
    float opacity = 0.8f;

private:
    Ref<Image> image_;
};

}  // namespace orbrace
