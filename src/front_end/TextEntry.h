#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbrace {

// One line of a form, typed with the keyboard (the keys of its characters, Shift for capitals,
// Backspace) or with a gamepad: left and right choose a character of the field's set on an
// on-screen picker, the south button adds it; the picker's last choice deletes. Only the
// field's characters get in, so what is typed always makes valid message text.
class TextEntry {
public:
    enum class Kind { Address, Port, Name, Password };

    TextEntry(Kind kind, size_t maxBytes);

    const std::string& Text() const { return text_; }
    // Keeps the characters of the field's set, within its length.
    void SetText(std::string_view text);
    // The keys pressed this frame; true when the text changed.
    bool TypeFromKeyboard();
    // Moves the picker by `step` characters, round.
    void StepPicker(int step);
    // Adds the picker's character, or deletes the last one on the picker's delete choice.
    void TakePicked();
    // What the field shows: the text (stars for a password) and, while it has the focus, the
    // picker's choice in brackets.
    std::string Shown(bool focused) const;

    static constexpr const char* DELETE_CHOICE = "<-";

private:
    std::string_view Characters() const;
    void Add(char c);
    void DeleteLast();
    void TypeKeysAsOnAUsKeyboard();

    Kind kind_;
    size_t maxBytes_;
    std::string text_;
    // Index into Characters(); its size is the delete choice.
    size_t picker_ = 0;
};

}  // namespace orbrace
