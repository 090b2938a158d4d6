// The SDL device backend with no real devices: events pushed into SDL's queue stand for the
// keyboard and the mouse, and SDL's virtual joystick for a gamepad plugged in and out.
#include <algorithm>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/sdl/SdlInputBackend.h"

namespace orbrace::test {
namespace {

class SdlInputBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Events and joysticks only: no display is needed for either.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        backend = std::make_unique<SdlInputBackend>();
    }
    void TearDown() override {
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    }
    RawInputState Poll() {
        RawInputState state;
        backend->Poll(state);
        return state;
    }
    static bool Holds(const RawInputState& state, KeyCode key) {
        return std::find(state.keysHeld.begin(), state.keysHeld.end(), key) != state.keysHeld.end();
    }
    static void PushKeyDown(SDL_Scancode scancode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<SdlInputBackend> backend;
};

TEST_F(SdlInputBackendTest, AKeyTappedBetweenTwoPollsIsReportedHeldOnce) {
    PushKeyDown(SDL_SCANCODE_W);
    PushKeyDown(SDL_SCANCODE_RETURN);
    const RawInputState first = Poll();
    EXPECT_TRUE(Holds(first, KeyCode::W));
    EXPECT_TRUE(Holds(first, KeyCode::Return));
    const RawInputState second = Poll();
    EXPECT_FALSE(Holds(second, KeyCode::W)) << "the key is up again by the next poll";
}

TEST_F(SdlInputBackendTest, TouchesEndWhenTheWindowLosesFocus) {
    // No finger-up follows a focus loss (the system took the touch), so a held finger would
    // otherwise press forever.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    ASSERT_EQ(Poll().touches.size(), 1u);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    EXPECT_TRUE(Poll().touches.empty());
}

TEST_F(SdlInputBackendTest, AGamepadPluggedInWhileRunningIsReadAndDropsOutWhenUnplugged) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* device = SDL_JoystickOpen(index);
    ASSERT_NE(device, nullptr) << SDL_GetError();
    Poll();  // the device-added event opens the pad

    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickUpdate();
    RawInputState state = Poll();
    ASSERT_EQ(state.joysticks.size(), 1u);
    EXPECT_TRUE(state.joysticks[0].buttons[0]) << "south button";
    EXPECT_NEAR(state.joysticks[0].axes[1], -1.0f, 1e-3) << "left stick pushed up";

    SDL_JoystickClose(device);
    SDL_JoystickDetachVirtual(index);
    state = Poll();
    EXPECT_TRUE(state.joysticks.empty());
}

}  // namespace
}  // namespace orbrace::test
