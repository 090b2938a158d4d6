/*
 * Binds the lobby panel's fields to names through the type builder; the component has no behaviour
 * of its own, and LobbyScreen fills and wires it.
 */
#include "front_end/LobbyPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void LobbyPanel::Reflect(TypeBuilder<LobbyPanel>& t) {
    t.Field("number", &LobbyPanel::number)
        .Field("nameText", &LobbyPanel::nameText)
        .Field("stateText", &LobbyPanel::stateText)
        .Field("background", &LobbyPanel::background)
        .Field("button", &LobbyPanel::button);
}

}  // namespace orbrace
