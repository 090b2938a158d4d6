// The hands and card effects on the game's own race canvas, with real card templates and
// the racers set up as the race manager sets them up: one or several humans, each with the
// next free hand, the others computer players.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "cards/CardsFixture.h"
#include "input/InputHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichTextLabel.h"
#include "race_types/CardType.h"
#include "race_types/PlayerType.h"
#include "race_ui/Alert.h"
#include "race_ui/CanvasController.h"
#include "track/AI.h"

namespace orbrace {
namespace {

class CardsOnRaceCanvasTest : public test::CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        scene->Instantiate(*test::GameTemplate("RaceCanvas"));
        canvas = scene->FindObjectOfType<CanvasController>();
        ASSERT_NE(canvas, nullptr);
        manager->canvasController = Ref<CanvasController>(canvas);
    }

    // Racers in number order, as the race manager sets them up.
    void SetUpRacers(const std::vector<PlayerType>& types) {
        const Element elements[] = {Element::Fire, Element::Water, Element::Earth, Element::Air};
        for (size_t i = 0; i < types.size(); ++i) {
            Orb& orb = AddOrb(elements[i], {10.0f * static_cast<float>(i), 0.0f, 0.0f});
            const int number = static_cast<int>(i) + 1;
            if (types[i] >= PlayerType::CPUEasy) {
                orb.InitializeAsCPU(number, InputHandler::Factory(types[i]), 3);
            } else {
                CardZone* zone = canvas->NextAvailableCardZone();
                ASSERT_NE(zone, nullptr);
                orb.InitializeAsHuman(number, InputHandler::Factory(types[i]));
                manager->GiveHand(orb, *zone);
                zone->GetGameObject().SetActive(true);
            }
        }
    }
    Alert& TheAlert() const { return *scene->FindObjectOfType<Alert>(true); }
    std::string AlertText() const {
        const auto* label = TheAlert().GetComponentInChildren<RichTextLabel>(true);
        return label != nullptr ? label->GetText() : std::string();
    }

    CanvasController* canvas = nullptr;
};

TEST_F(CardsOnRaceCanvasTest, OffTrackCardTellsAHumanAndKeepsTheCardButSilentlyCostsAComputer) {
    SetUpRacers({PlayerType::Click, PlayerType::CPUHard, PlayerType::CPUHard, PlayerType::CPUHard});
    ASSERT_FALSE(manager->IsMultiplayer());
    Orb& human = *manager->nonNullOrbArray[0];
    CardZone& hand = *human.cardZone;
    hand.Add(test::GameTemplate("CardSquirt"));  // the Water orb is on no segment
    t.Frame();
    Card& card = *hand.cardList.at(0);

    // A computer player's squirt is lost without a word.
    Orb& computer = *manager->nonNullOrbArray[1];
    computer.ai->cardTypeDeck = {CardType::Squirt};
    t.Frames(5 * 60);
    EXPECT_TRUE(computer.ai->cardTypeDeck.empty());
    EXPECT_FALSE(TheAlert().DisplayingText());

    card.button->Press();
    t.Frame();
    EXPECT_TRUE(card.Valid()) << "the card stays and can be played later";
    EXPECT_EQ(hand.ValidCardCount(), 1);
    EXPECT_TRUE(TheAlert().DisplayingText());
    EXPECT_EQ(AlertText(), "Orb is off track!");
}

// Two humans on one machine, each with a highlight in their own hand: the keyboard's
// confirm plays only the first hand's card, the second joystick's only the second hand's.
TEST_F(CardsOnRaceCanvasTest, EachHumanPlaysFromTheirOwnHandWithTheirOwnDevice) {
    ScriptedInput& script = t.Script();
    script.At(0).ConnectJoystick(7).ConnectJoystick(8);
    t.Frame();
    SetUpRacers({PlayerType::Keyboard, PlayerType::Joystick2, PlayerType::CPUNormal,
                 PlayerType::CPUNormal});
    ASSERT_TRUE(manager->IsMultiplayer());
    CardZone& first = *manager->nonNullOrbArray[0]->cardZone;
    CardZone& second = *manager->nonNullOrbArray[1]->cardZone;
    ASSERT_NE(&first, &second);
    EXPECT_EQ(first.player, 1);
    EXPECT_EQ(second.player, 2);
    for (CardZone* hand : {&first, &second}) {
        hand->Add(test::GameTemplate("CardExplode"));
        hand->Add(test::GameTemplate("CardExplode"));
    }
    t.Frame();
    ASSERT_TRUE(first.ValidSelection());
    ASSERT_TRUE(second.ValidSelection());

    // The second joystick moves its highlight down and confirms.
    long frame = script.PollCount();
    script.At(frame).PressJoystickButton(8, 12).At(frame + 1).ReleaseJoystickButton(8, 12);
    script.At(frame + 2).PressJoystickButton(8, 0).At(frame + 3).ReleaseJoystickButton(8, 0);
    t.Frames(4);
    EXPECT_EQ(first.ValidCardCount(), 2);
    EXPECT_EQ(second.ValidCardCount(), 1);
    EXPECT_FALSE(second.cardList[1]->Valid()) << "the newer card was highlighted and played";
    EXPECT_EQ(first.selectedCard, first.cardList[0]);

    frame = script.PollCount();
    script.At(frame).TapKey(KeyCode::Return);
    t.Frames(2);
    EXPECT_EQ(first.ValidCardCount(), 1);
    EXPECT_EQ(second.ValidCardCount(), 1);
}

}  // namespace
}  // namespace orbrace
