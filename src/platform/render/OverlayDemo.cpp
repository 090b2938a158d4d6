/*
 * Prepares text layouts and a title material once, then queues the whole demo picture again on
 * every late update. Awake has to run first, because the drawing code uses the layouts and the
 * material without checking them. The clock drives only the title's dilation; positions are worked
 * out afresh from the current screen size.
 */
#include "platform/render/OverlayDemo.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace orbrace {

void OverlayDemo::Reflect(TypeBuilder<OverlayDemo>& t) {
    t.Field("title", &OverlayDemo::title)
        .Field("subtitle", &OverlayDemo::subtitle)
        .Field("titleSize", &OverlayDemo::titleSize)
        .Field("growSeconds", &OverlayDemo::growSeconds)
        .Field("image", &OverlayDemo::image);
}

void OverlayDemo::Awake() {
    const std::shared_ptr<Font> font = Font::Default();
    // The clone keeps the colours and the animated dilation out of the default material, which the
    // subtitle and button text still use.
    titleMaterial_ = Font::DefaultMaterial()->Clone();
    titleMaterial_->SetColor("_FaceColor", {1.0f, 0.85f, 0.25f, 1.0f});
    titleMaterial_->SetColor("_OutlineColor", {0.25f, 0.05f, 0.0f, 1.0f});
    titleMaterial_->SetFloat("_OutlineWidth", 0.25f);
    titleLayout_ = std::make_shared<TextLayout>(font->Layout(title, titleSize, TextAlignment::Center));
    // One colour per word, as the element colours of the race would be.
    const glm::vec4 colours[] = {{1.0f, 0.35f, 0.2f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f},
                                 {0.45f, 0.8f, 0.3f, 1.0f}, {0.9f, 0.9f, 0.95f, 1.0f}};
    std::vector<TextRun> runs;
    size_t start = 0;
    // Each run keeps its trailing space, so the words stay apart when laid out. In "Fire Water",
    // the first pass takes "Fire " and moves start to 5; the second finds no space, takes "Water"
    // up to the end at 10, and start becomes 11, which ends the loop. An empty subtitle gives one
    // empty run.
    for (int word = 0; start <= subtitle.size(); ++word) {
        const size_t space = std::min(subtitle.find(' ', start), subtitle.size());
        runs.push_back({subtitle.substr(start, space - start + (space < subtitle.size() ? 1 : 0)),
                        colours[word % 4]});
        start = space + 1;
    }
    subtitleLayout_ = std::make_shared<TextLayout>(font->Layout(runs, 30.0f, TextAlignment::Center));
    buttonLayout_ = std::make_shared<TextLayout>(font->Layout("Play", 28.0f, TextAlignment::Center));
}

void OverlayDemo::LateUpdate() {
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        return;
    }
    Overlay& overlay = renderer->GetOverlay();
    // Unscaled time keeps the title moving when game time is slowed or stopped.
    clock_ += Time::unscaledDeltaTime();
    // Grow for growSeconds, hold as long again, then start over.
    const float cycle = std::max(growSeconds, 0.01f) * 2.0f;
    // t runs from 0 to 2 over a cycle, and the part above 1 is the hold. With growSeconds at 1.5
    // and the clock at 0.75, t is 0.5, eased is 0.875 and the dilation is -0.125. The 0.01 floor
    // avoids dividing by zero.
    const float t = std::fmod(clock_, cycle) / std::max(growSeconds, 0.01f);
    const float eased = 1.0f - std::pow(1.0f - std::min(t, 1.0f), 3.0f);
    titleMaterial_->SetFloat("_FaceDilate", -1.0f + eased);

    const glm::vec2 screen = Screen::Size();
    // The wider text sets the width, with 40 pixels to spare on each side.
    const float panelWidth = std::max(titleLayout_->size.x, subtitleLayout_->size.x) + 80.0f;
    const PixelRect panel{(screen.x - panelWidth) * 0.5f, 40.0f, panelWidth, 230.0f};
    // The panel goes in first because later commands are drawn on top.
    overlay.DrawRect(panel, {0.05f, 0.07f, 0.12f, 0.72f}, 24.0f);
    overlay.DrawText(titleLayout_, {panel.x + (panel.z - titleLayout_->size.x) * 0.5f, panel.y + 16.0f},
                     titleMaterial_);
    overlay.DrawText(subtitleLayout_,
                     {panel.x + (panel.z - subtitleLayout_->size.x) * 0.5f, panel.y + 16.0f + titleLayout_->size.y});
    const PixelRect button{panel.x + (panel.z - 180.0f) * 0.5f, panel.y + panel.w - 68.0f, 180.0f, 48.0f};
    overlay.DrawRect(button, {0.15f, 0.55f, 0.95f, 1.0f}, 12.0f);
    overlay.DrawText(buttonLayout_, {button.x + (button.z - buttonLayout_->size.x) * 0.5f,
                                     button.y + (button.w - buttonLayout_->size.y) * 0.5f});
    if (image) {
        overlay.DrawImage({24.0f, screen.y - 152.0f, 128.0f, 128.0f}, image, glm::vec4(1.0f),
                          {0.0f, 0.0f, 1.0f, 1.0f}, 16.0f);
    }
}

}  // namespace orbrace
