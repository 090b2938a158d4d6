/*
 * Moves the player's settings between the preference store, a plain settings value and the running
 * services. Loading goes through one reader that replaces an unusable value by its default and
 * gathers the keys concerned into a single warning. Applying pushes the value to audio, renderer,
 * key bindings and language; the full form and the changed-only form share one path, told apart by
 * whether an earlier settings value is given.
 */
#include "platform/settings/UserSettings.h"

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/EnumTraits.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"

namespace orbrace {

namespace {

// Reads each stored value against its range; the keys that were out of it are collected for
// one warning.
class SettingsReader {
public:
    // An out-of-range value is replaced by the default, not clamped: a stored volume of 150 in a
    // range of 0 to 100 gives the default. The default itself is not checked, so a caller may pass
    // one outside the range to mean that nothing usable was stored.
    int Int(std::string_view key, int defaultValue, int low, int high) {
        if (!PlayerPrefs::HasKey(key)) {
            return defaultValue;
        }
        const int stored = PlayerPrefs::GetInt(key, defaultValue);
        if (stored < low || stored > high) {
            damaged_.emplace_back(key);
            return defaultValue;
        }
        return stored;
    }
    bool Bool(std::string_view key, bool defaultValue) {
        return Int(key, defaultValue ? 1 : 0, 0, 1) == 1;
    }
    KeyCode Key(std::string_view key, KeyCode defaultValue) {
        const int stored = Int(key, static_cast<int>(defaultValue), 1, 0xFFFF);
        const KeyCode code = static_cast<KeyCode>(stored);
        // Only keyboard keys can be bound: not a mouse or gamepad button, not a stray number.
        if (KeyCodeName(code) == "none" || code >= KeyCode::Mouse0) {
            // Int returns the default when it has already rejected the stored value, so a match
            // here means the key is either listed already or has nothing to report.
            if (stored != static_cast<int>(defaultValue)) {
                damaged_.emplace_back(key);
            }
            return defaultValue;
        }
        return code;
    }
    void Report() const {
        if (damaged_.empty()) {
            return;
        }
        std::string keys;
        for (const std::string& key : damaged_) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        Log::Warning("Stored settings out of range or damaged, their defaults are used: {}", keys);
    }

private:
    std::vector<std::string> damaged_;
};

// Starts from the shipped bindings each time, not from the current ones, so a key put back to its
// default regains its shipped binding. Up and down are set together: changing one passes the other
// along as it is.
void ApplyKeys(const UserSettings& settings) {
    InputManager* input = Input::Manager();
    if (input == nullptr) {
        return;
    }
    InputConfig config = input->ShippedConfig();
    const UserSettings defaults;
    if (settings.keyUp != defaults.keyUp || settings.keyDown != defaults.keyDown) {
        config.SetAxisKeys("Vertical", {settings.keyUp}, {settings.keyDown});
    }
    if (settings.keyPlay != defaults.keyPlay) {
        config.SetButtonKeys("Fire1", {settings.keyPlay});
    }
    input->SetPlayerConfig(std::move(config));
}

}  // namespace

bool UserSettings::DefaultShowFrameRate() {
    return Device::IsDevelopmentBuild();
}

// 1 means on, 0 means off, and any other number, such as 7, falls back to the build's default
// without a warning.
bool UserSettings::StoredShowFrameRate() {
    const int stored = PlayerPrefs::GetInt(SHOW_FRAME_RATE_KEY, DefaultShowFrameRate() ? 1 : 0);
    return stored == 1 || (stored != 0 && DefaultShowFrameRate());
}

UserSettings UserSettings::Load() {
    UserSettings s;
    SettingsReader read;
    s.musicVolume = read.Int(MUSIC_VOLUME_KEY, s.musicVolume, 0, 100);
    s.effectsVolume = read.Int(EFFECTS_VOLUME_KEY, s.effectsVolume, 0, 100);
    s.muted = read.Bool(MUTE_KEY, s.muted);
    s.fullscreen = read.Bool(FULLSCREEN_KEY, s.fullscreen);
    // The default 0 stands for a missing or rejected side; one such side drops the other too, so a
    // size is kept whole or not at all.
    s.windowWidth = read.Int(WINDOW_WIDTH_KEY, 0, MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE);
    s.windowHeight = read.Int(WINDOW_HEIGHT_KEY, 0, MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE);
    if (s.windowWidth == 0 || s.windowHeight == 0) {
        s.windowWidth = 0;
        s.windowHeight = 0;
    }
    s.vsync = read.Bool(VSYNC_KEY, s.vsync);
    if (const int quality = read.Int(QUALITY_KEY, AUTOMATIC_QUALITY, AUTOMATIC_QUALITY,
                                     static_cast<int>(RenderQuality::High));
        quality != AUTOMATIC_QUALITY) {
        s.quality = static_cast<RenderQuality>(quality);
    }
    s.showFrameRate = read.Bool(SHOW_FRAME_RATE_KEY, s.showFrameRate);
    s.keyUp = read.Key(KEY_UP_KEY, s.keyUp);
    s.keyDown = read.Key(KEY_DOWN_KEY, s.keyDown);
    s.keyPlay = read.Key(KEY_PLAY_KEY, s.keyPlay);
    // The upper bound is the language count itself, so with three languages the values 0 to 3 are
    // accepted.
    s.language =
        read.Int(LANGUAGE_KEY, s.language, 0, static_cast<int>(Translation::Languages().size()));
    read.Report();
    return s;
}

void UserSettings::Save() const {
    PlayerPrefs::Transaction transaction;
    PlayerPrefs::SetInt(MUSIC_VOLUME_KEY, musicVolume);
    PlayerPrefs::SetInt(EFFECTS_VOLUME_KEY, effectsVolume);
    PlayerPrefs::SetInt(MUTE_KEY, muted ? 1 : 0);
    PlayerPrefs::SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
    // Without a size nothing is written here, so a size stored earlier stays in the preferences.
    if (windowWidth > 0 && windowHeight > 0) {
        PlayerPrefs::SetInt(WINDOW_WIDTH_KEY, windowWidth);
        PlayerPrefs::SetInt(WINDOW_HEIGHT_KEY, windowHeight);
    }
    PlayerPrefs::SetInt(VSYNC_KEY, vsync ? 1 : 0);
    PlayerPrefs::SetInt(QUALITY_KEY, quality ? static_cast<int>(*quality) : AUTOMATIC_QUALITY);
    PlayerPrefs::SetInt(SHOW_FRAME_RATE_KEY, showFrameRate ? 1 : 0);
    PlayerPrefs::SetInt(KEY_UP_KEY, static_cast<int>(keyUp));
    PlayerPrefs::SetInt(KEY_DOWN_KEY, static_cast<int>(keyDown));
    PlayerPrefs::SetInt(KEY_PLAY_KEY, static_cast<int>(keyPlay));
    PlayerPrefs::SetInt(LANGUAGE_KEY, language);
    transaction.Commit();
}

// The callback captures nothing, so it does not depend on a settings object staying alive.
void UserSettings::StoreFullscreenKey(Renderer& renderer) {
    renderer.SetOnFullscreenKey(
        [](bool fullscreen) { PlayerPrefs::SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0); });
}

void UserSettings::Apply(std::string_view qualityFrom) const {
    ApplyToServices(nullptr, qualityFrom);
}

void UserSettings::ApplyChangedFrom(const UserSettings& before) const {
    ApplyToServices(&before, "the settings");
}

// `before` narrows only what reaches the renderer; audio, keys and language are set again on every
// call.
void UserSettings::ApplyToServices(const UserSettings* before, std::string_view qualityFrom) const {
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->SetMusicVolume(static_cast<float>(musicVolume) / 100.0f);
        audio->SetEffectsVolume(static_cast<float>(effectsVolume) / 100.0f);
        audio->SetMuted(muted);
    }
    if (Renderer* renderer = Renderer::Current()) {
        ApplyToRenderer(*renderer, before, qualityFrom);
    }
    ApplyKeys(*this);
    Translation::SetLanguageChoice(language);
}

// With `before`, a field is copied only if the setting itself changed, so a display state altered
// elsewhere survives: if the renderer went fullscreen while both settings say windowed, changing
// vsync leaves it fullscreen. Without `before` all fields are copied, except that an unset window
// size leaves the renderer's own.
void UserSettings::ApplyToRenderer(Renderer& renderer, const UserSettings* before,
                                   std::string_view qualityFrom) const {
    const bool all = before == nullptr;
    const RenderOptions& current = renderer.Display();
    RenderOptions display = current;
    if (all || before->fullscreen != fullscreen) {
        display.fullscreen = fullscreen;
    }
    if (windowWidth > 0 && windowHeight > 0 &&
        (all || before->windowWidth != windowWidth || before->windowHeight != windowHeight)) {
        display.windowWidth = windowWidth;
        display.windowHeight = windowHeight;
    }
    if (all || before->vsync != vsync) {
        display.vsync = vsync;
    }
    if (!(display.fullscreen == current.fullscreen && display.windowWidth == current.windowWidth &&
          display.windowHeight == current.windowHeight && display.vsync == current.vsync)) {
        renderer.ApplyDisplay(display);
    }
    if (all || before->quality != quality) {
        renderer.SetQuality(quality, qualityFrom);
    }
}

}  // namespace orbrace
