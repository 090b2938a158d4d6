// The race's interface on small and narrow windows: the HUD's panels and the racers' hands
// never cover each other, whatever the window's shape.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modes/QuickRaceData.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

struct WindowCase {
    int width;
    int height;
};

class HudAndHandsLayout : public ::testing::TestWithParam<WindowCase> {};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 100 and one starting at x = 100 pass.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Plays the scene from player selection into a quick race, then compares every visible hand and
// its caption with every visible HUD panel.
TEST_P(HudAndHandsLayout, NoHandCoversAHudPanel) {
    PlayerPrefs::DeleteAll();
    // Four human racers: every hand is shown.
    const PlayerType types[] = {PlayerType::Click, PlayerType::Keyboard, PlayerType::Joystick1,
                                PlayerType::Joystick2};
    for (int i = 0; i < 4; ++i) {
        // The choices must be stored before the scene loads, because the selection screen takes
        // its starting types from these keys. The keys count from 1, the array from 0.
        PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(types[i]));
    }
    test::TestEngine t;
    Screen::SetSize(GetParam().width, GetParam().height);
    GameManager::modeData = std::make_unique<QuickRaceData>();
    Scene& scene = t.LoadScene("Game");
    GameManager* manager = GameManager::I();
    // Allows up to 20 s of frames for the scene to reach player selection; the race is started
    // only from that state.
    ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::SelectPlayer; }, 20 * 60));
    t.Frames(30);
    manager->StartQuickRace();
    // One second for the start of the race to bring up the hands and the HUD before anything is
    // measured.
    t.Frames(60);
    // Collected instead of asserted one by one, so that a single run names all colliding pairs.
    std::vector<std::string> failures;
    for (int hand = 1; hand <= 4; ++hand) {
        GameObject* handObject = scene.Find("Race Canvas/Hands/Hand " + std::to_string(hand));
        ASSERT_NE(handObject, nullptr);
        if (!handObject->ActiveInHierarchy()) {
            continue;
        }
        // The caption is measured separately because a child's rectangle may reach beyond its
        // parent's.
        for (const auto* part : {"", "/Caption"}) {
            GameObject* piece = scene.Find("Race Canvas/Hands/Hand " + std::to_string(hand) + part);
            const UiRect handRect = piece->GetComponent<RectTransform>()->GetScreenRect();
            for (const char* hud :
                 {"Time", "Level", "Player 1", "Player 2", "Player 3", "Player 4"}) {
                GameObject* panel = scene.Find(std::string("Race Canvas/HUD/") + hud);
                // Panels that are absent or hidden cover nothing a player can see, so they are
                // passed over.
                if (panel == nullptr || !panel->ActiveInHierarchy()) {
                    continue;
                }
                const UiRect hudRect = panel->GetComponent<RectTransform>()->GetScreenRect();
                if (Overlap(handRect, hudRect)) {
                    failures.push_back("Hand " + std::to_string(hand) + part + " covers " + hud);
                }
            }
        }
    }
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    // Mode, stored inputs, time scale and window size are global; left as they are, they would
    // leak into the next window size and into other tests.
    GameManager::modeData.reset();
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1.0f);
    Screen::Reset();
}

// Wide and 4:3 shapes, each also at a width of only 720. The function names each case by its size,
// such as 720x405, so a failure tells the window.
INSTANTIATE_TEST_SUITE_P(Windows, HudAndHandsLayout,
                         ::testing::Values(WindowCase{1280, 720}, WindowCase{720, 405},
                                           WindowCase{800, 600}, WindowCase{720, 540},
                                           WindowCase{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace orbrace
