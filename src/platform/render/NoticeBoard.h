#pragma once

#include <string>

namespace orbrace {

// Where a short line shown over everything at the bottom of the screen goes ("Sound off", a
// saved screenshot). The services below the user interface tell the player through it; the
// interface renderer draws it.
class NoticeBoard {
public:
    static constexpr double NOTICE_SECONDS = 2.0;

    virtual ~NoticeBoard() = default;

    // Shows `text` for `seconds` of real time; a new one replaces it.
    virtual void ShowNotice(std::string text, double seconds = NOTICE_SECONDS) = 0;

    // The running engine's board, or null (no engine, or no interface drawn).
    static NoticeBoard* Find();
};

}  // namespace orbrace
