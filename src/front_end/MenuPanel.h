#pragma once

#include "front_end/MenuPanelType.h"
#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// Marks the root object of one main-menu panel.
class MenuPanel final : public Component {
public:
    MenuPanelType type = MenuPanelType::None;

    // A scene file names a component by its "type" key, so the field is read as "panelType".
    static void Reflect(TypeBuilder<MenuPanel>& t) { t.Field("panelType", &MenuPanel::type); }
};

}  // namespace orbrace
