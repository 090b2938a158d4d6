// The real race canvas at the window sizes players use: a human's hand of any size stays
// inside its area, and its area inside the window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneReader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerHUD.h"
#include "support/ScreenBoxes.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using test::Describe;
using test::Inside;
using test::Overlap;

// Capital height over font size of the interface's font (DejaVu Sans: 0.73).
constexpr float CAP_HEIGHT = 0.72f;

// Runs the same checks on the real race scene for each window size: the first hand's area lies in
// the window, labels are large enough, no part of a hand meets a racer's display or the pause
// button, and up to twenty cards stay in the area.
TEST(HandLayout, CardsStayInTheHandTheHandsClearTheDisplaysAndLabelsReadAtEverySize) {
    struct Size {
        int width;
        int height;
    };
    // 4:3, 16:9 at three sizes, and 21:9.
    for (const Size size :
         {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}, Size{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The engine is made anew for each size, and the size is set before the scene loads, so
        // nothing laid out for the previous window carries over.
        test::TestEngine t;
        Screen::SetSize(size.width, size.height);
        t.LoadScene("Game");
        t.Frame();
        GameManager* manager = GameManager::I();
        ASSERT_NE(manager, nullptr);
        std::vector<TemplateRef> templates;
        // Four kinds of card are loaded, so that the hand is a mix and not copies of one template.
        for (const char* name : {"CardExplode", "CardSquirt", "CardCyclone", "CardEarthquake"}) {
            auto loaded =
                SceneReader::LoadTemplate(name, t.engine.GetAssets(), t.engine.Registry());
            ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
            templates.push_back(loaded.Value());
        }
        CardZone* zone = manager->canvasController->cardZoneArray[1].Get();
        ASSERT_NE(zone, nullptr);
        // No race is started here and hands are hidden until then, so the hand under test is
        // switched on directly.
        zone->GetGameObject().SetActive(true);
        const UiRect window{{0.0f, 0.0f},
                            {static_cast<float>(size.width), static_cast<float>(size.height)}};
        // Measured once, before any card is dealt. Every later hand is held against this same
        // rectangle, so the area cannot pass by growing with its cards.
        const UiRect area = zone->rangeRect->GetScreenRect();
        EXPECT_TRUE(Inside(area, window)) << "the hand's area " << Describe(area);
        // The hand with its caption clears the racers' displays and the pause button.
        std::vector<RectTransform*> others;
        // The argument true asks for inactive objects too, since the displays are hidden before a
        // race.
        for (PlayerHUD* display : t.engine.Scenes().FindObjectsOfType<PlayerHUD>(true)) {
            others.push_back(display->GetComponent<RectTransform>());
        }
        others.push_back(t.engine.Scenes()
                             .ActiveScene()
                             ->Find("Race Canvas/Pause Button")
                             ->GetComponent<RectTransform>());
        // Every label of the racers' displays and the hands: capitals at least 12 pixels high
        // at 720, in proportion elsewhere (a canvas unit is the window height over 1080).
        const float pixelsPerUnit = static_cast<float>(size.height) / 1080.0f;
        std::vector<RichTextLabel*> labels =
            manager->canvasController->hud->GetComponentsInChildren<RichTextLabel>(true);
        for (int slot = 1; slot <= 4; ++slot) {
            for (RichTextLabel* label : manager->canvasController->cardZoneArray[slot]
                                            ->GetComponentsInChildren<RichTextLabel>(true)) {
                labels.push_back(label);
            }
        }
        for (const RichTextLabel* label : labels) {
            // Both sides grow with the window height, so the rule comes down to one font size: at
            // 720 a unit is 0.667 pixels, and 12 / (0.667 * 0.72) is 25. At 1080 it is 18 / 0.72,
            // again 25. The small allowance keeps a size of exactly 25 from failing through
            // rounding.
            EXPECT_GE(label->FontSize() * pixelsPerUnit * CAP_HEIGHT,
                      12.0f * static_cast<float>(size.height) / 720.0f - 1e-3f)
                << label->GetGameObject().Name() << " at font size " << label->FontSize();
        }
        // All four hands are compared here, with their captions and other children, though only
        // the first one is dealt cards below.
        for (int slot = 1; slot <= 4; ++slot) {
            const CardZone& hand = *manager->canvasController->cardZoneArray[slot];
            for (const RectTransform* part : hand.GetComponentsInChildren<RectTransform>(true)) {
                for (const RectTransform* other : others) {
                    EXPECT_FALSE(Overlap(part->GetScreenRect(), other->GetScreenRect()))
                        << "hand " << slot << " " << part->GetGameObject().Name() << " "
                        << Describe(part->GetScreenRect()) << " overlaps "
                        << other->GetGameObject().Name() << " " << Describe(other->GetScreenRect());
                }
            }
        }
        // The hand is never emptied between rounds: each round adds one card and checks the whole
        // hand again, so every size from 1 to 20 is covered.
        for (int count = 1; count <= 20; ++count) {
            SCOPED_TRACE(count);
            // The remainder walks through the templates in turn: with four of them, card 1 takes
            // index 1, card 3 index 3 and card 4 index 0.
            zone->Add(templates[static_cast<size_t>(count) % templates.size()]);
            for (const Ref<Card>& card : zone->cardList) {
                // Where the card comes to rest once its movement is over.
                Transform& transform = card->GetTransform();
                // No frame runs after a card is added, so its movement has not happened yet. Only
                // the height is replaced; the sideways place stays as the zone set it.
                glm::vec3 at = transform.LocalPosition();
                at.y = card->TargetLocalY();
                transform.SetLocalPosition(at);
            }
            for (size_t i = 0; i < zone->cardList.size(); ++i) {
                const UiRect rect =
                    zone->cardList[i]->GetComponent<RectTransform>()->GetScreenRect();
                EXPECT_TRUE(Inside(rect, area)) << "card " << i << " at " << Describe(rect)
                                                << ", the hand's area at " << Describe(area);
            }
        }
        // The mode data and the time scale are global and outlive this round's engine, so they are
        // put back before the next size.
        GameManager::modeData.reset();
        Time::SetTimeScale(1.0f);
    }
    // The window size is global as well; later tests expect the default.
    Screen::Reset();
}

}  // namespace
}  // namespace orbrace
