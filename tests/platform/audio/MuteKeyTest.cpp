/*
 * Scripts presses of the M key into a running engine and checks that a press, not each frame the
 * key is held, flips the mute.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

TEST(MuteKey, MTogglesTheSoundEachTimeItIsPressed) {
    TestEngine t;
    t.EmptyScene();
    AudioSystem* audio = t.engine.GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    t.Script().At(1).TapKey(KeyCode::M).At(5).TapKey(KeyCode::M).At(9).PressKey(KeyCode::M);
    // The checks fall after 3, 7 and 17 frames: past the first tap, the second tap and the held
    // press.
    t.Frames(3);
    EXPECT_TRUE(audio->Muted());
    t.Frames(4);
    EXPECT_FALSE(audio->Muted());
    t.Frames(10);
    EXPECT_TRUE(audio->Muted()) << "holding the key toggles once";
}

}  // namespace
}  // namespace orbrace::test
