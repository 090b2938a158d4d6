#pragma once

#include "front_end/MenuPanelType.h"
#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// Marks the root object of one main-menu panel.
class MenuPanel final : public Component {
public:
    MenuPanelType type = MenuPanelType::None;

    static void Reflect(TypeBuilder<MenuPanel>& t) { t.Field("type", &MenuPanel::type); }
};

}  // namespace orbrace
