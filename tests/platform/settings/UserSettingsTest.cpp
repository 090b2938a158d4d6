// The player's settings: each one stored, read back by a fresh engine, and applied to the
// service it is for; damaged stored values fall back with one warning; the command line wins
// for its run.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/i18n/Translation.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/UiRenderer.h"
#include "support/LanguageEnvironment.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// One row of the table below, run as a test of its own. The checks are functions because they have
// to ask the services of the engine running at that moment.
struct SettingCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // Edits a default UserSettings and has to leave it different from the defaults, or the test
    // stops at its first assertion.
    std::function<void(UserSettings&)> change;
    // What the running services show once the changed settings are applied.
    std::function<bool()> applied;
    // False for a setting the game reads from the store itself when it needs it.
    bool onlyByApply = true;
};

// Asks for the manager at each call, so a check sees the bindings of the engine now running and
// not those of one already gone.
const InputConfig& Bindings() {
    return Input::Manager()->Config();
}

// The store outlives an engine, which is what lets a test play a restart. For the same reason it
// is emptied before and after each case: a value left behind would turn up in the next case's
// Load.
class UserSettingsTest : public ::testing::TestWithParam<SettingCase> {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    // The language case sets the process's language; it goes back to English after.
    const test::LanguageEnvironment environment;
};

// Takes one changed setting through a whole restart: saved under the first engine, loaded under
// the second, then applied there. The same check runs before and after Apply, so a pass shows that
// Apply made the difference.
TEST_P(UserSettingsTest, IsStoredReadBackByAFreshEngineAndApplied) {
    UserSettings changed;
    GetParam().change(changed);
    // A case that changed nothing would compare defaults with defaults below and prove nothing
    // about the store.
    ASSERT_NE(changed, UserSettings()) << "the case changes something";
    {
        // The inner scope ends this engine before the second one is built, so the two do not
        // overlap and the values can pass between them through the store alone.
        test::TestEngine first;
        changed.Save();
    }
    test::TestEngine second;  // a restart: a new engine on the same store
    const UserSettings read = UserSettings::Load();
    EXPECT_EQ(read, changed);
    // The frame rate's check reads the store, so it is true as soon as the settings are saved and
    // cannot show a difference before Apply.
    if (GetParam().onlyByApply) {
        EXPECT_FALSE(GetParam().applied()) << "not applied before Apply";
    }
    read.Apply();
    EXPECT_TRUE(GetParam().applied());
}

// Volumes are whole percents in the settings and fractions in the audio system: 30 has to show as
// 0.3f. The last argument turns a case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    EachSetting, UserSettingsTest,
    ::testing::Values(SettingCase{"MusicVolume", [](UserSettings& s) { s.musicVolume = 30; },
                                  [] { return AudioSystem::Find()->MusicVolume() == 0.3f; }},
                      SettingCase{"EffectsVolume", [](UserSettings& s) { s.effectsVolume = 0; },
                                  [] { return AudioSystem::Find()->EffectsVolume() == 0.0f; }},
                      SettingCase{"Mute", [](UserSettings& s) { s.muted = true; },
                                  [] { return AudioSystem::Find()->Muted(); }},
                      SettingCase{"Fullscreen", [](UserSettings& s) { s.fullscreen = true; },
                                  [] { return Renderer::Current()->Display().fullscreen; }},
                      SettingCase{"WindowSize",
                                  [](UserSettings& s) {
                                      s.windowWidth = 800;
                                      s.windowHeight = 600;
                                  },
                                  [] { return Renderer::Current()->Display().windowWidth == 800; }},
                      SettingCase{"VSync", [](UserSettings& s) { s.vsync = false; },
                                  [] { return !Renderer::Current()->Display().vsync; }},
                      SettingCase{
                          "Quality", [](UserSettings& s) { s.quality = RenderQuality::Low; },
                          [] { return Renderer::Current()->Quality() == RenderQuality::Low; }},
                      SettingCase{"FrameRate",
                                  [](UserSettings& s) {
                                      // The opposite of the default, not a fixed value, so the
                                      // case changes something whichever default is in force.
                                      s.showFrameRate = !UserSettings::DefaultShowFrameRate();
                                  },
                                  [] {
                                      return UserSettings::StoredShowFrameRate() !=
                                             UserSettings::DefaultShowFrameRate();
                                  },
                                  false},
                      SettingCase{"KeyUp", [](UserSettings& s) { s.keyUp = KeyCode::I; },
                                  [] {
                                      // Compares the whole key list: the chosen key replaces what
                                      // was bound to this side of the axis and is not added to it.
                                      return Bindings().FindAxis("Vertical")->positive ==
                                             std::vector<KeyCode>{KeyCode::I};
                                  }},
                      SettingCase{"KeyPlay", [](UserSettings& s) { s.keyPlay = KeyCode::L; },
                                  [] {
                                      return Bindings().FindButton("Fire1")->keys ==
                                             std::vector<KeyCode>{KeyCode::L};
                                  }},
                      SettingCase{"Language", [](UserSettings& s) { s.language = 2; },
                                  [] { return Translation::CurrentLanguages() == "de"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes raw values past UserSettings, as a damaged store would hold them. Six are bad and one is
// good, so the test shows that a bad value costs its own setting and not its neighbours.
TEST(UserSettingsStore, DamagedValuesFallBackToTheirDefaultsWithOneWarning) {
    PlayerPrefs::DeleteAll();
    test::TestEngine t;
    PlayerPrefs::SetInt(UserSettings::MUSIC_VOLUME_KEY, 250);
    // Mute is stored as an integer, so the store can hold a number that is neither off nor on.
    PlayerPrefs::SetInt(UserSettings::MUTE_KEY, 7);
    // One past the highest tier, since the tiers are stored as 0, 1 and 2.
    PlayerPrefs::SetInt(UserSettings::QUALITY_KEY, 3);
    PlayerPrefs::SetInt(UserSettings::WINDOW_WIDTH_KEY, 5);
    // A real key code, but a mouse button, which does not pass as a key for steering up.
    PlayerPrefs::SetInt(UserSettings::KEY_UP_KEY, static_cast<int>(KeyCode::Mouse0));
    PlayerPrefs::SetInt(UserSettings::LANGUAGE_KEY, 9);
    PlayerPrefs::SetInt(UserSettings::EFFECTS_VOLUME_KEY, 40);  // a good one stays
    // Opened after the writes and before Load, so the count below is of what Load logs.
    Log::Capture log;
    const UserSettings read = UserSettings::Load();
    // Starts from the defaults and takes over the one good value; any damaged value that got
    // through would make the comparison fail.
    UserSettings expected;
    expected.effectsVolume = 40;
    EXPECT_EQ(read, expected);
    // Six bad values share a single warning, so the player's log gets one line. The loop below
    // checks that this text names each of the six keys.
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    for (const auto key :
         {UserSettings::MUSIC_VOLUME_KEY, UserSettings::MUTE_KEY, UserSettings::QUALITY_KEY,
          UserSettings::WINDOW_WIDTH_KEY, UserSettings::KEY_UP_KEY, UserSettings::LANGUAGE_KEY}) {
        EXPECT_TRUE(log.Contains(key)) << key << " is named: " << log.Text();
    }
    PlayerPrefs::DeleteAll();
}

// The stored quality is a tier, or automatic (-1 or no value: the GL driver's choice);
// anything else reads as automatic with the warning.
TEST(UserSettingsStore, QualityIsATierOrAutomatic) {
    struct Case {
        std::optional<int> stored;
        std::optional<RenderQuality> read;
        bool warned;
    };
    // Covers the three tiers, both forms of automatic, and the nearest number outside on either
    // side: 3 above High and -2 below automatic.
    const Case cases[] = {{std::nullopt, std::nullopt, false},
                          {UserSettings::AUTOMATIC_QUALITY, std::nullopt, false},
                          {0, RenderQuality::Low, false},
                          {1, RenderQuality::Medium, false},
                          {2, RenderQuality::High, false},
                          {3, std::nullopt, true},
                          {-2, std::nullopt, true}};
    for (const Case& c : cases) {
        // Done for each case because the Save further down writes a quality; without it the next
        // case could start from that value.
        PlayerPrefs::DeleteAll();
        test::TestEngine t;
        if (c.stored) {
            PlayerPrefs::SetInt(UserSettings::QUALITY_KEY, *c.stored);
        }
        Log::Capture log;
        const UserSettings read = UserSettings::Load();
        const std::string stored = c.stored ? std::to_string(*c.stored) : "none";
        EXPECT_EQ(read.quality, c.read) << stored;
        EXPECT_EQ(log.Count(Log::Level::Warning), c.warned ? 1 : 0) << stored << log.Text();
        read.Save();
        // Automatic has to survive saving as automatic. For a stored 3 the first read gives no
        // tier, and the second must give none again.
        EXPECT_EQ(UserSettings::Load().quality, c.read) << stored << " saved and read again";
        read.Apply();
        // Looks at the requested quality, which may be empty, and not at Quality(), which the
        // table above compares with a definite tier.
        EXPECT_EQ(Renderer::Current()->Display().quality, c.read) << stored;
    }
    PlayerPrefs::DeleteAll();
}

// A setting holds one key for a direction while the shipped axis may hold several. Default
// settings therefore have to bring back the shipped list as a whole, not just the one key they
// name.
TEST(UserSettingsStore, TheDefaultKeysKeepEveryShippedBindingAndARebindCanBeUndone) {
    PlayerPrefs::DeleteAll();
    test::TestEngine t;
    // A copy taken before the first Apply, so the rebinding below cannot change what the end is
    // compared with.
    const InputConfig shipped = Input::Manager()->ShippedConfig();
    UserSettings settings;
    settings.keyDown = KeyCode::K;
    settings.Apply();
    EXPECT_EQ(Bindings().FindAxis("Vertical")->negative, std::vector<KeyCode>{KeyCode::K});
    EXPECT_EQ(Bindings().FindAxis("Vertical")->positive, std::vector<KeyCode>{KeyCode::UpArrow});
    // Default settings are applied on top of the rebinding, as when a player resets the keys. Down
    // must get both of its keys back, not K and not one key alone.
    UserSettings().Apply();
    EXPECT_EQ(Bindings().FindAxis("Vertical")->negative, shipped.FindAxis("Vertical")->negative)
        << "back to Down and S";
    EXPECT_EQ(Bindings().FindButton("Fire1")->keys, shipped.FindButton("Fire1")->keys);
}

// The music volume reaches the voice of a music source and not an effect's, and a change
// reaches voices already playing.
TEST(UserSettingsStore, MusicAndEffectsVolumesReachTheirOwnVoices) {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    auto& music = scene.CreateObject("Music").AddComponent<AudioSource>();
    // Headers only: the null backend never reads the samples.
    constexpr int RATE = 44100;
    // RATE * 20 is 882000, twenty seconds at this rate, and the effect gets half a second. Both
    // outlast the single frame run below, so their voices are still there to be asked.
    music.clip =
        std::make_shared<AudioClip>("music", "music.wav", RATE, 2, static_cast<int64_t>(RATE * 20));
    music.loop = true;
    auto& effect = scene.CreateObject("Effect").AddComponent<AudioSource>();
    effect.clip = std::make_shared<AudioClip>("effect", "effect.wav", RATE, 2, RATE / 2);
    music.Play();
    effect.Play();
    UserSettings settings;
    settings.musicVolume = 50;
    settings.effectsVolume = 20;
    // Comes after both Play calls on purpose: the voices started with other volumes and have to be
    // changed while they sound.
    settings.Apply();
    t.Frame();
    // The cast is unchecked and holds as long as the test engine runs on the null backend.
    auto& backend = static_cast<NullAudioBackend&>(AudioSystem::Find()->Backend());
    EXPECT_FLOAT_EQ(backend.Volume(music.Voice()), 0.5f);
    EXPECT_FLOAT_EQ(backend.Volume(effect.Voice()), 0.2f);
}

// M mutes and unmutes with a short notice on the screen.
TEST(UserSettingsStore, TheMuteKeyShowsWhatItDid) {
    test::TestEngine t;
    ScriptedInput& script = t.Script();
    script.TapKey(KeyCode::M);
    t.Frames(2);
    EXPECT_TRUE(AudioSystem::Find()->Muted());
    EXPECT_EQ(UiRenderer::Find()->CurrentNotice(), "Sound off");
    script.TapKey(KeyCode::M);
    t.Frames(2);
    EXPECT_EQ(UiRenderer::Find()->CurrentNotice(), "Sound on");
    // Counts frames at 60 a second. The two extra ones cover the fraction lost in the cast and the
    // frame that removes the notice; 1.5 s, for example, would give 92 frames.
    t.Frames(static_cast<int>(UiRenderer::NOTICE_SECONDS * 60) + 2);
    EXPECT_EQ(UiRenderer::Find()->CurrentNotice(), "") << "the notice goes after a while";
}

TEST(UserSettingsStore, TheMuteNoticeIsInThePlayersLanguage) {
    // Declared before the engine, so it is destroyed after it and the language goes back once the
    // engine is gone.
    const test::LanguageEnvironment environment;
    // An assertion, because without the German catalogue the notices could not be found and the
    // checks below would fail for the wrong reason.
    ASSERT_TRUE(Translation::BindCatalogues(ORBRACE_LOCALE_DIR_FOR_TESTS));
    Translation::SetLanguage("de");
    test::TestEngine t;
    ScriptedInput& script = t.Script();
    // The order matters: the first tap mutes and the second unmutes, so the texts are those for
    // sound off and then sound on.
    for (const char* notice : {"Ton aus", "Ton an"}) {
        script.TapKey(KeyCode::M);
        t.Frames(2);
        EXPECT_EQ(UiRenderer::Find()->CurrentNotice(), notice);
    }
}

// The key's mute is the settings screen's: stored at once, so a restart keeps it.
TEST(UserSettingsStore, TheMuteKeyIsStoredForTheNextStart) {
    PlayerPrefs::DeleteAll();
    // The second pass builds on the first. It starts from the mute the first one stored, so the
    // same key now has to unmute; clearing the store in between would break that.
    for (const bool muted : {true, false}) {
        {
            test::TestEngine t;
            // A fresh engine takes the stored mute over through Apply. The assertion after it
            // makes sure that the tap starts from the opposite state.
            UserSettings::Load().Apply();
            ASSERT_EQ(AudioSystem::Find()->Muted(), !muted);
            t.Script().TapKey(KeyCode::M);
            t.Frames(2);
            EXPECT_EQ(UiRenderer::Find()->CurrentNotice(), muted ? "Sound off" : "Sound on");
        }
        test::TestEngine restarted;
        // Nothing in this test calls Save, so the value read here can only have been stored by the
        // key itself.
        const UserSettings read = UserSettings::Load();
        EXPECT_EQ(read.muted, muted);
        read.Apply();
        EXPECT_EQ(AudioSystem::Find()->Muted(), muted) << "after a restart";
    }
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace orbrace
