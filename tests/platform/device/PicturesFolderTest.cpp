#include <string>

#include <gtest/gtest.h>

#include "platform/device/PicturesFolder.h"

namespace orbrace {
namespace {

struct UserDirsCase {
    const char* text;
    const char* expected;  // empty: the text names no folder
};

class PicturesFolderTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(PicturesFolderTest, TheUserDirsFileNamesTheFolder) {
    EXPECT_EQ(PicturesFolder::FromUserDirs(GetParam().text, "/home/ada").string(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PicturesFolderTest,
    ::testing::Values(
        UserDirsCase{"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/ada/Bilder"},
        UserDirsCase{"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        UserDirsCase{"XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/ada/Pictures"},
        // Relative paths are not allowed by the file's format; a stray line is not a folder.
        UserDirsCase{"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        UserDirsCase{"  XDG_PICTURES_DIR=\"/x\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        UserDirsCase{"", ""}));

}  // namespace
}  // namespace orbrace
