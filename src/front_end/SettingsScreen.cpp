/*
 * Drives the settings panel: it loads the stored settings when enabled, turns steps from the arrow
 * buttons or the menu navigation into new values, and writes each row's value as text. Awake has
 * to gather the rows before OnEnable can fill and focus them. Both sources of steps end in Change,
 * which edits settings_ and hands over to StoreAndApply. Key rows take a detour: Change only
 * starts a wait, and TakeCapturedKey stores the key on a later frame. applied_ keeps the settings
 * as last applied, so that ApplyChangedFrom has something to compare with.
 */
#include "front_end/SettingsScreen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "front_end/MainMenuManager.h"
#include "front_end/SettingRow.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

namespace {

std::string OnOff(bool on) {
    return Translate(on ? SettingsScreen::ON_TEXT : SettingsScreen::OFF_TEXT);
}

// An empty optional is the automatic choice, not a missing value. High goes through the default
// branch, so the function returns on every path.
std::string QualityText(std::optional<RenderQuality> quality) {
    if (!quality) {
        return Translate(SettingsScreen::AUTOMATIC_TEXT);
    }
    switch (*quality) {
        case RenderQuality::Low:
            return Translate("Low");
        case RenderQuality::Medium:
            return Translate("Medium");
        default:
            return Translate("High");
    }
}

// The keys whose names are words the player reads in their language; letters, digits,
// function keys and the keypad's signs stand as they are.
constexpr std::pair<KeyCode, const char*> KEY_WORDS[] = {
    {KeyCode::Backspace, TextKey("Backspace")},
    {KeyCode::Tab, TextKey("Tab")},
    {KeyCode::Return, TextKey("Enter")},
    {KeyCode::Pause, TextKey("Pause")},
    {KeyCode::Space, TextKey("Space")},
    {KeyCode::Delete, TextKey("Delete")},
    {KeyCode::KeypadEnter, TextKey("Keypad Enter")},
    {KeyCode::UpArrow, TextKey("Up")},
    {KeyCode::DownArrow, TextKey("Down")},
    {KeyCode::RightArrow, TextKey("Right")},
    {KeyCode::LeftArrow, TextKey("Left")},
    {KeyCode::Insert, TextKey("Insert")},
    {KeyCode::Home, TextKey("Home")},
    {KeyCode::End, TextKey("End")},
    {KeyCode::PageUp, TextKey("Page up")},
    {KeyCode::PageDown, TextKey("Page down")},
    {KeyCode::RightShift, TextKey("Right Shift")},
    {KeyCode::LeftShift, TextKey("Left Shift")},
    {KeyCode::RightControl, TextKey("Right Ctrl")},
    {KeyCode::LeftControl, TextKey("Left Ctrl")},
    {KeyCode::RightAlt, TextKey("Right Alt")},
    {KeyCode::LeftAlt, TextKey("Left Alt")},
};

// Looks for a translated word first and falls back on the engine's key name with its first letter
// raised, so "a" shows as "A".
std::string KeyText(KeyCode key) {
    for (const auto& [named, word] : KEY_WORDS) {
        if (named == key) {
            return Translate(word);
        }
    }
    std::string name = KeyCodeName(key);
    if (!name.empty()) {
        // toupper is undefined for negative values other than EOF, which a plain char may hold,
        // hence the cast to unsigned char.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

// Choices count from 1, so choice 1 is languages[0]; 0 and anything out of range read as "System".
// A language's own name is shown untranslated.
std::string LanguageText(int choice) {
    const auto& languages = Translation::Languages();
    if (choice >= 1 && choice <= static_cast<int>(languages.size())) {
        return std::string(languages[static_cast<size_t>(choice - 1)].name);
    }
    return Translate(SettingsScreen::SYSTEM_LANGUAGE_TEXT);
}

// Automatic, then Low, Medium and High, round.
std::optional<RenderQuality> NextQuality(std::optional<RenderQuality> quality, int step) {
    constexpr int COUNT = 4;
    // Automatic takes index 0 and the enum values move up by one, which needs Low, Medium and High
    // to be 0, 1 and 2. One step back from Automatic gives -1, wrapped to 3, which is High; one
    // step forward from High gives 4, wrapped to 0, which is Automatic again.
    const int index = quality ? static_cast<int>(*quality) + 1 : 0;
    const int next = ((index + step) % COUNT + COUNT) % COUNT;
    if (next == 0) {
        return std::nullopt;
    }
    return static_cast<RenderQuality>(next - 1);
}

// Keys that keep their own meaning and cannot drive the racer.
bool Bindable(KeyCode key) {
    // The last test relies on the order of the enum: Mouse0 and every code after it are refused.
    return key != KeyCode::Escape && key != KeyCode::P && key != KeyCode::M &&
           key != KeyCode::F11 && key != KeyCode::F12 && key < KeyCode::Mouse0;
}

}  // namespace

std::vector<std::string> SettingsScreen::ValueWords() {
    std::vector<std::string> words = {OnOff(true),
                                      OnOff(false),
                                      Translate(WAITING_FOR_KEY_TEXT),
                                      QualityText(RenderQuality::Low),
                                      QualityText(RenderQuality::Medium),
                                      QualityText(RenderQuality::High)};
    // Starts at 0 to include the "System" choice, and runs up to and including the number of
    // languages because choices count from 1.
    for (int choice = 0; choice <= static_cast<int>(Translation::Languages().size()); ++choice) {
        words.push_back(LanguageText(choice));
    }
    for (const auto& [key, word] : KEY_WORDS) {
        words.push_back(Translate(word));
    }
    return words;
}

void SettingsScreen::Reflect(TypeBuilder<SettingsScreen>& t) {
    t.Field("backButton", &SettingsScreen::backButton);
}

void SettingsScreen::Awake() {
    if (backButton) {
        backButton->AddListener([] {
            if (MainMenuManager* menu = MainMenuManager::I()) {
                menu->OnBackClick();
            }
        });
    }
    // The order in which the rows are found is the order of the focus: focusIndex_ indexes this
    // list, and the index just past its end is the back button.
    rows_.clear();
    for (SettingRow* row : GetComponentsInChildren<SettingRow>(true)) {
        rows_.emplace_back(row);
        const Ref<SettingRow> target(row);
        const Ref<SettingsScreen> self(this);
        const auto attach = [&](const Ref<Button>& button, int step) {
            if (button) {
                // The listener outlives this loop, so it copies the two Refs and the step instead
                // of referring to locals, and tests both Refs in case the screen or the row is
                // gone when the button is pressed.
                button->AddListener([self, target, step] {
                    if (self && target) {
                        self->Change(*target, step);
                    }
                });
            }
        };
        attach(row->previousButton, -1);
        attach(row->nextButton, 1);
    }
}

// Starts afresh each time the screen is enabled. The loaded settings also become the baseline in
// applied_, and the current F11 count is noted so that earlier presses are not taken for new ones.
// A wait for a key left over from before is dropped. The focus goes to the first row, so
// FocusSetting has an effect only after this.
void SettingsScreen::OnEnable() {
    settings_ = UserSettings::Load();
    applied_ = settings_;
    fullscreenKeyChanges_ = FullscreenKeyChanges();
    capturing_ = false;
    captureEnded_ = false;
    Refresh();
    SetFocus(0);
}

// Null when the focused row or the back button no longer exists, so callers have to allow for it.
GameObject* SettingsScreen::FocusedObject() const {
    if (focusIndex_ < static_cast<int>(rows_.size())) {
        const Ref<SettingRow>& row = rows_[static_cast<size_t>(focusIndex_)];
        return row ? &row->GetGameObject() : nullptr;
    }
    return backButton ? &backButton->GetGameObject() : nullptr;
}

// The old object must be looked up before focusIndex_ changes, since FocusedObject reads that
// index; otherwise the outline would be moved from the new object to itself. The index is not
// checked here and must lie between 0 and the number of rows.
void SettingsScreen::SetFocus(int index) {
    GameObject* from = FocusedObject();
    focusIndex_ = index;
    FocusOutline::Move(from, FocusedObject());
}

// The focus stays where it is when no row matches. The loop does not stop at a match, so of
// several rows with the same name the last one gets the focus.
void SettingsScreen::FocusSetting(const std::string& setting) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i] && rows_[i]->setting == setting) {
            SetFocus(static_cast<int>(i));
        }
    }
}

int SettingsScreen::FullscreenKeyChanges() {
    const Renderer* renderer = Renderer::Current();
    return renderer != nullptr ? renderer->FullscreenKeyChanges() : 0;
}

// F11 works on this screen too; its row then says what the window is.
void SettingsScreen::FollowFullscreenKey() {
    if (const int changes = FullscreenKeyChanges(); changes != fullscreenKeyChanges_) {
        fullscreenKeyChanges_ = changes;
        settings_.fullscreen = Renderer::Current()->Display().fullscreen;
        // Both copies take the new state, so the next StoreAndApply does not see a difference in
        // fullscreen that the key has already brought about.
        applied_.fullscreen = settings_.fullscreen;
        Refresh();
    }
}

void SettingsScreen::Update() {
    // The flag lasts from the end of a wait until the next Update, so that CapturingKey still
    // answers true for the rest of that frame and the key that ended the wait can be told from a
    // menu key.
    captureEnded_ = false;
    FollowFullscreenKey();
    navigation_.Update();
    // Nothing changes while the screen fades in or out (a new language reads the menu again).
    if (const MainMenuManager* menu = MainMenuManager::I(); menu != nullptr && menu->FadeActive()) {
        return;
    }
    // While waiting, the navigation below is skipped, so an arrow key being bound does not also
    // move the focus. The wait begins further down in Update when Enter starts it, so the first
    // look for a key comes a frame later and that Enter is not bound itself.
    if (capturing_) {
        TakeCapturedKey();
        return;
    }
    const int count = static_cast<int>(rows_.size()) + 1;
    if (const int step = navigation_.ListStep(); step != 0) {
        // Adding count keeps the sum from going negative. With 12 rows count is 13: a step of -1
        // from row 0 gives 12, the back button, and a step of +1 from there gives 13, which wraps
        // to row 0.
        SetFocus((focusIndex_ + step + count) % count);
    }
    if (const int step = navigation_.HorizontalStep();
        step != 0 && focusIndex_ < static_cast<int>(rows_.size())) {
        if (SettingRow* row = rows_[static_cast<size_t>(focusIndex_)].Get()) {
            Change(*row, step);
        }
    }
    if (navigation_.Choose()) {
        ChooseFocused();
    }
}

// Choosing a row is the same as a step forward, so it advances a value or, on a key row, starts
// the wait.
void SettingsScreen::ChooseFocused() {
    if (focusIndex_ >= static_cast<int>(rows_.size())) {
        if (backButton) {
            backButton->Press();
        }
        return;
    }
    if (SettingRow* row = rows_[static_cast<size_t>(focusIndex_)].Get()) {
        Change(*row, 1);
    }
}

// Ends the wait in one of two ways: cancelled, by Escape or because the row is gone, with the old
// key shown again; or with a key stored. If neither happens this frame, the wait goes on.
void SettingsScreen::TakeCapturedKey() {
    if (Input::GetKeyDown(KeyCode::Escape) || !capturingRow_) {
        capturing_ = false;
        captureEnded_ = true;
        Refresh();
        return;
    }
    // Codes are tried in ascending order, so of several keys pressed in the same frame the lowest
    // bindable one wins.
    for (int code = static_cast<int>(KeyCode::Backspace); code < static_cast<int>(KeyCode::Mouse0);
         ++code) {
        const auto key = static_cast<KeyCode>(code);
        if (!Input::GetKeyDown(key)) {
            continue;
        }
        // A key that cannot be bound, or has no name to show, is passed over without ending the
        // wait.
        if (!Bindable(key) || KeyCodeName(key) == "none") {
            continue;
        }
        if (KeyCode* target = KeyOf(capturingRow_->setting)) {
            *target = key;
        }
        capturing_ = false;
        captureEnded_ = true;
        StoreAndApply();
        return;
    }
}

// Points into settings_, so writing through the result changes the settings in memory; they are
// not stored until StoreAndApply. Null for a setting that is not one of the three keys.
KeyCode* SettingsScreen::KeyOf(const std::string& setting) {
    if (setting == "KeyUp") {
        return &settings_.keyUp;
    }
    if (setting == "KeyDown") {
        return &settings_.keyDown;
    }
    if (setting == "KeyPlay") {
        return &settings_.keyPlay;
    }
    return nullptr;
}

void SettingsScreen::Change(SettingRow& row, int step) {
    const std::string& s = row.setting;
    // The step does not matter for a key row. Nothing is stored yet; Refresh only puts the waiting
    // text in place of the key's name.
    if (row.IsKey()) {
        capturing_ = true;
        capturingRow_ = Ref<SettingRow>(&row);
        Refresh();
        return;
    }
    // Clamping can shorten a step: 95 goes up to 100, and the next step down gives 90.
    const auto volume = [step](int value) {
        return std::clamp(value + step * VOLUME_STEP, 0, 100);
    };
    if (s == "MusicVolume") {
        settings_.musicVolume = volume(settings_.musicVolume);
    } else if (s == "EffectsVolume") {
        settings_.effectsVolume = volume(settings_.effectsVolume);
    } else if (s == "Mute") {
        settings_.muted = !settings_.muted;
    } else if (s == "Fullscreen") {
        settings_.fullscreen = !settings_.fullscreen;
    } else if (s == "VSync") {
        settings_.vsync = !settings_.vsync;
    } else if (s == "FrameRate") {
        settings_.showFrameRate = !settings_.showFrameRate;
    } else if (s == "Quality") {
        settings_.quality = NextQuality(settings_.quality, step);
    } else if (s == "WindowSize") {
        ChangeWindowSize(step);
    } else if (s == "Language") {
        // Returns here because ChangeLanguage has already stored and applied, and may have asked
        // for the menu to be read again.
        ChangeLanguage(row, step);
        return;
    }
    StoreAndApply();
}

void SettingsScreen::ChangeLanguage(const SettingRow& row, int step) {
    // "System" and then each language.
    const int count = static_cast<int>(Translation::Languages().size()) + 1;
    // Choice 0 is "System". With two languages count is 3, so a step back from 0 gives 2, the last
    // language. Storing must come before the reload, because OnEnable reads the settings from the
    // store.
    settings_.language = (settings_.language + step + count) % count;
    StoreAndApply();
    // The scene's texts were translated as it was read: read it again, back on this row.
    if (MainMenuManager* menu = MainMenuManager::I()) {
        menu->ReloadOnSettings(row.setting);
    }
}

// Only picks the size; the caller stores and applies it. With no sizes to choose from, the present
// one stays.
void SettingsScreen::ChangeWindowSize(int step) {
    const Renderer* renderer = Renderer::Current();
    const std::vector<glm::ivec2> sizes =
        renderer != nullptr ? renderer->WindowSizesThatFit() : Renderer::CommonWindowSizes();
    if (sizes.empty()) {
        return;
    }
    glm::ivec2 current(settings_.windowWidth, settings_.windowHeight);
    // A stored width of 0 means that no size was chosen, so stepping starts from the size the
    // window has now.
    if (current.x == 0 && renderer != nullptr) {
        current = glm::ivec2(renderer->Display().windowWidth, renderer->Display().windowHeight);
    }
    const auto at = std::find(sizes.begin(), sizes.end(), current);
    const int count = static_cast<int>(sizes.size());
    int index = 0;
    if (at != sizes.end()) {
        index = (static_cast<int>(at - sizes.begin()) + step + count) % count;
    } else {
        // A size of its own: the next listed size above it, or below it going back.
        index = step > 0 ? 0 : count - 1;
        // Relies on the sizes being listed by rising width. From 1000 in a list of 800, 1280 and
        // 1920, forward stops at the first wider one, 1280, while back keeps the last narrower
        // one, 800. If there is none on that side, the index set before the loop wraps to the
        // other end.
        for (int i = 0; i < count; ++i) {
            if (step > 0 && sizes[static_cast<size_t>(i)].x > current.x) {
                index = i;
                break;
            }
            if (step < 0 && sizes[static_cast<size_t>(i)].x < current.x) {
                index = i;
            }
        }
    }
    settings_.windowWidth = sizes[static_cast<size_t>(index)].x;
    settings_.windowHeight = sizes[static_cast<size_t>(index)].y;
}

// The order matters: applied_ must still hold the previous settings when the changes are worked
// out, and only then catches up. Updating it first would leave no difference to apply.
void SettingsScreen::StoreAndApply() {
    settings_.Save();
    settings_.ApplyChangedFrom(applied_);
    applied_ = settings_;
    Refresh();
}

std::string SettingsScreen::ValueText(const SettingRow& row) const {
    const std::string& s = row.setting;
    // Compares the row itself, not its name, so only the row that is waiting shows the prompt.
    if (capturing_ && capturingRow_.Get() == &row) {
        return Translate(WAITING_FOR_KEY_TEXT);
    }
    if (s == "MusicVolume") {
        return fmt::format("{} %", settings_.musicVolume);
    }
    if (s == "EffectsVolume") {
        return fmt::format("{} %", settings_.effectsVolume);
    }
    if (s == "Mute") {
        return OnOff(settings_.muted);
    }
    if (s == "Fullscreen") {
        return OnOff(settings_.fullscreen);
    }
    if (s == "VSync") {
        return OnOff(settings_.vsync);
    }
    if (s == "FrameRate") {
        return OnOff(settings_.showFrameRate);
    }
    if (s == "Quality") {
        return QualityText(settings_.quality);
    }
    if (s == "WindowSize") {
        int w = settings_.windowWidth;
        int h = settings_.windowHeight;
        // No chosen size: show the window's actual one, or 0 x 0 when there is no renderer.
        if (w == 0) {
            const Renderer* renderer = Renderer::Current();
            w = renderer != nullptr ? renderer->Display().windowWidth : 0;
            h = renderer != nullptr ? renderer->Display().windowHeight : 0;
        }
        return fmt::format("{} x {}", w, h);
    }
    if (s == "KeyUp") {
        return KeyText(settings_.keyUp);
    }
    if (s == "KeyDown") {
        return KeyText(settings_.keyDown);
    }
    if (s == "KeyPlay") {
        return KeyText(settings_.keyPlay);
    }
    if (s == "Language") {
        return LanguageText(settings_.language);
    }
    return "?";
}

// Rewrites every row rather than only the changed one, which also restores a key row's text when
// its wait ends.
void SettingsScreen::Refresh() {
    for (const Ref<SettingRow>& row : rows_) {
        if (row && row->valueText) {
            row->valueText->SetText(ValueText(*row));
        }
    }
}

}  // namespace orbrace
