#pragma once

#include <cstdint>

#include "modes/ModeData.h"
#include "platform/core/ModeOption.h"
#include "race_types/Element.h"

namespace orbrace {

// A run of races of one human against computer players whose level rises with each win.
class MarathonData final : public ModeData {
public:
    static constexpr int32_t MAX_LEVEL = ModeOption::MAX_MARATHON_LEVEL;

    MarathonData* AsMarathon() override { return this; }

    // The next race of the run, after a win; a run at MAX_LEVEL stays there.
    void RaiseLevel();

    // Enters the level reached, with the chosen element, into the stored best results and
    // marks it as the newest entry for the main menu.
    void SaveLastScore() const;

    // Number of the current race; also the computer players' skill level and the sky.
    int32_t level = 1;
    // The human's orb, chosen on level 1; None until then.
    Element element = Element::None;
};

}  // namespace orbrace
