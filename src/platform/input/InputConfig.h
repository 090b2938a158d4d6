#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"
#include "platform/input/KeyCode.h"

namespace orbrace {

class Assets;

struct JoystickAxisBinding {
    int joystick = 0;  // 1 to 4, or 0 for any joystick (the strongest deflection wins)
    int axis = 0;      // see input_limits for the layout
    bool invert = false;
};

// A named axis: keys that push it to +1 and -1, smoothed over time, and optionally a
// joystick axis read as it is (past its dead zone).
struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    std::optional<JoystickAxisBinding> joystickAxis;
    float sensitivity = 3.0f;  // units per second towards a held key's target
    float gravity = 3.0f;      // units per second back to 0 when no key is held
    float deadZone = 0.001f;   // joystick deflections below this read 0
    bool snap = true;          // on reversal, jump to 0 before moving to the other side
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
};

// The named axes and buttons of assets/input.json.
class InputConfig {
public:
    static constexpr const char* FILE_NAME = "input.json";

    // A broken file is an error naming the file and the JSON path of the offending value.
    static Result<InputConfig> LoadFile(const std::filesystem::path& file);
    static Result<InputConfig> Parse(const nlohmann::json& document, const std::string& fileLabel);
    // The bindings the game ships with, used when the file is missing or broken.
    static InputConfig Defaults();
    // input.json from the asset folder; a missing or broken file is logged as an error and
    // the built-in bindings are used instead.
    static InputConfig LoadOrDefaults(Assets& assets);

    const std::vector<AxisBinding>& Axes() const { return axes_; }
    const std::vector<ButtonBinding>& Buttons() const { return buttons_; }
    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;
    // The player's own keys for a name; false when there is no such axis or button.
    bool SetAxisKeys(std::string_view name, std::vector<KeyCode> positive,
                     std::vector<KeyCode> negative);
    bool SetButtonKeys(std::string_view name, std::vector<KeyCode> keys);

private:
    friend class InputConfigReader;
    std::vector<AxisBinding> axes_;
    std::vector<ButtonBinding> buttons_;
};

}  // namespace orbrace
