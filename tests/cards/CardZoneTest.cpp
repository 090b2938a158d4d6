#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "cards/CardsFixture.h"
#include "input/ClickInputHandler.h"
#include "input/KeyboardInputHandler.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "race_types/CardType.h"

namespace orbrace {
namespace {

// A card widget of the given height with one highlight piece.
nlohmann::json CardJson(const char* cardType, float height = 100.0f) {
    // The Card entry names its highlight piece by the name of the child object declared at the
    // end, so the two strings must match.
    return {{"name", "Card"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {80.0f, height}}},
              {{"type", "CanvasGroup"}},
              {{"type", "Button"}},
              {{"type", "Card"}, {"cardType", cardType}, {"highlightRectArray", {"Highlight"}}}}},
            {"children", {{{"name", "Highlight"}, {"components", {{{"type", "RectTransform"}}}}}}}};
}

class CardZoneTest : public test::CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        GameObject& hand = scene->CreateObject("Hand");
        RectTransform& range = hand.AddComponent<RectTransform>();
        range.SetSizeDelta({200.0f, RANGE_HEIGHT});
        range.SetAnchoredPosition({0.0f, ANCHORED_Y});
        zone = &hand.AddComponent<CardZone>();
        zone->rangeRect = Ref<RectTransform>(range);
        zone->initialCardBonusY = 20.0f;
    }

    void Deal(int count, const char* cardType = "None") {
        const TemplateRef card = Template("TestCard", CardJson(cardType));
        for (int i = 0; i < count; ++i) {
            zone->Add(card);
        }
    }
    Card& CardAt(size_t index) const { return *zone->cardList.at(index); }
    // Index of the highlighted card in the hand, -1 for none.
    int Selected() const {
        for (size_t i = 0; i < zone->cardList.size(); ++i) {
            if (zone->selectedCard && zone->cardList[i] == zone->selectedCard) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static bool ShowsHighlight(const Card& card) {
        return card.highlightRectArray.at(0)->GetGameObject().ActiveSelf();
    }
    // A human racer on the keyboard owns the hand.
    Orb& KeyboardOwner() {
        Orb& owner = AddOrb(Element::Earth, {0.0f, 0.0f, 0.0f});
        owner.inputHandler = std::make_unique<KeyboardInputHandler>();
        manager->GiveHand(owner, *zone);
        return owner;
    }

    static constexpr float RANGE_HEIGHT = 600.0f;
    static constexpr float ANCHORED_Y = 50.0f;
    // Top edge 300 plus the anchored y 50, minus half the 100-unit card.
    static constexpr float FIRST_CARD_Y = 300.0f + ANCHORED_Y - 50.0f;
    CardZone* zone = nullptr;
};

// Height 600, cards 100 tall plus a bonus of 20: five fit at 120, more are squeezed.
// A template that copies without its card is said once, however many are dealt from it.
TEST_F(CardZoneTest, ATemplateWithoutACardIsLoggedOnceAndDealsNothing) {
    const TemplateRef broken = Template("NoCard", {{"name", "Card"}});
    Log::Capture log;
    for (int i = 0; i < 20; ++i) {
        zone->Add(broken);
    }
    EXPECT_TRUE(zone->cardList.empty());
    EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
    EXPECT_TRUE(log.Contains("\"NoCard\" has no Card component")) << log.Text();
    Deal(1);
    EXPECT_EQ(zone->cardList.size(), 1u) << "other templates still deal";
}

// Height 600, cards 100 tall plus a bonus of 20: five fit at 120, more are squeezed.
TEST_F(CardZoneTest, StacksCardsFromTheTopAndSqueezesThemOnceTheyNoLongerFit) {
    struct Case {
        int count;
        float spacing;
    };
    // The step is the smaller of 600 / count and 120. Five cards give 120 either way, six give
    // 100, and forty give 15, so that they overlap heavily but still stay within the range.
    for (const Case& c :
         {Case{1, 120.0f}, Case{5, 120.0f}, Case{6, 100.0f}, Case{10, 60.0f}, Case{40, 15.0f}}) {
        SCOPED_TRACE(c.count);
        for (const Ref<Card>& card : zone->cardList) {
            // The list keeps its entries until the next frame, so destroying the cards while
            // walking through it does not upset the loop.
            DestroyImmediate(&card->GetGameObject());
        }
        t.Frame();  // the hand drops the destroyed cards
        ASSERT_TRUE(zone->cardList.empty());
        Deal(c.count);
        ASSERT_EQ(zone->ValidCardCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(CardAt(static_cast<size_t>(i)).TargetLocalY(),
                            FIRST_CARD_Y - c.spacing * static_cast<float>(i))
                << "card " << i;
        }
    }
}

TEST_F(CardZoneTest, ANewCardRisesFromFarBelowToItsPlace) {
    Deal(2);
    Card& second = CardAt(1);
    const float target = FIRST_CARD_Y - 120.0f;
    // One frame lets the rise begin; until then only the target is known to be right.
    t.Frame();
    EXPECT_LT(second.GetTransform().LocalPosition().y, -1000.0f) << "starts 1500 below";
    t.Frames(30);  // half a second of the 0.8 s rise
    const float halfway = second.GetTransform().LocalPosition().y;
    EXPECT_GT(halfway, -1500.0f);
    EXPECT_LT(halfway, target);
    // Now 61 frames have passed, about 1.02 s, so the 0.8 s rise is over and the card must sit on
    // its target exactly.
    t.Frames(30);
    EXPECT_FLOAT_EQ(second.GetTransform().LocalPosition().y, target);
}

TEST_F(CardZoneTest, TheFirstCardSetsTheCardHeightForGood) {
    zone->scaleMultiplier = 0.5f;
    zone->Add(Template("Tall", CardJson("None", 100.0f)));
    EXPECT_FLOAT_EQ(zone->cardHeight, 50.0f) << "height times the card's scale";
    EXPECT_FLOAT_EQ(CardAt(0).GetTransform().LocalScale().x, 0.5f);
    // Its own scaled height would be 40 * 0.5 = 20. Because 50 is kept, the second card lands at
    // 350 - 25 - 70 = 255.
    zone->Add(Template("Short", CardJson("None", 40.0f)));
    EXPECT_FLOAT_EQ(zone->cardHeight, 50.0f);
    // Step min(600 / 2, 50 + 20): the short card is spaced as a 50-unit one.
    EXPECT_FLOAT_EQ(CardAt(1).TargetLocalY(), 300.0f + ANCHORED_Y - 25.0f - 70.0f);
}

TEST_F(CardZoneTest, RemovedCardStopsCountingFadesAndTheOthersCloseTheGap) {
    Deal(3);
    // A full second outlasts the 0.8 s rise, so the cards are at rest when one is removed.
    t.Frames(60);
    Card& middle = CardAt(1);
    // The plain reference dangles once the fade has destroyed the card, so the later checks go
    // through this Ref.
    Ref<Card> removed(&middle);
    middle.Remove();
    EXPECT_FALSE(middle.Valid());
    EXPECT_EQ(zone->ValidCardCount(), 2);
    EXPECT_EQ(zone->cardList.size(), 3u) << "kept, and laid out, until destroyed";
    t.Frames(6);  // 0.1 s of the 0.2 s fade
    ASSERT_TRUE(removed);
    const float alpha = removed->group->Alpha();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(removed->GetTransform().LocalScale().x, 1.0f) << "grows while it fades";
    // Together with the 6 frames before, 0.3 s have passed, more than the 0.2 s fade.
    t.Frames(12);
    EXPECT_FALSE(removed) << "destroyed when the fade completes";
    // The hand drops a destroyed card only on a later frame, so the list is not yet shorter when
    // the fade ends.
    t.Frame();
    ASSERT_EQ(zone->cardList.size(), 2u);
    EXPECT_FLOAT_EQ(CardAt(1).TargetLocalY(), FIRST_CARD_Y - 120.0f) << "moved up a place";
}

TEST_F(CardZoneTest, HighlightWalksTheHandWithTheVerticalAxis) {
    KeyboardOwner();
    Deal(4);
    ScriptedInput& script = t.Script();
    t.Frame();
    EXPECT_EQ(Selected(), 0) << "the first card is highlighted as soon as it arrives";
    EXPECT_TRUE(ShowsHighlight(CardAt(0)));
    struct Step {
        KeyCode key;
        int expected;
    };
    // Down goes to newer cards and wraps to the top; up stops at the oldest card.
    const std::vector<Step> steps = {
        {KeyCode::DownArrow, 1}, {KeyCode::DownArrow, 2}, {KeyCode::DownArrow, 3},
        {KeyCode::DownArrow, 0}, {KeyCode::UpArrow, 0},   {KeyCode::DownArrow, 1},
        {KeyCode::DownArrow, 2}, {KeyCode::UpArrow, 1},   {KeyCode::UpArrow, 0},
    };
    // Scripted keys are placed by poll number, and PollCount gives the number of the next poll.
    // With one poll per frame, the number must advance in step with the frames run.
    long frame = script.PollCount();
    for (const Step& step : steps) {
        script.At(frame).TapKey(step.key);
        // The first frame sees the key go down and the second sees it released. Without the
        // release the next tap of the same key would not be a new press.
        t.Frames(2);
        frame += 2;
        EXPECT_EQ(Selected(), step.expected);
        // All four cards are checked, so a highlight left on at the previous card is noticed too.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ShowsHighlight(CardAt(static_cast<size_t>(i))), i == step.expected);
        }
    }
}

TEST_F(CardZoneTest, HighlightSkipsCardsBeingRemoved) {
    KeyboardOwner();
    Deal(3);
    ScriptedInput& script = t.Script();
    t.Frame();
    CardAt(1).Remove();
    // The highlight is on card 0; one step down must pass over card 1, which is still in the list
    // while it fades.
    script.At(script.PollCount()).TapKey(KeyCode::DownArrow);
    t.Frames(2);
    EXPECT_EQ(Selected(), 2);
}

// The backwards walk stops at the top instead of wrapping round to the newest card.
TEST_F(CardZoneTest, UpFromTheOldestValidCardStaysWhenTheTopCardIsGoing) {
    KeyboardOwner();
    Deal(3);
    ScriptedInput& script = t.Script();
    t.Frame();
    CardAt(0).Remove();
    // Lets the highlight move from the removed card to card 1 before the key is pressed, so that
    // the check below tests the key alone.
    t.Frame();
    ASSERT_EQ(Selected(), 1);
    script.At(script.PollCount()).TapKey(KeyCode::UpArrow);
    t.Frames(2);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(CardZoneTest, OneValidCardIgnoresUpAndDown) {
    KeyboardOwner();
    Deal(2);
    ScriptedInput& script = t.Script();
    t.Frame();
    CardAt(0).Remove();
    t.Frame();
    EXPECT_EQ(Selected(), 1) << "the highlight leaves the card being removed";
    script.At(script.PollCount()).TapKey(KeyCode::UpArrow);
    t.Frames(2);
    EXPECT_EQ(Selected(), 1);
}

// Confirm plays the highlighted explosion card: it goes, and in the same frame the highlight
// moves to the nearest valid card above it, or to the first from the top when there is none
// above.
TEST_F(CardZoneTest, ConfirmPlaysTheHighlightedCardAndTheHighlightMovesOn) {
    // An explosion is centered on the Fire orb, so the cards need one. At 100 units from the owner
    // it is too far away to push it.
    AddOrb(Element::Fire, {0.0f, 0.0f, 100.0f});
    KeyboardOwner();
    Deal(4, "Explode");
    ScriptedInput& script = t.Script();
    t.Frame();
    long frame = script.PollCount();
    const auto tap = [&](KeyCode key) {
        script.At(frame).TapKey(key);
        t.Frames(2);  // pressed, then released
        frame += 2;
    };
    tap(KeyCode::DownArrow);
    tap(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), 2);
    // The card is still in its fade two frames after being played, so it can be looked at through
    // this Ref.
    Ref<Card> played(&CardAt(2));
    tap(KeyCode::Return);
    EXPECT_FALSE(played->Valid());
    EXPECT_EQ(Selected(), 1) << "the nearest valid card above";
    // From card 1 the nearest above is card 0, reached only from the top.
    tap(KeyCode::Return);
    EXPECT_EQ(Selected(), 0);
    tap(KeyCode::Return);
    EXPECT_EQ(Selected(), 3) << "nothing valid above: the first valid card from the top";
    EXPECT_EQ(zone->ValidCardCount(), 1);
    const Ref<Card> last(&CardAt(3));
    // Half a second covers the 0.2 s fades of all three played cards and the frames in which the
    // hand drops them.
    t.Frames(30);
    EXPECT_EQ(zone->cardList.size(), 1u);
    EXPECT_EQ(zone->selectedCard, last) << "the played cards are never highlighted again";
}

TEST_F(CardZoneTest, NothingIsPlayedWhilePaused) {
    AddOrb(Element::Fire, {0.0f, 0.0f, 100.0f});
    KeyboardOwner();
    Deal(1, "Explode");
    ScriptedInput& script = t.Script();
    t.Frame();
    Time::SetTimeScale(0.0f);
    script.At(script.PollCount()).TapKey(KeyCode::Return);
    t.Frames(2);
    EXPECT_TRUE(CardAt(0).Valid());
    Time::SetTimeScale(1.0f);
    // The same key on the same card now works, so the refusal before came from the stopped time
    // and not from a missing target.
    script.At(script.PollCount()).TapKey(KeyCode::Return);
    t.Frames(2);
    EXPECT_FALSE(CardAt(0).Valid());
}

TEST_F(CardZoneTest, PressingACardPlaysItOnlyForAPointerPlayer) {
    AddOrb(Element::Fire, {0.0f, 0.0f, 100.0f});
    for (bool pointer : {false, true}) {
        SCOPED_TRACE(pointer);
        Orb& owner = AddOrb(Element::Earth, {0.0f, 0.0f, 0.0f});
        if (pointer) {
            owner.inputHandler = std::make_unique<ClickInputHandler>();
        } else {
            owner.inputHandler = std::make_unique<KeyboardInputHandler>();
        }
        manager->GiveHand(owner, *zone);
        Deal(1, "Explode");
        t.Frame();
        Card& card = CardAt(zone->cardList.size() - 1);
        card.button->Press();
        EXPECT_EQ(card.Valid(), !pointer);
        EXPECT_EQ(zone->selectedCard.Get() == &card, !pointer) << "highlight for cursors only";
    }
}

// A hand that fits its range: the cards spaced as before while they fit, then squeezed so
// that the last card ends on the range's bottom edge; the highlight walks them as before.
TEST_F(CardZoneTest, AHandThatFitsItsRangeKeepsEveryCardInsideAndTheSameHighlightWalk) {
    zone->fitInRange = true;
    KeyboardOwner();
    const float rangeTop = 300.0f + ANCHORED_Y;
    const float rangeBottom = -300.0f + ANCHORED_Y;
    ScriptedInput& script = t.Script();
    for (int count = 1; count <= 20; ++count) {
        SCOPED_TRACE(count);
        for (const Ref<Card>& card : zone->cardList) {
            DestroyImmediate(&card->GetGameObject());
        }
        t.Frame();
        ASSERT_TRUE(zone->cardList.empty());
        Deal(count);
        t.Frame();
        // Five 100-unit cards fit at 120; from six on, 500 units share count − 1 gaps.
        const float spacing = count <= 5 ? 120.0f : 500.0f / static_cast<float>(count - 1);
        for (int i = 0; i < count; ++i) {
            const float y = CardAt(static_cast<size_t>(i)).TargetLocalY();
            EXPECT_NEAR(y, FIRST_CARD_Y - spacing * static_cast<float>(i), 1e-3f) << "card " << i;
            EXPECT_LE(y + 50.0f, rangeTop + 1e-3f) << "card " << i << " above the range";
            EXPECT_GE(y - 50.0f, rangeBottom - 1e-3f) << "card " << i << " below the range";
        }
        // Down walks every card from the top and wraps; up from the top stays.
        ASSERT_EQ(Selected(), 0);
        long frame = script.PollCount();
        for (int step = 1; step <= count; ++step) {
            script.At(frame).TapKey(KeyCode::DownArrow);
            t.Frames(2);
            frame += 2;
            EXPECT_EQ(Selected(), count >= 2 ? step % count : 0) << "after " << step << " downs";
        }
        script.At(frame).TapKey(KeyCode::UpArrow);
        t.Frames(2);
        EXPECT_EQ(Selected(), 0);
    }
}

}  // namespace
}  // namespace orbrace
