#pragma once

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "studio_intro/Item.h"

namespace orbrace::Orvane::Intro {

// The layered items of the logo, zoomed about this object's position.
class SpaceController final : public Component {
public:
    std::vector<Ref<Item>> itemArray;

    void Awake() override;
    void RefreshItems(float zoomMultiplier);
};

}  // namespace orbrace::Orvane::Intro
