#pragma once

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Button;
class RichTextLabel;

// One line of the settings screen: which setting it shows, its value, and the arrows that
// change it (for a key, either arrow asks for the new key).
class SettingRow final : public Component {
public:
    // "MusicVolume", "EffectsVolume", "Mute", "Fullscreen", "WindowSize", "VSync",
    // "Quality", "FrameRate", "KeyUp", "KeyDown", "KeyPlay" or "Language".
    std::string setting;
    Ref<RichTextLabel> valueText;
    Ref<Button> previousButton;
    Ref<Button> nextButton;

    static void Reflect(TypeBuilder<SettingRow>& t);

    bool IsKey() const { return setting.rfind("Key", 0) == 0; }
};

}  // namespace orbrace
