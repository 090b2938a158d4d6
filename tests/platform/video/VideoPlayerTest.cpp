/*
 * Runs a video player frame by frame against a short reference clip, and checks how paths into the
 * raw data folder are resolved. The fixture owns a test engine with an empty scene; Player() puts
 * a player on a new object and gives it a URL, after which a test calls Prepare or Play and steps
 * the engine. Preparation completes in a later frame, not inside the call, so length and texture
 * are read after at least one frame. The time scale is global state shared by the tests.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/video/RawDataPath.h"
#include "platform/video/VideoPlayer.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

constexpr double LOGO_SECONDS = 183.0 / 30.0;  // the generator's frame count over its rate
constexpr const char* LOGO = "Videos/QuiroLogo.mp4";

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() : scene(t.EmptyScene()) {}
    // One test sets the time scale to 0; without this reset the tests after it in the same process
    // would start with game time frozen.
    ~VideoPlayerTest() override { Time::SetTimeScale(1.0f); }

    VideoPlayer& Player(const std::string& url = LOGO) {
        auto& player = scene.CreateObject("Screen").AddComponent<VideoPlayer>();
        player.SetUrl(url);
        return player;
    }

    // Declared before scene: members are initialised in declaration order, and scene is bound to
    // what t.EmptyScene() returns.
    test::TestEngine t;
    Scene& scene;
};

TEST_F(VideoPlayerTest, PreparesPlaysAndEndsAtItsLength) {
    VideoPlayer& player = Player();
    int prepared = 0;
    int ended = 0;
    player.prepareCompleted = [&](VideoPlayer&) { ++prepared; };
    player.loopPointReached = [&](VideoPlayer&) { ++ended; };
    player.Prepare();
    EXPECT_FALSE(player.IsPrepared());
    t.Frame();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_NEAR(player.Length(), LOGO_SECONDS, 0.05);
    ASSERT_NE(player.TargetTexture(), nullptr);
    EXPECT_EQ(player.TargetTexture()->Width(), 1280);
    EXPECT_EQ(player.TargetTexture()->Height(), 720);

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    int frames = 0;
    // The cap ends the loop if the video never finishes; a correct run takes about 6.1 x 60 = 366
    // frames.
    while (player.IsPlaying() && frames < 1000) {
        t.Frame();
        ++frames;
    }
    // 6.1 s of 1/60 s frames.
    EXPECT_NEAR(frames, LOGO_SECONDS * 60.0, 2.0);
    EXPECT_EQ(ended, 1);
    // The time stays at the end, so a caller can tell the video did play.
    EXPECT_NEAR(player.Time(), player.Length(), 1e-9);
    t.Frames(10);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, TimeFollowsTheRealClockAndPauseHoldsIt) {
    VideoPlayer& player = Player();
    // With game time frozen, 60 frames must still bring the player to 1.0 s, so its clock cannot
    // be the scaled one.
    Time::SetTimeScale(0.0f);
    player.Play();  // prepares first
    EXPECT_FALSE(player.IsPrepared());
    t.Frame();
    EXPECT_TRUE(player.IsPlaying());
    t.Frames(60);
    EXPECT_NEAR(player.Time(), 1.0, 1e-3);
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    t.Frames(60);
    EXPECT_NEAR(player.Time(), 1.0, 1e-3);
    player.Stop();
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
}

TEST_F(VideoPlayerTest, LoopingVideoWrapsAndKeepsPlaying) {
    VideoPlayer& player = Player();
    player.isLooping = true;
    int loops = 0;
    player.loopPointReached = [&](VideoPlayer&) { ++loops; };
    player.Play();
    t.Frame();
    t.Frames(420);  // 7 s: one loop and 0.9 s into the next
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(player.Time(), 7.0 - LOGO_SECONDS, 1e-3);
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsAgain) {
    VideoPlayer& player = Player();
    player.Play();
    t.Frames(420);  // past the end
    ASSERT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
}

TEST_F(VideoPlayerTest, MissingFileIsLoggedAndNeverPrepares) {
    Log::Capture log;
    VideoPlayer& player = Player("Videos/NoSuchVideo.mp4");
    player.Prepare();
    player.Play();
    t.Frames(10);
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Time(), 0.0);
    EXPECT_GE(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchVideo.mp4"));
}

TEST_F(VideoPlayerTest, PathsOutsideTheRawDataFolderAreRefused) {
    // The form of a path counts as well as its target: the second entry leads back to the clip
    // inside the folder, yet is refused for leaving it on the way. The last entry is the folder
    // itself, not a file in it.
    const std::string refused[] = {"/etc/passwd",
                                   "../raw/Videos/QuiroLogo.mp4",
                                   "Videos/../../audio/Explosion.wav",
                                   (RawDataPath() / ".." / "audio" / "Explosion.wav").string(),
                                   "Videos\\QuiroLogo.mp4",
                                   RawDataPath().string()};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        Log::Capture log;
        VideoPlayer& player = Player(url);
        // SetUrl does the refusing: the URL is already empty here, before Prepare is called.
        EXPECT_EQ(player.Url(), "");
        EXPECT_EQ(log.Count(Log::Level::Error), 1);
        player.Prepare();
        t.Frame();
        EXPECT_FALSE(player.IsPrepared());
    }
}

// The intro joins the raw data folder, "Videos" and the file name into one path.
TEST_F(VideoPlayerTest, AbsolutePathInsideTheRawDataFolderIsAccepted) {
    VideoPlayer& player = Player((RawDataPath() / "Videos" / "QuiroLogo.mp4").string());
    player.Prepare();
    t.Frame();
    EXPECT_TRUE(player.IsPrepared());
    EXPECT_NEAR(player.Length(), LOGO_SECONDS, 0.05);
}

TEST(RawData, IsTheRawFolderOfTheAssets) {
    test::TestEngine t;
    EXPECT_EQ(RawDataPath(), test::GameAssets() / "raw");
    EXPECT_TRUE(std::filesystem::is_regular_file(RawDataPath() / "Videos" / "QuiroLogo.mp4"));
    EXPECT_EQ(ResolveRawDataPath(LOGO), RawDataPath() / "Videos" / "QuiroLogo.mp4");
}

}  // namespace
}  // namespace orbrace
