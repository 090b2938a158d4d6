#pragma once

#include <optional>
#include <string>

#include "front_end/MenuPanelType.h"
#include "platform/core/Component.h"

namespace orbrace {

// What the main menu shows again after its scene is read anew (a change of language does
// that, since texts are translated as a scene is read): the panel and, on the settings
// screen, the row to focus. It waits among the persistent objects for the next menu.
class MenuReopen final : public Component {
public:
    struct Note {
        MenuPanelType panel = MenuPanelType::None;
        std::string focusedSetting;
    };

    // Leaves the note, replacing any earlier one.
    static void Leave(Note note);
    // The note left, which is then gone; nullopt when there is none.
    static std::optional<Note> Take();

private:
    Note note_;
};

}  // namespace orbrace
