/*
 * Edits one form field from either the keyboard or the on-screen picker. Typed keys, picked
 * characters and preset text all go through Add, which alone enforces the field's character set
 * and length. The picker indexes the same set, with one extra position at its end for deleting.
 */
#include "front_end/TextEntry.h"

#include "platform/input/Input.h"

namespace orbrace {

namespace {

constexpr std::string_view DIGITS = "0123456789";
constexpr std::string_view ADDRESS = "0123456789.";
constexpr std::string_view NAME =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -._";

// Works because the letter keys have the codes of lower-case ASCII letters: shifted, 97 becomes 97
// - 97 + 65 = 65, 'A'.
char LetterOf(KeyCode key, bool shifted) {
    const char lower = static_cast<char>(static_cast<int>(key));
    return shifted ? static_cast<char>(lower - 'a' + 'A') : lower;
}

}  // namespace

TextEntry::TextEntry(Kind kind, size_t maxBytes) : kind_(kind), maxBytes_(maxBytes) {}

std::string_view TextEntry::Characters() const {
    switch (kind_) {
        case Kind::Address:
            return ADDRESS;
        case Kind::Port:
            return DIGITS;
        // Names and passwords share the widest set.
        default:
            return NAME;
    }
}

// The field is emptied first, so the argument must not be a view of this field's own text.
// Characters that do not fit are dropped one by one, and later ones may still get in: "1a2" in a
// port field becomes "12".
void TextEntry::SetText(std::string_view text) {
    text_.clear();
    for (const char c : text) {
        Add(c);
    }
}

void TextEntry::Add(char c) {
    // The sets are plain ASCII, so one character is one byte of the limit.
    if (text_.size() < maxBytes_ && Characters().find(c) != std::string_view::npos) {
        text_.push_back(c);
    }
}

void TextEntry::DeleteLast() {
    if (!text_.empty()) {
        text_.pop_back();
    }
}

bool TextEntry::TypeFromKeyboard() {
    const std::string before = text_;
    // Backspace comes before the typed characters, so in a full field both in one frame replace
    // the last character.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        DeleteLast();
    }
    if (Input::typesText()) {
        // The player's own layout says which character a key is (a French keyboard's A is
        // where a US keyboard has Q); anything outside the field's set is left out by Add.
        for (const char c : Input::typed()) {
            Add(c);
        }
    } else {
        TypeKeysAsOnAUsKeyboard();
    }
    // Compares the text itself, so a refused key, or a deletion undone by typing the same
    // character, counts as no change.
    return text_ != before;
}

// Keys pressed in the same frame are added in the order of these checks, not in the order they
// were pressed. Shift affects letters only.
void TextEntry::TypeKeysAsOnAUsKeyboard() {
    for (int d = 0; d <= 9; ++d) {
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d)) ||
            Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + d))) {
            Add(static_cast<char>('0' + d));
        }
    }
    if (Input::GetKeyDown(KeyCode::Period) || Input::GetKeyDown(KeyCode::KeypadPeriod)) {
        Add('.');
    }
    if (Input::GetKeyDown(KeyCode::Minus) || Input::GetKeyDown(KeyCode::KeypadMinus)) {
        Add('-');
    }
    if (Input::GetKeyDown(KeyCode::Space)) {
        Add(' ');
    }
    const bool shifted = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    for (int code = static_cast<int>(KeyCode::A); code <= static_cast<int>(KeyCode::Z); ++code) {
        if (Input::GetKeyDown(static_cast<KeyCode>(code))) {
            Add(LetterOf(static_cast<KeyCode>(code), shifted));
        }
    }
}

void TextEntry::StepPicker(int step) {
    const int choices = static_cast<int>(Characters().size()) + 1;
    // The remainder is taken twice because it keeps the sign in C++. A port field has 11 choices:
    // -1 from 0 becomes 10, the delete choice.
    picker_ =
        static_cast<size_t>(((static_cast<int>(picker_) + step) % choices + choices) % choices);
}

void TextEntry::TakePicked() {
    // The picker stays where it is, so pressing again repeats the character or the deletion.
    if (picker_ >= Characters().size()) {
        DeleteLast();
    } else {
        Add(Characters()[picker_]);
    }
}

std::string TextEntry::Shown(bool focused) const {
    std::string shown = kind_ == Kind::Password ? std::string(text_.size(), '*') : text_;
    if (focused) {
        const std::string choice = picker_ >= Characters().size()
                                       ? std::string(DELETE_CHOICE)
                                       : std::string(1, Characters()[picker_]);
        // A focused port field holding "80" with the picker on its first choice shows "80_  [0]".
        shown += "_  [" + choice + "]";
    }
    return shown;
}

}  // namespace orbrace
