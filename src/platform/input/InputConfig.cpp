/*
 * Turns JSON bindings into an InputConfig and answers lookups and key changes by name. LoadFile
 * and LoadOrDefaults fetch a parsed document and pass it to Parse, which gives it to a fresh
 * InputConfigReader; Defaults sends the embedded text down the same path. The reader's bool steps
 * stop at the first bad value and leave their message in error_, which Read turns into a failed
 * Result, so a half-read config never gets out. LoadFile hands a failure to its caller, while
 * LoadOrDefaults logs it and falls back to the built-in bindings.
 */
#include "platform/input/InputConfig.h"

#include <cassert>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/SceneReader.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

// The same bindings as the shipped assets/input.json, so a broken or missing file still
// leaves the game playable.
constexpr const char* DEFAULT_BINDINGS = R"json(
{
  "axes": {
    "Vertical": {"positive": ["up", "w"], "negative": ["down", "s"], "sensitivity": 3, "gravity": 3, "deadZone": 0.001, "snap": true},
    "VerticalJoystick1": {"positive": ["joystick 1 button 11"], "negative": ["joystick 1 button 12"], "joystickAxis": {"joystick": 1, "axis": 1, "invert": true}, "sensitivity": 3, "gravity": 3, "deadZone": 0.2, "snap": true},
    "VerticalJoystick2": {"positive": ["joystick 2 button 11"], "negative": ["joystick 2 button 12"], "joystickAxis": {"joystick": 2, "axis": 1, "invert": true}, "sensitivity": 3, "gravity": 3, "deadZone": 0.2, "snap": true},
    "VerticalJoystick3": {"positive": ["joystick 3 button 11"], "negative": ["joystick 3 button 12"], "joystickAxis": {"joystick": 3, "axis": 1, "invert": true}, "sensitivity": 3, "gravity": 3, "deadZone": 0.2, "snap": true},
    "VerticalJoystick4": {"positive": ["joystick 4 button 11"], "negative": ["joystick 4 button 12"], "joystickAxis": {"joystick": 4, "axis": 1, "invert": true}, "sensitivity": 3, "gravity": 3, "deadZone": 0.2, "snap": true},
    "MenuVertical": {"positive": ["up", "joystick button 11"], "negative": ["down", "joystick button 12"], "joystickAxis": {"joystick": 0, "axis": 1, "invert": true}, "sensitivity": 1000, "gravity": 1000, "deadZone": 0.5, "snap": true},
    "MenuHorizontal": {"positive": ["right", "joystick button 14"], "negative": ["left", "joystick button 13"], "joystickAxis": {"joystick": 0, "axis": 0}, "sensitivity": 1000, "gravity": 1000, "deadZone": 0.5, "snap": true}
  },
  "buttons": {
    "Fire1": ["return", "enter", "space"],
    "Fire1Joystick1": ["joystick 1 button 0"],
    "Fire1Joystick2": ["joystick 2 button 0"],
    "Fire1Joystick3": ["joystick 3 button 0"],
    "Fire1Joystick4": ["joystick 4 button 0"],
    "Click": ["mouse 0"],
    "Submit": ["return", "enter", "space", "joystick button 0"],
    "Pause": ["p", "escape", "joystick button 6"],
    "MenuNext": ["tab"],
    "Cancel": ["escape", "joystick button 1"]
  }
}
)json";

// Members whose name starts with '$' are skipped at each object level, so the JSON can carry
// notes. The empty check comes first because front() on an empty string is undefined; an empty
// name is therefore treated as a real one.
bool IsCommentKey(const std::string& key) {
    return !key.empty() && key.front() == '$';
}

}  // namespace

// Reads one document, keeping the JSON path of the value being read for error messages.
class InputConfigReader {
public:
    explicit InputConfigReader(std::string fileLabel) : file_(std::move(fileLabel)) {}

    // Neither section is required: a document of {} gives a config with no axes and no buttons. A
    // misspelt section name is an error instead of being silently ignored.
    Result<InputConfig> Read(const nlohmann::json& document) {
        InputConfig config;
        if (!document.is_object()) {
            return Fail("/", "expected an object with \"axes\" and \"buttons\"");
        }
        for (const auto& [key, value] : document.items()) {
            const std::string path = "/" + key;
            if (key == "axes") {
                if (!ReadAxes(value, path, config)) {
                    return Error();
                }
            } else if (key == "buttons") {
                if (!ReadButtons(value, path, config)) {
                    return Error();
                }
            } else if (!IsCommentKey(key)) {
                return Fail(path, fmt::format("unknown key \"{}\"", key));
            }
        }
        return config;
    }

private:
    Result<InputConfig> Fail(const std::string& path, const std::string& message) {
        SetError(path, message);
        return Error();
    }
    // Always returns false, so a step can record its message and fail in one statement. The result
    // reads like "input.json: /axes/Vertical/snap: expected true or false".
    bool SetError(const std::string& path, const std::string& message) {
        error_ = fmt::format("{}: {}: {}", file_, path, message);
        return false;
    }
    Result<InputConfig> Error() const { return Result<InputConfig>::Failure(error_); }

    // Appends the keys in file order. An empty array is accepted here; whether a binding may go
    // without keys is up to the caller.
    bool ReadKeys(const nlohmann::json& j, const std::string& path, std::vector<KeyCode>& out) {
        if (!j.is_array()) {
            return SetError(path, "expected an array of key names");
        }
        for (size_t i = 0; i < j.size(); ++i) {
            // The index joins the path, so a bad second key of Fire1 is reported at
            // /buttons/Fire1/1.
            const std::string where = fmt::format("{}/{}", path, i);
            if (!j[i].is_string()) {
                return SetError(where, "expected a key name");
            }
            auto key = KeyCodeFromName(j[i].get<std::string>());
            if (!key) {
                return SetError(where,
                                fmt::format("unknown key name \"{}\"", j[i].get<std::string>()));
            }
            out.push_back(*key);
        }
        return true;
    }

    // Both bounds are inclusive, and `out` is written only on success. Whole numbers pass too, so
    // "sensitivity": 3 needs no decimal point.
    bool ReadNumber(const nlohmann::json& j, const std::string& path, float min, float max,
                    float& out) {
        if (!j.is_number()) {
            return SetError(path, "expected a number");
        }
        const float value = j.get<float>();
        if (value < min || value > max) {
            return SetError(path, fmt::format("{} is outside {} to {}", value, min, max));
        }
        out = value;
        return true;
    }

    bool ReadInt(const nlohmann::json& j, const std::string& path, int min, int max, int& out) {
        // A number written as 1.0 is stored as floating point by the JSON library and is refused
        // here, even though its value is whole.
        if (!j.is_number_integer()) {
            return SetError(path, "expected a whole number");
        }
        // The range check runs on the wide type before narrowing. Converted to int first,
        // 4294967297 could wrap to 1 and pass as joystick 1.
        const auto value = j.get<long long>();
        if (value < min || value > max) {
            return SetError(path, fmt::format("{} is outside {} to {}", value, min, max));
        }
        out = static_cast<int>(value);
        return true;
    }

    bool ReadBool(const nlohmann::json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) {
            return SetError(path, "expected true or false");
        }
        out = j.get<bool>();
        return true;
    }

    // Members left out keep the defaults of JoystickAxisBinding: {"axis": 1} means axis 1 of any
    // joystick, not inverted.
    bool ReadJoystickAxis(const nlohmann::json& j, const std::string& path,
                          JoystickAxisBinding& out) {
        if (!j.is_object()) {
            return SetError(path, "expected an object with \"joystick\", \"axis\" and \"invert\"");
        }
        for (const auto& [key, value] : j.items()) {
            const std::string where = path + "/" + key;
            bool ok = true;
            if (key == "joystick") {
                // The upper bound is the count itself because joysticks are numbered from 1 and 0
                // stands for any of them.
                ok = ReadInt(value, where, 0, input_limits::JOYSTICK_COUNT, out.joystick);
            } else if (key == "axis") {
                // Axes are numbered from 0, so the last valid one is the count minus 1.
                // InputManager::JoystickValue indexes the axes array with this number without
                // checking it again, so this bound must hold.
                ok = ReadInt(value, where, 0, input_limits::JOYSTICK_AXIS_COUNT - 1, out.axis);
            } else if (key == "invert") {
                ok = ReadBool(value, where, out.invert);
            } else if (!IsCommentKey(key)) {
                ok = SetError(where, fmt::format("unknown key \"{}\"", key));
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Settings left out keep the defaults of AxisBinding, since the caller passes a newly made
    // one. The members may come in any order; the check that needs all of them waits until the
    // loop is done.
    bool ReadAxis(const std::string& name, const nlohmann::json& j, const std::string& path,
                  AxisBinding& axis) {
        axis.name = name;
        if (!j.is_object()) {
            return SetError(path, "expected an object describing the axis");
        }
        for (const auto& [key, value] : j.items()) {
            const std::string where = path + "/" + key;
            bool ok = true;
            if (key == "positive") {
                ok = ReadKeys(value, where, axis.positive);
            } else if (key == "negative") {
                ok = ReadKeys(value, where, axis.negative);
            } else if (key == "joystickAxis") {
                // Created before its members are read, so an empty object still counts as a
                // joystick axis: axis 0 of any joystick.
                axis.joystickAxis.emplace();
                ok = ReadJoystickAxis(value, where, *axis.joystickAxis);
            } else if (key == "sensitivity") {
                ok = ReadNumber(value, where, 0.0f, 1.0e6f, axis.sensitivity);
            } else if (key == "gravity") {
                ok = ReadNumber(value, where, 0.0f, 1.0e6f, axis.gravity);
            } else if (key == "deadZone") {
                // The limit stays below 1 because PastDeadZone divides by 1 - deadZone.
                ok = ReadNumber(value, where, 0.0f, 0.99f, axis.deadZone);
            } else if (key == "snap") {
                ok = ReadBool(value, where, axis.snap);
            } else if (!IsCommentKey(key)) {
                ok = SetError(where, fmt::format("unknown key \"{}\"", key));
            }
            if (!ok) {
                return false;
            }
        }
        // One source is enough: keys for a single direction, or a joystick axis alone. Empty key
        // arrays count as no keys.
        if (axis.positive.empty() && axis.negative.empty() && !axis.joystickAxis) {
            return SetError(path, "the axis has no keys and no joystick axis");
        }
        return true;
    }

    // A JSON object holds each name once, so names in axes_ are unique and FindAxis has no
    // duplicates to choose between.
    bool ReadAxes(const nlohmann::json& j, const std::string& path, InputConfig& config) {
        if (!j.is_object()) {
            return SetError(path, "expected an object of named axes");
        }
        for (const auto& [name, value] : j.items()) {
            if (IsCommentKey(name)) {
                continue;
            }
            AxisBinding axis;
            if (!ReadAxis(name, value, path + "/" + name, axis)) {
                return false;
            }
            config.axes_.push_back(std::move(axis));
        }
        return true;
    }

    // Unlike an axis, a button may have an empty key list; it is then known by name but reads as
    // not held.
    bool ReadButtons(const nlohmann::json& j, const std::string& path, InputConfig& config) {
        if (!j.is_object()) {
            return SetError(path, "expected an object of named buttons");
        }
        for (const auto& [name, value] : j.items()) {
            if (IsCommentKey(name)) {
                continue;
            }
            ButtonBinding button{name, {}};
            if (!ReadKeys(value, path + "/" + name, button.keys)) {
                return false;
            }
            config.buttons_.push_back(std::move(button));
        }
        return true;
    }

    std::string file_;
    // Meaningful only after a step has returned false. Callers return at once on failure, so the
    // first message is not overwritten.
    std::string error_;
};

Result<InputConfig> InputConfig::LoadFile(const std::filesystem::path& file) {
    auto parsed = SceneReader::ParseFile(file);
    if (!parsed) {
        return Result<InputConfig>::Failure(parsed.ErrorMessage());
    }
    return Parse(parsed.Value(), file.string());
}

// `fileLabel` serves only as the prefix of error messages; nothing is opened here.
Result<InputConfig> InputConfig::Parse(const nlohmann::json& document,
                                       const std::string& fileLabel) {
    return InputConfigReader(fileLabel).Read(document);
}

// The built-in text goes through the same checks as a file, so an edit to it must satisfy every
// rule of the reader. Malformed JSON throws from json::parse before the assert is reached.
InputConfig InputConfig::Defaults() {
    auto parsed = Parse(nlohmann::json::parse(DEFAULT_BINDINGS), "built-in input bindings");
    assert(parsed.Ok() && "the built-in input bindings must be valid");
    return parsed.Value();
}

InputConfig InputConfig::LoadOrDefaults(Assets& assets) {
    auto path = assets.Resolve(FILE_NAME);
    if (!path) {
        Log::Error("{} not found in {}; using the built-in input bindings", FILE_NAME,
                   assets.Paths().Root().string());
        return Defaults();
    }
    // Through the shared store when there is one: each simulated race's engine reads it.
    auto parsed = assets.ParseJson(*path);
    // A JSON syntax error and a binding error end up in the same Result, so one log line and one
    // fallback below serve both.
    auto loaded = parsed ? Parse(*parsed.Value(), path->string())
                         : Result<InputConfig>::Failure(parsed.ErrorMessage());
    if (!loaded) {
        Log::Error("{}; using the built-in input bindings", loaded.ErrorMessage());
        return Defaults();
    }
    return std::move(loaded.Value());
}

// The match is exact and case-sensitive. The pointer refers to an element of axes_, so it must not
// be kept once the config is replaced or destroyed; InputManager::GetAxis also relies on it to
// work out the axis's position in the list.
const AxisBinding* InputConfig::FindAxis(std::string_view name) const {
    for (const AxisBinding& axis : axes_) {
        if (axis.name == name) {
            return &axis;
        }
    }
    return nullptr;
}

const ButtonBinding* InputConfig::FindButton(std::string_view name) const {
    for (const ButtonBinding& button : buttons_) {
        if (button.name == name) {
            return &button;
        }
    }
    return nullptr;
}

// Replaces both key lists as a whole, so a caller changing one direction must pass the other
// again. The joystick axis, dead zone and speeds stay as they were, and an unknown name changes
// nothing.
bool InputConfig::SetAxisKeys(std::string_view name, std::vector<KeyCode> positive,
                              std::vector<KeyCode> negative) {
    for (AxisBinding& axis : axes_) {
        if (axis.name == name) {
            axis.positive = std::move(positive);
            axis.negative = std::move(negative);
            return true;
        }
    }
    return false;
}

// Replaces the whole list instead of adding to it; an unknown name adds no button.
bool InputConfig::SetButtonKeys(std::string_view name, std::vector<KeyCode> keys) {
    for (ButtonBinding& button : buttons_) {
        if (button.name == name) {
            button.keys = std::move(keys);
            return true;
        }
    }
    return false;
}

}  // namespace orbrace
