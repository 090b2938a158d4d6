// The intro without its video: the still logo takes its place, and the preloaded menu waits
// behind the fade to black.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "front_end/IntroManager.h"
#include "front_end/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"
#include "util/Fader.h"

namespace orbrace::test {
namespace {

constexpr double FRAME = TestEngine::FRAME_SECONDS;

// Seconds from the scene's start to the first frame at which something held.
struct Moment {
    std::optional<double> at;
    void Note(bool holds, int frame) {
        if (holds && !at) {
            at = frame * FRAME;
        }
    }
};

TEST(IntroManagerTest, AMissingVideoShowsTheStillLogoAndTheMenuWaitsForTheFadeToBlack) {
    TestEngine t{TestData() / "front_end"};
    Log::Capture log;
    SceneLoader::levelName.clear();
    Scene& intro = t.LoadScene("Intro");
    GameObject& logo = *intro.Find("Canvas/Still Logo");
    auto* fader = intro.FindObjectOfType<Fader>();
    auto* loader = intro.FindObjectOfType<SceneLoader>();
    ASSERT_TRUE(fader && loader);
    EXPECT_FALSE(logo.ActiveSelf()) << "the still logo is hidden until it is needed";

    Moment logoShown;
    Moment logoClear;  // the fade-in over the logo has ended
    Moment preload;
    Moment loaded;
    bool blackWhenLogoShown = false;
    bool blackAtSwitch = false;
    int frame = 0;
    while (SceneManager::I().ActiveScene()->Name() == "Intro" && frame < 600) {
        if (!logoShown.at && logo.ActiveSelf()) {
            // Shown behind the mask at black; the fade-in may have begun this very frame.
            blackWhenLogoShown = fader->GetGameObject().GetComponent<Image>()->Color().a > 0.9f;
        }
        logoShown.Note(logo.ActiveSelf(), frame);
        logoClear.Note(logoShown.at && !fader->ImageActive(), frame);
        preload.Note(SceneLoader::levelName == "MainMenu", frame);
        loaded.Note(loader->loadingDone(), frame);
        blackAtSwitch = fader->Faded();
        t.Frame();
        ++frame;
    }
    ASSERT_EQ(SceneManager::I().ActiveScene()->Name(), "MainMenu");
    EXPECT_TRUE(log.Contains("could not be played; showing the still logo")) << log.Text();
    ASSERT_TRUE(logoShown.at && logoClear.at && preload.at && loaded.at);

    EXPECT_LT(*logoShown.at, 0.1) << "no wait for a video that cannot be opened";
    EXPECT_TRUE(blackWhenLogoShown) << "the logo appears behind a black mask";
    EXPECT_NEAR(*logoClear.at - *logoShown.at, 0.5, 3 * FRAME) << "then fades in";
    EXPECT_NEAR(*preload.at - *logoClear.at, 2.0, 6 * FRAME) << "and stays 2 s on its own";
    EXPECT_GE(*loaded.at - *preload.at, 1.0) << "the loader's minimum time";
    // Held: the menu is ready, but it only replaces the intro once the fade-out is black.
    const double switchAt = frame * FRAME;
    EXPECT_GE(switchAt - *loaded.at, 0.5 - FRAME);
    EXPECT_TRUE(blackAtSwitch);
    SceneLoader::levelName.clear();
}

// Whatever is wrong with the logo video file, the log has one line about it (naming the file),
// not one from the player and another from the intro.
TEST(IntroManagerTest, ABrokenVideoIsOneLineOfTheLog) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not a video", "this is no video at all, only text in a file named .mp4\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAssets files;
        std::filesystem::copy(TestData() / "front_end", files.Root(),
                              std::filesystem::copy_options::recursive);
        // The advert's video is in place, so that every line is about the logo.
        std::filesystem::create_directories(files.Root() / "raw/Videos");
        std::filesystem::copy_file(GameAssets() / "raw/Videos/HouseAdvert.mp4",
                                   files.Root() / "raw/Videos/HouseAdvert.mp4");
        if (c.content != nullptr) {
            files.Write("raw/Videos/QuiroLogo.mp4", c.content);
        }
        TestEngine t{files.Root()};
        Log::Capture log;
        SceneLoader::levelName.clear();
        t.LoadScene("Intro");
        t.Frames(60);
        EXPECT_EQ(log.Count(Log::Level::Error) + log.Count(Log::Level::Warning), 1) << log.Text();
        EXPECT_TRUE(log.Contains("QuiroLogo.mp4")) << log.Text();
        SceneLoader::levelName.clear();
    }
}

}  // namespace
}  // namespace orbrace::test
