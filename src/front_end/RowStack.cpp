/*
 * Places the rows by counting only active children that have a RectTransform, so hidden ones leave
 * no gap.
 */
#include "front_end/RowStack.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

void RowStack::Arrange() {
    int row = 0;
    for (const auto& child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        if (auto* rect = child->GetComponent<RectTransform>()) {
            // Rows go down along negative y: with a spacing of 64, row 2 sits at -128.
            rect->SetAnchoredPosition({0.0f, -spacing * static_cast<float>(row)});
            ++row;
        }
    }
}

}  // namespace orbrace
