#pragma once

#include <string>
#include <vector>

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/i18n/Translation.h"
#include "platform/settings/UserSettings.h"

namespace orbrace {

class Button;
class GameObject;
class SettingRow;

// The settings panel of the main menu: its rows show the stored settings; a change is
// stored and applied at once. Up and Down (Tab, Shift+Tab) move the focus through the rows
// and the back button, Left and Right change the focused row, Enter on a key row waits for
// the key to bind (Escape cancels the wait). The menu steps back on Escape. A change of
// language reads the menu again, back on this screen.
class SettingsScreen final : public Component {
public:
    Ref<Button> backButton;

    static constexpr const char* ON_TEXT = TextKey("On");
    static constexpr const char* OFF_TEXT = TextKey("Off");
    static constexpr const char* WAITING_FOR_KEY_TEXT = TextKey("Press a key...");
    // The language row's first choice: the session's language.
    static constexpr const char* SYSTEM_LANGUAGE_TEXT = TextKey("System");
    static constexpr const char* AUTOMATIC_TEXT = TextKey("Automatic");
    static constexpr int VOLUME_STEP = 10;

    static void Reflect(TypeBuilder<SettingsScreen>& t);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Waiting for a key to bind, or ended the wait this frame (its Escape is taken).
    bool CapturingKey() const { return capturing_ || captureEnded_; }
    const UserSettings& Settings() const { return settings_; }
    const std::vector<Ref<SettingRow>>& Rows() const { return rows_; }
    // 0 to rows - 1 the rows, rows the back button.
    int FocusIndex() const { return focusIndex_; }
    // Moves the focus to the row of `setting`, if there is one.
    void FocusSetting(const std::string& setting);
    // Changes the row by one step (+1 forward, -1 back), stores and applies.
    void Change(SettingRow& row, int step);
    // The text shown for a row's value.
    std::string ValueText(const SettingRow& row) const;
    // Every text a value can show but numbers, in the current language.
    static std::vector<std::string> ValueWords();

private:
    void SetFocus(int index);
    GameObject* FocusedObject() const;
    void ChooseFocused();
    void TakeCapturedKey();
    void ChangeWindowSize(int step);
    void ChangeLanguage(const SettingRow& row, int step);
    void StoreAndApply();
    void Refresh();
    static int FullscreenKeyChanges();
    void FollowFullscreenKey();
    KeyCode* KeyOf(const std::string& setting);

    std::vector<Ref<SettingRow>> rows_;
    UserSettings settings_;
    UserSettings applied_;  // what the services were last given from here
    MenuNavigation navigation_;
    int focusIndex_ = 0;
    Ref<SettingRow> capturingRow_;
    bool capturing_ = false;
    bool captureEnded_ = false;
    int fullscreenKeyChanges_ = 0;
};

}  // namespace orbrace
