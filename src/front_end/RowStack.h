#pragma once

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// Lays the active children of its object out from the top down, `spacing` canvas units apart
// (the high-score rows are made at run time from one template, all at the same place).
class RowStack final : public Component {
public:
    // Canvas units from one row's anchored position to the next.
    float spacing = 64.0f;

    static void Reflect(TypeBuilder<RowStack>& t) { t.Field("spacing", &RowStack::spacing); }

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace orbrace
