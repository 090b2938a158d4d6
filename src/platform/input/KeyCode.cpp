/*
 * Converts key names to codes and back. Irregular names come from one table searched in both
 * directions; the rest are computed as an offset from the first code of a run, so letters, digits,
 * keypad digits, function keys, mouse buttons and joystick buttons must each stay consecutive in
 * the enum. Parsing ignores case and yields nullopt for a name it does not know, while formatting
 * writes lower case and falls back to "none", which does not parse back.
 */
#include "platform/input/KeyCode.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <utility>

#include <fmt/format.h>

namespace orbrace {

namespace {

using namespace input_limits;

constexpr int MOUSE0 = static_cast<int>(KeyCode::Mouse0);
constexpr int ANY_JOYSTICK_BUTTON0 = static_cast<int>(KeyCode::JoystickButton0);
constexpr int LAST_JOYSTICK_BUTTON = static_cast<int>(KeyCode::Joystick4Button19);

// Keys whose names are not built from a number.
constexpr std::pair<std::string_view, KeyCode> NAMED_KEYS[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"pause", KeyCode::Pause},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"[.]", KeyCode::KeypadPeriod},
    {"[/]", KeyCode::KeypadDivide},
    {"[*]", KeyCode::KeypadMultiply},
    {"[-]", KeyCode::KeypadMinus},
    {"[+]", KeyCode::KeypadPlus},
    {"enter", KeyCode::KeypadEnter},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown},
    {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift},
    {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl},
    {"right alt", KeyCode::RightAlt},
    {"left alt", KeyCode::LeftAlt},
};

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Reads a whole decimal number in [0, limit); nullopt otherwise.
std::optional<int> ReadIndex(std::string_view text, int limit) {
    int value = -1;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit, so the end check rejects "12a"; empty, overflowing
    // and "+5" inputs fail through ec, and "-1" parses but fails the range check.
    if (ec != std::errc() || ptr != end || value < 0 || value >= limit) {
        return std::nullopt;
    }
    return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of reading past its end.
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<KeyCode> JoystickFromName(std::string_view rest) {
    // rest is "button N" or "J button N".
    int joystick = 0;
    if (!StartsWith(rest, "button ")) {
        const size_t space = rest.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        // The limit is one above the joystick count because joysticks are numbered from 1. An
        // explicit 0 is refused, since 0 is the internal number for any joystick, written by
        // leaving the number out.
        auto number = ReadIndex(rest.substr(0, space), JOYSTICK_COUNT + 1);
        if (!number || *number == 0) {
            return std::nullopt;
        }
        joystick = *number;
        rest = rest.substr(space + 1);
        if (!StartsWith(rest, "button ")) {
            return std::nullopt;
        }
    }
    // Seven is the length of "button ". For "2 button 5", joystick is 2 by now and rest is "button
    // 5", so the index read is 5.
    auto button = ReadIndex(rest.substr(7), JOYSTICK_BUTTON_COUNT);
    if (!button) {
        return std::nullopt;
    }
    return JoystickButtonKey(joystick, *button);
}

}  // namespace

// Codes lie in blocks of JOYSTICK_BUTTON_COUNT, the any-joystick block first. With 20 buttons per
// block, joystick 2 button 5 is 2 * 20 + 5 = 45 past JoystickButton0. An out-of-range button would
// land in a neighbouring block, so callers check ranges before they call.
KeyCode JoystickButtonKey(int joystick, int button) {
    assert(joystick >= 0 && joystick <= JOYSTICK_COUNT);
    assert(button >= 0 && button < JOYSTICK_BUTTON_COUNT);
    return static_cast<KeyCode>(ANY_JOYSTICK_BUTTON0 + joystick * JOYSTICK_BUTTON_COUNT + button);
}

KeyCode MouseButtonKey(int button) {
    assert(button >= 0 && button < MOUSE_BUTTON_COUNT);
    return static_cast<KeyCode>(MOUSE0 + button);
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const std::string lowered = Lowered(name);
    const std::string_view n = lowered;
    for (const auto& [keyName, key] : NAMED_KEYS) {
        if (keyName == n) {
            return key;
        }
    }
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    }
    if (n.size() == 3 && n[0] == '[' && n[2] == ']' && n[1] >= '0' && n[1] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (n[1] - '0'));
    }
    // A lone "f" was already taken as the letter above. The limit of 13 admits f1 to f12, so "f5"
    // becomes F1 + 4, while "f0" and "f13" give nullopt.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        if (auto f = ReadIndex(n.substr(1), 13); f && *f >= 1) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + *f - 1);
        }
        return std::nullopt;
    }
    if (StartsWith(n, "mouse ")) {
        if (auto button = ReadIndex(n.substr(6), MOUSE_BUTTON_COUNT)) {
            return MouseButtonKey(*button);
        }
        return std::nullopt;
    }
    if (StartsWith(n, "joystick ")) {
        return JoystickFromName(n.substr(9));
    }
    return std::nullopt;
}

std::string KeyCodeName(KeyCode key) {
    for (const auto& [keyName, named] : NAMED_KEYS) {
        if (named == key) {
            return std::string(keyName);
        }
    }
    const int code = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) {
        return std::string(1, static_cast<char>('a' + (code - static_cast<int>(KeyCode::A))));
    }
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
        return std::string(1, static_cast<char>('0' + (code - static_cast<int>(KeyCode::Alpha0))));
    }
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9) {
        return fmt::format("[{}]", code - static_cast<int>(KeyCode::Keypad0));
    }
    if (key >= KeyCode::F1 && key <= KeyCode::F12) {
        return fmt::format("f{}", code - static_cast<int>(KeyCode::F1) + 1);
    }
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6) {
        return fmt::format("mouse {}", code - MOUSE0);
    }
    if (code >= ANY_JOYSTICK_BUTTON0 && code <= LAST_JOYSTICK_BUTTON) {
        // Reverses JoystickButtonKey: with 20 buttons per block, offset 45 gives joystick 45 / 20
        // = 2 and button 45 % 20 = 5. Quotient 0 is the any-joystick block, whose name carries no
        // number.
        const int joystick = (code - ANY_JOYSTICK_BUTTON0) / JOYSTICK_BUTTON_COUNT;
        const int button = (code - ANY_JOYSTICK_BUTTON0) % JOYSTICK_BUTTON_COUNT;
        return joystick == 0 ? fmt::format("joystick button {}", button)
                             : fmt::format("joystick {} button {}", joystick, button);
    }
    return "none";
}

}  // namespace orbrace
