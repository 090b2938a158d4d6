#pragma once

#include <optional>
#include <string_view>

#include "platform/audio/AudioSystem.h"
#include "platform/i18n/Translation.h"
#include "platform/input/KeyCode.h"
#include "platform/render/RenderOptions.h"

namespace orbrace {

class Renderer;

// The player's settings of the desktop game, kept in the preference store under keys of
// their own, read at start, applied at once to the running services. A stored value that is
// damaged or out of its range reads as its default, with one warning for the whole set.
struct UserSettings {
    static constexpr std::string_view MUSIC_VOLUME_KEY = "Settings.MusicVolume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "Settings.EffectsVolume";
    static constexpr std::string_view MUTE_KEY = AudioSystem::MUTE_PREFERENCE_KEY;
    static constexpr std::string_view FULLSCREEN_KEY = "Settings.Fullscreen";
    static constexpr std::string_view WINDOW_WIDTH_KEY = "Settings.WindowWidth";
    static constexpr std::string_view WINDOW_HEIGHT_KEY = "Settings.WindowHeight";
    static constexpr std::string_view VSYNC_KEY = "Settings.VSync";
    static constexpr std::string_view QUALITY_KEY = "Settings.Quality";
    static constexpr std::string_view SHOW_FRAME_RATE_KEY = "Settings.ShowFrameRate";
    static constexpr std::string_view KEY_UP_KEY = "Settings.KeyUp";
    static constexpr std::string_view KEY_DOWN_KEY = "Settings.KeyDown";
    static constexpr std::string_view KEY_PLAY_KEY = "Settings.KeyPlay";
    static constexpr std::string_view LANGUAGE_KEY = Translation::PREFERENCE_KEY;

    static constexpr int MIN_WINDOW_WIDTH = 320;
    static constexpr int MIN_WINDOW_HEIGHT = 200;
    static constexpr int MAX_WINDOW_SIDE = 16384;
    // The stored quality that leaves the tier to the GL driver, as a missing one does.
    static constexpr int AUTOMATIC_QUALITY = -1;

    // Percent, 0 to 100.
    int musicVolume = 100;
    int effectsVolume = 100;
    bool muted = false;
    bool fullscreen = false;
    // 0 and 0: the size the window opened with.
    int windowWidth = 0;
    int windowHeight = 0;
    bool vsync = true;
    // Empty: the tier the GL driver suits.
    std::optional<RenderQuality> quality;
    bool showFrameRate = DefaultShowFrameRate();
    // The keyboard racer's keys; the defaults keep every key of the shipped bindings.
    KeyCode keyUp = KeyCode::UpArrow;
    KeyCode keyDown = KeyCode::DownArrow;
    KeyCode keyPlay = KeyCode::Return;
    // 0 follows the session's language, n >= 1 is Translation::Languages()[n - 1].
    int language = 0;

    static bool DefaultShowFrameRate();
    // The one setting the race reads for itself, when its frame-rate display starts.
    static bool StoredShowFrameRate();

    // From the preference store.
    static UserSettings Load();
    // Every value into the store.
    void Save() const;
    // Sound, window and graphics, the keys and the language, into the running services (those
    // present); `qualityFrom` names where the quality came from, for the log. A scene shows a
    // new language once it is loaded again.
    void Apply(std::string_view qualityFrom = "the settings") const;
    // Only what differs from `before` (the values applied last), so that one change on the
    // settings screen leaves what the command line set for this run as it is.
    void ApplyChangedFrom(const UserSettings& before) const;

    // From now on the fullscreen the player sets with the window's key is stored, as the
    // settings screen stores it.
    static void StoreFullscreenKey(Renderer& renderer);

    bool operator==(const UserSettings&) const = default;

private:
    // `before` null: everything.
    void ApplyToServices(const UserSettings* before, std::string_view qualityFrom) const;
    void ApplyToRenderer(Renderer& renderer, const UserSettings* before,
                         std::string_view qualityFrom) const;
};

}  // namespace orbrace
