#pragma once

#include <filesystem>
#include <string>

namespace orbrace {

// Where the player's pictures go, as the desktop says: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs, the
// file xdg-user-dir reads), else the working folder.
class PicturesFolder {
public:
    static std::filesystem::path Find();
    // The folder named by a user-dirs.dirs text (`XDG_PICTURES_DIR="$HOME/Pictures"`), with
    // $HOME replaced by `home`; empty when the text names none.
    static std::filesystem::path FromUserDirs(const std::string& text, const std::string& home);
};

}  // namespace orbrace
