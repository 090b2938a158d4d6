#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class Image;
class RichTextLabel;

// One panel of the online lobby, as a panel of the player selection: who drives this orb (a
// joined player's name, a computer level, or open), whether they are ready, and which panel
// is the viewer's own. A click on it is the leader's change of an open or computer panel.
class LobbyPanel final : public Component {
public:
    // 1 to 4, the orb's panel.
    int number = 1;
    Ref<RichTextLabel> nameText;
    Ref<RichTextLabel> stateText;
    Ref<Image> background;
    Ref<Button> button;

    static void Reflect(TypeBuilder<LobbyPanel>& t);
};

}  // namespace orbrace
