#include "race_ui/FPSHUD.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/format/NumberFormat.h"
#include "platform/log/Log.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/Text.h"

namespace orbrace {

void FPSHUD::Reflect(TypeBuilder<FPSHUD>& t) {
    t.Field("updateInterval", &FPSHUD::updateInterval)
        .TranslatedField("stringFormat", &FPSHUD::stringFormat)
        .Field("colorRanges", &FPSHUD::colorRanges);
}

void FPSHUD::Start() {
    if (!UserSettings::StoredShowFrameRate()) {
        GetGameObject().SetActive(false);  // the player turned it off
        return;
    }
    text = Ref<Text>(GetComponent<Text>());
    std::stable_sort(
        colorRanges.begin(), colorRanges.end(),
        [](const MinValueColorPair& a, const MinValueColorPair& b) { return a.fps < b.fps; });
    if (!text) {
        Log::Info("UtilityFramesPerSecond needs a Text component!");
        SetEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FPSHUD::Update() {
    // The interval runs on game time, so it stands still while the game is frozen (a frame
    // then has no rate); the rate is counted against real time and scaled by the time scale,
    // so a game at half speed reads half the real frame rate.
    const float delta = Time::deltaTime();
    const float realDelta = Time::unscaledDeltaTime();
    if (delta <= 0.0f || realDelta <= 0.0f) {
        return;
    }
    timeleft -= delta;
    accum += Time::timeScale() / realDelta;
    ++frames;
    if (timeleft > 0.0f) {
        return;
    }
    const float average = accum / static_cast<float>(frames);
    text->SetText(FormatComposite(stringFormat, average));
    if (!colorRanges.empty()) {
        text->SetColor(GetColorPerFPS(average));
    }
    accum = 0.0f;
    frames = 0;
    timeleft = updateInterval;
}

glm::vec4 FPSHUD::GetColorPerFPS(float fps) const {
    for (size_t i = 1; i < colorRanges.size(); ++i) {
        if (colorRanges[i].fps > fps) {
            return colorRanges[i - 1].color;
        }
    }
    return colorRanges.back().color;
}

}  // namespace orbrace
