// The race scene played headless as a player would: the opening spin, the player selection,
// the race with its HUD, hands and camera.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/ProcessWideValues.h"
#include "platform/render/Screen.h"

#include "platform/render/Camera.h"

#include "cards/CardZone.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/Alert.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerHUD.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/TextBacking.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace {
namespace {

// Each test runs in a fresh fixture with its own engine. Load hands the race mode over, loads the
// scene and collects the pointers that the test bodies use, and the other helpers then drive
// frames and clicks. The pointers are borrowed from the loaded scene, so they are good only until
// the next Load, which looks them up again.
class RaceScene : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    // The mode values, the preferences and the time scale outlive a test in the same process. A
    // race that ends frozen or paused leaves the time scale at 0, and the next test would start
    // with a stopped clock.
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    void Load(std::unique_ptr<ModeData> mode) {
        // The mode is handed over before the scene loads, so that it is already in place when the
        // scene's objects come alive.
        GameManager::modeData = std::move(mode);
        script = &t.Script();
        scene = &t.LoadScene("Game");
        manager = GameManager::I();
        ASSERT_NE(manager, nullptr);
        canvas = scene->FindObjectOfType<CanvasController>();
        camera = scene->FindObjectOfType<CameraController>();
        ASSERT_NE(canvas, nullptr) << "the race scene has its canvas";
        ASSERT_NE(camera, nullptr) << "the race scene has its camera";
    }
    // Frames until the camera's opening spin has handed over to the selection.
    int WaitForTheSelection() {
        // The limit is 1200 frames, 20 s at 60 frames a second, so a spin that never ends fails
        // the expectation below instead of hanging the run. The count covers only the frames
        // stepped here and is 0 if the selection is already open.
        int frames = 0;
        while (manager->state != GameState::SelectPlayer && frames < 60 * 20) {
            t.Frame();
            ++frames;
        }
        EXPECT_EQ(manager->state, GameState::SelectPlayer);
        return frames;
    }
    // The object's screen position is worked out at the moment of the call, so the object has to
    // be in its final place by then. The three frames let the interface take the click and act on
    // it before the caller checks anything.
    void Click(const GameObject& object) {
        script->Click(EventSystem::ScreenPointOf(object));
        t.Frames(3);
    }
    // A missing label reads as "?", which fails the comparison with a readable message instead of
    // dereferencing null.
    std::string Text(const Ref<RichTextLabel>& label) { return label ? label->GetText() : "?"; }

    test::TestEngine t;
    ScriptedInput* script = nullptr;
    Scene* scene = nullptr;
    GameManager* manager = nullptr;
    CanvasController* canvas = nullptr;
    CameraController* camera = nullptr;
};

TEST_F(RaceScene, TheSpinHandsOverOnRealTimeAndTheSelectionStartsARaceWithItsInterface) {
    Load(std::make_unique<QuickRaceData>());
    t.Frame();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "frozen until the race starts";
    // The one extra frame is the one stepped above, before the wait began to count.
    const int frames = WaitForTheSelection() + 1;
    // With a spin of 4 s, for example, this gives 0.98 * 4 * 60 = 235.2, so 233 to 238 frames
    // pass. The time scale is 0 all the while, so a spin that ran on scaled time would never get
    // there.
    const float expected = 0.98f * camera->initialAnimationDuration * 60.0f;
    EXPECT_NEAR(frames, expected, 3.0f) << "0.98 of the spin, on real time";
    // The dot product of two unit vectors is the cosine of the angle between them; a tolerance of
    // 1e-3 lets the view be off by about 2.5 degrees.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(),
                         glm::normalize(camera->initialAnimationTargetPos -
                                        camera->GetTransform().Position())),
                1.0f, 1e-3f)
        << "the selection view looks at the start";

    PlayerSelectScreen& selection = *canvas->playerSelectScreen;
    ASSERT_TRUE(selection.GetGameObject().ActiveInHierarchy());
    t.Frames(20);
    EXPECT_EQ(selection.Group()->Alpha(), 1.0f);
    // The first run: the player on orb 1, easy computers on the others.
    Click(selection.confirmButton->GetGameObject());
    ASSERT_EQ(manager->state, GameState::Ocurring);
    // SetUp emptied the preferences, so a value found here was written during this test. The
    // default of -1 shows up in the failure message if the key was never stored.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerInput2", -1), static_cast<int>(PlayerType::CPUEasy));

    t.Frames(30);
    EXPECT_FALSE(selection.GetGameObject().ActiveSelf()) << "faded out and gone";
    EXPECT_TRUE(canvas->hud->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(canvas->hud->Group()->Alpha(), 1.0f);
    EXPECT_TRUE(canvas->pauseButtonParent->ActiveInHierarchy());
    EXPECT_TRUE(canvas->cardZoneArray[1]->GetGameObject().ActiveInHierarchy())
        << "the human's hand";
    // The hands are indexed by player number, so the human is at 1 and the computers are at 2 to
    // 4.
    for (int slot = 2; slot <= 4; ++slot) {
        EXPECT_FALSE(canvas->cardZoneArray[static_cast<size_t>(slot)]->GetGameObject().ActiveSelf())
            << "computers hold no hand: " << slot;
    }
    EXPECT_TRUE(canvas->alert->Enabled()) << "a single player is warned";

    HUD& hud = *canvas->hud;
    EXPECT_EQ(Text(hud.levelText), "Quick Race");
    // The expected text goes through the HUD's own formatter, so this checks that the label is up
    // to date with the race clock, not how a time is written.
    EXPECT_EQ(Text(hud.timeText), HUD::TimeText(manager->CurrentTime()));
    // The race has had 3 frames in Click and 30 after it, about 0.55 s, so 0.4 leaves some room
    // for the start.
    EXPECT_GT(manager->CurrentTime(), 0.4f);
    const auto players = scene->FindObjectsOfType<PlayerHUD>();
    ASSERT_EQ(players.size(), 4u);
    for (PlayerHUD* player : players) {
        ASSERT_TRUE(player->player) << "every racer slot has its racer";
        EXPECT_EQ(Text(player->cardText), "1") << "one card each at race time 0";
        EXPECT_EQ(Text(player->accelerationText), "98%");
    }
}

TEST_F(RaceScene, TheCameraFollowsThePackOnceTheRaceRuns) {
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 2;
    marathon->element = Element::Water;  // a later race: it starts right after the spin
    Load(std::move(marathon));
    // This race is never confirmed by a click, so the test waits for the state itself, again for
    // at most 1200 frames.
    ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::Ocurring; }, 60 * 20));
    t.Frames(2);
    EXPECT_EQ(Text(canvas->hud->levelText), "Level 2");
    t.Frames(60 * 3);
    std::vector<CameraController::OrbSample> orbs;
    // The samples are taken after the last frame, so they describe the same moment as the camera
    // position they are compared with.
    for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
        orbs.push_back({orb->GetTransform().Position(), orb->IsCPU()});
    }
    // The scene's camera frames the pack; the distance curve's target is for scenes without.
    ASSERT_TRUE(camera->framePack);
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // The target is computed from the camera's present rotation, field of view and aspect, so it
    // is the place the camera is heading for now. The pack keeps moving and the camera trails it,
    // which is why a distance of up to 8 units is accepted.
    const glm::vec3 target = camera->FramedPos(orbs, camera->GetTransform().Rotation(),
                                               Camera::Main()->fieldOfView, aspect);
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), target), 8.0f)
        << "three seconds behind the pack";
    // Rotating +Z by the initial rotation gives the scene's original forward direction. The
    // tolerance of 1e-4 allows less than one degree between the two.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(),
                         camera->initialRot * glm::vec3(0.0f, 0.0f, 1.0f)),
                1.0f, 1e-4f)
        << "turned back to the scene's orientation";
}

// A later marathon race starts by itself after the spin: a player who minimised the game
// during the spin finds it paused, one who came back in time finds it running.
TEST_F(RaceScene, AMarathonRaceThatStartsWhileTheWindowIsMinimisedStartsPaused) {
    // Both passes share one engine, and the second Load replaces the mode, the scene and the
    // pointers of the first.
    for (const bool backBeforeTheStart : {false, true}) {
        SCOPED_TRACE(backBeforeTheStart ? "back before the start" : "away at the start");
        auto marathon = std::make_unique<MarathonData>();
        marathon->level = 3;
        marathon->element = Element::Fire;
        Load(std::move(marathon));
        t.Frames(10);
        AppFocus::ReportMinimised(true);
        t.Frames(10);
        if (backBeforeTheStart) {
            AppFocus::ReportMinimised(false);
        }
        // The window must have been minimised, and in the second pass restored, while the spin was
        // still running; otherwise the test would not cover the case it is about.
        ASSERT_EQ(manager->state, GameState::OnInitialAnimation);
        ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::Ocurring; }, 60 * 20));
        // Half a second of frames is enough for a running race clock to pass the 0.4 s checked
        // below, while a paused one stays under it.
        t.Frames(30);
        PauseMenu& menu = *scene->FindObjectOfType<PauseMenu>(true);
        EXPECT_EQ(manager->Paused(), !backBeforeTheStart);
        EXPECT_EQ(menu.IsShown(), !backBeforeTheStart);
        // Comparing two booleans checks both passes at once: the clock has to be past 0.4 s when
        // the player came back in time, and must not be when they stayed away.
        EXPECT_EQ(manager->CurrentTime() > 0.4f, backBeforeTheStart) << manager->CurrentTime();
        // In the first pass this is the moment the window comes back. In the second it is back
        // already, and the repeated report must not pause the race.
        AppFocus::ReportMinimised(false);
        t.Frames(10);
        EXPECT_EQ(manager->Paused(), !backBeforeTheStart) << "restoring does not resume";
    }
}

// The HUD, the human's hand and the victory text call each racer what its panel of the player
// selection calls it.
TEST_F(RaceScene, EveryRacerGoesByTheNameItsSelectionPanelGivesIt) {
    Load(std::make_unique<QuickRaceData>());
    WaitForTheSelection();
    t.Frames(20);
    // The names are read while the selection is open, because confirming it fades the panels out
    // and deactivates them.
    std::map<int, std::string> panelNames;
    for (int number = 1; number <= 4; ++number) {
        const GameObject* element =
            scene->Find("Race Canvas/Player Select/Panel " + std::to_string(number) + "/Element");
        ASSERT_NE(element, nullptr);
        panelNames[number] = element->GetComponent<RichTextLabel>()->GetText();
        ASSERT_FALSE(panelNames[number].empty());
    }
    Click(canvas->playerSelectScreen->confirmButton->GetGameObject());
    ASSERT_EQ(manager->state, GameState::Ocurring);
    t.Frames(30);
    const std::vector<PlayerHUD*> displays = scene->FindObjectsOfType<PlayerHUD>();
    ASSERT_EQ(displays.size(), 4u);
    for (const PlayerHUD* display : displays) {
        SCOPED_TRACE(display->playerNumber);
        EXPECT_EQ(Text(display->nameText), panelNames.at(display->playerNumber));
    }
    EXPECT_EQ(Text(canvas->cardZoneArray[1]->captionText), panelNames.at(1)) << "the hand";
    for (int number = 1; number <= 4; ++number) {
        // The victory text is requested directly for each racer in turn, so no race has to be run
        // to its end four times.
        canvas->DisplayVictoryText(*manager->orbArray[static_cast<size_t>(number)]);
        // The name must stand between the end of an opening tag and the closing colour tag. The
        // leading ">" keeps a longer name that merely ends in the expected one from passing.
        EXPECT_NE(Text(canvas->victoryText).find(">" + panelNames.at(number) + "</color> won!"),
                  std::string::npos)
            << Text(canvas->victoryText);
    }
}

// Relative luminance of an sRGB colour (0..1 channels), as contrast ratios are defined.
float Luminance(const glm::vec3& c) {
    // This undoes the sRGB curve of one channel: dark values are simply divided, the others go
    // through the power. A channel of 0.5 becomes about 0.214.
    const auto linear = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
// The lighter colour is always the numerator, so the order of the arguments does not matter.
// Adding 0.05 keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21, and
// equal colours give 1.
float Contrast(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The start text, the victory text and the alert each have a dark panel behind them while
// they show, dark enough over the whitest and the blackest picture for their letters to read.
TEST_F(RaceScene, RaceTextsShowOnAPanelThatKeepsThemReadableOverAnyPicture) {
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 1;  // the first race shows the start text
    Load(std::move(marathon));
    // The label is the name of the scene object that holds the text and is used below to find its
    // panel; show makes that text appear.
    struct Case {
        const char* label;
        std::function<void()> show;
    };
    // The start text has nothing to call, since the race shows it by itself once the selection is
    // reached.
    const std::vector<Case> cases = {
        {"Start Text", [] {}},
        {"Victory Text",
         [&] { canvas->DisplayVictoryText(*scene->FindObjectsOfType<Orb>().at(0)); }},
        {"Alert",
         [&] {
             canvas->alert->SetEnabled(true);
             // The alert is asked for directly, so no orb has to leave the track.
             canvas->DisplayOfftrackAlert();
         }},
    };
    std::vector<TextBacking*> backings = scene->FindObjectsOfType<TextBacking>();
    // A text backing added to the scene needs a case of its own here, or this count fails.
    ASSERT_EQ(backings.size(), cases.size());
    t.Frame();
    for (const TextBacking* backing : backings) {
        // One frame in, the opening spin is still running and none of the three texts is showing,
        // so their panels have to be fully transparent.
        EXPECT_EQ(backing->Opacity(), 0.0f) << backing->GetGameObject().Name() << " before";
    }
    WaitForTheSelection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.show();
        t.Frames(60);  // the dilate show is over
        const TextBacking* backing = nullptr;
        for (const TextBacking* b : backings) {
            if (b->label && b->label->GetGameObject().Name() == c.label) {
                backing = b;
            }
        }
        ASSERT_NE(backing, nullptr);
        const RichTextLabel& label = *backing->label;
        ASSERT_FALSE(label.DisplayText().empty());
        const float alpha = backing->Opacity();
        // Opacity() is what the panel has now and the field is what it reaches at full show, so
        // this also proves that the fade has finished.
        EXPECT_NEAR(alpha, backing->opacity, 0.01f) << "the panel shows with its text";
        const Image& image = *backing->GetComponent<Image>();
        EXPECT_NEAR(image.Color().a, alpha, 1e-6f);
        const UiRect panel = backing->GetComponent<RectTransform>()->GetScreenRect();
        const UiRect text = label.GetComponent<RectTransform>()->GetScreenRect();
        // Both rectangles are upright, so holding two opposite corners means holding the whole
        // text.
        EXPECT_TRUE(panel.Contains(text.min) && panel.Contains(text.max)) << "behind all the text";
        // The white letters, and on the victory text the winner's name in its colour.
        std::vector<glm::vec3> inks = {
            glm::vec3(label.RenderMaterial()->GetColor(RichTextLabel::FACE_COLOR))};
        // Every element colour is tried on all three panels, although only the victory text uses
        // them, so the panels of the start text and the alert are held to the same standard.
        for (const auto& [element, color] : canvas->textColorPerElement) {
            inks.emplace_back(color);
        }
        for (const glm::vec3& ink : inks) {
            for (const glm::vec3 behind : {glm::vec3(1.0f), glm::vec3(0.0f)}) {
                // This is ordinary alpha blending of the panel over the picture. A black panel at
                // 0.8 over white, for example, leaves channels of 0.2, a luminance of about 0.033,
                // and white letters then reach a contrast of about 12.6.
                const glm::vec3 seen = glm::mix(behind, glm::vec3(image.Color()), alpha);
                // 4.5 to 1 is the WCAG AA minimum for normal text. White letters reach it as long
                // as the blended background has a luminance of at most about 0.18.
                EXPECT_GE(Contrast(ink, seen), 4.5f)
                    << "ink (" << ink.r << ", " << ink.g << ", " << ink.b << ") over (" << behind.r
                    << ", " << behind.g << ", " << behind.b << ")";
            }
        }
    }
}

}  // namespace
}  // namespace orbrace
