#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

// For trying out text animation in the sandbox: the label's letters grow out of nothing
// ("_FaceDilate" from -1 to 0) for `growSeconds` of real time, hold as long, and start
// over. It works on the label's own material copy, so other labels stay as they are.
class LabelGrowDemo final : public Component {
public:
    static void Reflect(TypeBuilder<LabelGrowDemo>& t) {
        t.Field("label", &LabelGrowDemo::label).Field("growSeconds", &LabelGrowDemo::growSeconds);
    }

    void Update() override;

private:
    Ref<RichTextLabel> label;
    float growSeconds = 1.5f;
    float clock_ = 0.0f;
};

}  // namespace orbrace
