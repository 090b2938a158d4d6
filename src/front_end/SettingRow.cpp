/*
 * Exposes the row's setting name, value label and two arrow buttons to the engine's type builder,
 * each under its field name.
 */
#include "front_end/SettingRow.h"

#include "platform/ui/Button.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void SettingRow::Reflect(TypeBuilder<SettingRow>& t) {
    t.Field("setting", &SettingRow::setting)
        .Field("valueText", &SettingRow::valueText)
        .Field("previousButton", &SettingRow::previousButton)
        .Field("nextButton", &SettingRow::nextButton);
}

}  // namespace orbrace
