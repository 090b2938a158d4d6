#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ads/AdvertisementHandler.h"
#include "ads/BaseCaller.h"
#include "ads/Factory.h"
#include "platform/ads/AdvertTestEngine.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace orbrace::test {
namespace {

// Length of assets/raw/Videos/HouseAdvert.mp4.
constexpr double ADVERT_SECONDS = 12.0;
// Initialization and the first load, with room to spare.
constexpr double READY_SECONDS = 1.0;

// A process as the game starts it: an empty store, a handler not yet initialized.
class AdvertisementHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    // Runs before and after every test of the fixture, because the store and the handler outlive a
    // single test; a count left behind would decide whether the next test sees an advert.
    static void Fresh() {
        PlayerPrefs::DeleteAll();
        AdvertisementHandler::Reset();
    }
    static AdvertisementHandler& Handler() { return AdvertisementHandler::I(); }
    // The fallback of -1 tells a count that was never stored from a stored 0.
    static int Count() { return PlayerPrefs::GetInt("ADS Count", -1); }
    // The race manager at a race start: counts how often the race went on.
    void RaceStart() {
        Handler().TryToPlay([this] { ++raceStarts; });
    }

    int raceStarts = 0;
};

TEST_F(AdvertisementHandlerTest, AnAdvertIsShownFromTenRacesOnAndTheRaceStartsAfterIt) {
    struct Case {
        int count;
        bool advert;
    };
    // 9 and 10 lie on either side of the limit; 23 shows that a count beyond it still brings an
    // advert.
    const Case cases[] = {{0, false}, {9, false}, {10, true}, {23, true}};
    for (const Case& c : cases) {
        // SetUp ran once for the whole table, so each case clears the state itself, before its
        // engine is built.
        Fresh();
        raceStarts = 0;
        AdvertTestEngine t;
        Handler().Initialize();
        t.Seconds(READY_SECONDS);
        Handler().SetRunCountWithoutADS(c.count);
        RaceStart();
        if (!c.advert) {
            EXPECT_EQ(raceStarts, 1) << c.count;
            EXPECT_FALSE(t.service->IsShowing()) << c.count;
            // A race start leaves the count alone when no advert is due; AddRunCountWithoutADS is
            // what raises it.
            EXPECT_EQ(Count(), c.count);
            continue;
        }
        EXPECT_EQ(raceStarts, 0) << c.count;
        EXPECT_EQ(Count(), 0) << c.count;  // before the advert ends
        t.Seconds(1.0);
        EXPECT_TRUE(t.service->IsShowing()) << c.count;
        EXPECT_EQ(raceStarts, 0) << c.count;
        // With the second already passed this makes 13, just beyond the advert's 12.
        t.Seconds(ADVERT_SECONDS);
        EXPECT_FALSE(t.service->IsShowing()) << c.count;
        EXPECT_EQ(raceStarts, 1) << c.count;
    }
}

TEST_F(AdvertisementHandlerTest, TenEndedRacesBringTheNextAdvertAgain) {
    AdvertTestEngine t;
    Handler().Initialize();
    t.Seconds(READY_SECONDS);
    for (int advert = 0; advert < 2; ++advert) {
        // The start comes before the count is raised, so the tenth start still sees 9 and goes
        // straight on.
        for (int race = 0; race < AdvertisementHandler::MAX_RUN_COUNT_WITHOUT_ADS; ++race) {
            RaceStart();
            Handler().AddRunCountWithoutADS(1);
        }
        // Ten starts per round plus one for each advert already over: 10 in the first round and 21
        // in the second.
        EXPECT_EQ(raceStarts, 10 * (advert + 1) + advert);
        EXPECT_FALSE(t.service->IsShowing());
        RaceStart();  // the eleventh start shows one (a new one was loaded after the first)
        EXPECT_TRUE(t.service->IsShowing()) << advert;
        // The extra second leaves time to load the next advert, since no time passes during the
        // ten starts of the following round.
        t.Seconds(ADVERT_SECONDS + READY_SECONDS);
        EXPECT_EQ(raceStarts, 10 * (advert + 1) + advert + 1);
    }
}

TEST_F(AdvertisementHandlerTest, ASkippedAdvertAlsoStartsTheRace) {
    AdvertTestEngine t;
    Handler().Initialize();
    t.Seconds(READY_SECONDS);
    Handler().SetRunCountWithoutADS(10);
    RaceStart();
    t.Seconds(5.2);
    // The key press is only scheduled for the next frame, so time must move on before its effect
    // can be checked.
    t.script->At(t.NextFrame()).TapKey(KeyCode::Escape);
    t.Seconds(0.1);
    EXPECT_FALSE(t.service->IsShowing());
    EXPECT_EQ(raceStarts, 1);
    // The count was cleared when the advert was shown, and skipping does not bring it back.
    EXPECT_EQ(Count(), 0);
}

TEST_F(AdvertisementHandlerTest, NoAdvertLoadedYetStartsAtOnceAndLoadsForTheNextStart) {
    AdvertTestEngine t;
    Handler().Initialize();
    Handler().SetRunCountWithoutADS(10);
    RaceStart();  // still initializing
    EXPECT_EQ(raceStarts, 1);
    Handler().TryToPlay();  // no callback, no advert: only asks for a load
    EXPECT_FALSE(Handler().CanPlayADS());
    t.Seconds(READY_SECONDS);
    // No show was tried, so the count is kept and the advert is still due at the next start.
    EXPECT_EQ(Count(), 10);
    EXPECT_TRUE(Handler().CanPlayADS());
    RaceStart();
    EXPECT_TRUE(t.service->IsShowing());
    // Still the one start from before: the second callback is held until the advert ends.
    EXPECT_EQ(raceStarts, 1);
}

TEST_F(AdvertisementHandlerTest, EveryFailureLetsTheRaceStart) {
    struct Case {
        std::string mode;
        const char* warning;  // the service's message, logged; nullptr: nothing logged
        int countAfterStart;  // 0 when a show was tried
    };
    const Case cases[] = {
        {"unsupported", nullptr, 10},
        {"fail-init", "Advertising service failed to initialize", 10},
        {"fail-load", "No advert to load for placement \"video\"", 10},
        {"fail-show", "The advert could not be shown", 0},
    };
    for (const Case& c : cases) {
        Fresh();
        raceStarts = 0;
        AdvertTestEngine t(c.mode);
        // Capturing begins before Initialize so that warnings from initialization and from the
        // first load are both caught.
        Log::Capture log;
        Handler().Initialize();
        t.Seconds(READY_SECONDS);
        Handler().SetRunCountWithoutADS(10);
        RaceStart();
        EXPECT_EQ(raceStarts, 1) << c.mode;
        // Only a failed show costs the count, which is cleared without waiting for the outcome;
        // the other failures leave it at 10.
        EXPECT_EQ(Count(), c.countAfterStart) << c.mode;
        EXPECT_FALSE(t.service->IsShowing()) << c.mode;
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning)) << c.mode << "\n" << log.Text();
            EXPECT_GE(log.Count(Log::Level::Warning), 1) << c.mode;
        } else {
            EXPECT_EQ(log.Count(Log::Level::Warning), 0) << c.mode << "\n" << log.Text();
        }
        // Races go on counting and starting.
        Handler().AddRunCountWithoutADS(1);
        // The count is now 11, or 1 after a failed show, and the race must start either way.
        RaceStart();
        // Time passes before the check so that a late or repeated callback would be counted too.
        t.Seconds(READY_SECONDS);
        EXPECT_EQ(raceStarts, 2) << c.mode;
    }
}

// A count no race could have left (an edited or damaged store) is brought into range when
// read, with one warning however often it is read, and ending races never wraps it round.
TEST_F(AdvertisementHandlerTest, StoredCountsOutOfRangeAreClampedAndNeverWrap) {
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        int stored;
        int read;
        int afterTwoRaces;
        int warnings;
    };
    const Case cases[] = {
        {"ordinary", 9, 9, 11, 0},
        {"largest", MAX, MAX, MAX, 0},
        {"one below the largest", MAX - 1, MAX - 1, MAX, 0},
        {"negative", -5, 0, 2, 1},
        {"smallest", MIN, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        PlayerPrefs::SetInt("ADS Count", c.stored);
        Log::Capture log;
        EXPECT_EQ(Handler().GetRunCountWithoutADS(), c.read);
        Handler().AddRunCountWithoutADS(1);
        Handler().AddRunCountWithoutADS(1);
        EXPECT_EQ(Count(), c.afterTwoRaces);
        EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings) << log.Text();
        if (c.warnings > 0) {
            EXPECT_TRUE(log.Contains("\"ADS Count\"")) << log.Text();
        }
    }
    // A value of another type counts as no races, also with a warning.
    PlayerPrefs::Close();
    PlayerPrefs::SetFloat("ADS Count", 12.5f);
    Log::Capture log;
    Handler().AddRunCountWithoutADS(1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    PlayerPrefs::Close();
}

TEST(AdvertisementCallerFactory, BuildsACallerOnlyWithAnIdentifierAndASupportedService) {
    AdvertTestEngine t;
    // The service is supported here, so the missing identifier alone is the reason for the null
    // result.
    EXPECT_EQ(AdvertisementCaller::Factory::Create(std::nullopt, false), nullptr);
    EXPECT_NE(AdvertisementCaller::Factory::Create("orbrace-test", false), nullptr);
}

TEST(AdvertisementCallerFactory, NoServiceSupportedNoCaller) {
    AdvertTestEngine t("unsupported");
    // The same arguments gave a caller in the test above, so only the unsupported service can make
    // the difference.
    EXPECT_EQ(AdvertisementCaller::Factory::Create("orbrace-test", false), nullptr);
}

}  // namespace
}  // namespace orbrace::test
