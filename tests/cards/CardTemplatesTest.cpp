/*
 * Checks the game's own card and effect templates for the components and starting state that play
 * depends on. GameTemplate reads each one from the asset folder by name; cards are then dealt
 * through a CardZone, while effects are instantiated straight into the fixture's scene. The tests
 * loop over template names, and SCOPED_TRACE puts the current name into failure messages. A failed
 * ASSERT leaves the whole test, so the templates after it go unchecked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "cards/CardsFixture.h"
#include "cards/Cyclone.h"
#include "cards/Earthquake.h"
#include "cards/Squirt.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race_types/CardType.h"
#include "track/SegmentEffect.h"

namespace orbrace {
namespace {

class CardTemplatesTest : public test::CardsFixture {};

TEST_F(CardTemplatesTest, EachCardTemplateDealsACardOfItsTypeWithItsFace) {
    GameObject& hand = scene->CreateObject("Hand");
    RectTransform& range = hand.AddComponent<RectTransform>();
    range.SetSizeDelta({260.0f, 840.0f});
    CardZone& zone = hand.AddComponent<CardZone>();
    // Set before the first Add, because card positions are worked out from this rect's height and
    // anchored position.
    zone.rangeRect = Ref<RectTransform>(range);
    const std::vector<std::pair<const char*, CardType>> cards = {
        {"CardExplode", CardType::Explode},
        {"CardSquirt", CardType::Squirt},
        {"CardCyclone", CardType::Cyclone},
        {"CardEarthquake", CardType::Earthquake}};
    for (const auto& [name, type] : cards) {
        SCOPED_TRACE(name);
        zone.Add(test::GameTemplate(name));
        // The four cards share one hand and new ones join at the end, so the back is the card just
        // dealt.
        Card& card = *zone.cardList.back();
        EXPECT_EQ(card.type, type);
        EXPECT_TRUE(card.button);
        EXPECT_TRUE(card.group);
        EXPECT_TRUE(card.playSfx);
        ASSERT_FALSE(card.highlightRectArray.empty());
        EXPECT_FALSE(card.highlightRectArray[0]->GetGameObject().ActiveSelf())
            << "the highlight starts hidden";
        const Image* face = card.GetComponent<Image>();
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->Sprite(), nullptr);
        // A non-null sprite may still be the placeholder texture, so the null check alone would
        // not catch a missing image.
        EXPECT_NE(face->Sprite(), Texture::MissingTexture()) << "the face texture is there";
    }
    // The first card dealt fixes this as its height times its scale, so the value comes from
    // CardExplode alone.
    EXPECT_GT(zone.cardHeight, 0.0f);
}

TEST_F(CardTemplatesTest, SegmentEffectTemplatesAnswerTheirCardAndSoundOnActivation) {
    struct Case {
        const char* name;
        CardType type;
    };
    for (const Case& c :
         {Case{"EffectSquirt", CardType::Squirt}, Case{"EffectCyclone", CardType::Cyclone},
          Case{"EffectEarthquake", CardType::Earthquake}}) {
        SCOPED_TRACE(c.name);
        GameObject& copy = scene->Instantiate(*test::GameTemplate(c.name));
        EXPECT_FALSE(copy.ActiveSelf()) << "effects wait for their card";
        SegmentEffect* effect = copy.GetComponent<SegmentEffect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->cardType, c.type);
        // The copy was inactive until this call, so the checks below tie the sound and particles
        // to Activate.
        effect->Activate();
        EXPECT_TRUE(copy.ActiveInHierarchy());
        EXPECT_TRUE(copy.GetComponent<AudioSource>()->IsPlaying());
        // On the effect's object or a child of it (the vortex stands above the cyclone).
        ASSERT_NE(copy.GetComponentInChildren<ParticleSystem>(), nullptr);
        EXPECT_TRUE(copy.GetComponentInChildren<ParticleSystem>()->IsPlaying());
    }
}

TEST_F(CardTemplatesTest, ExplosionAndTeleportTemplatesPlayOnceWithTheirSound) {
    for (const char* name : {"EffectExplosion", "EffectTeleport"}) {
        SCOPED_TRACE(name);
        GameObject& copy = scene->Instantiate(*test::GameTemplate(name));
        const auto* particles = copy.GetComponent<ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        // Nothing is activated here, unlike the segment effects: instantiating the template must
        // itself start particles and sound.
        EXPECT_TRUE(particles->IsPlaying());
        EXPECT_FALSE(particles->looping);
        EXPECT_TRUE(copy.GetComponent<AudioSource>()->IsPlaying());
    }
}

}  // namespace
}  // namespace orbrace
