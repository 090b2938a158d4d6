/*
 * Turns the visible interface into overlay draw calls. Render passes on to Draw only when there is
 * a window; Draw walks the active canvases, hands each graphic to DrawGraphic, then adds the
 * current notice. Both kinds of label get their layout from LayoutFor, which keeps it in texts_
 * between frames. Draw prunes that cache at its end, and an unloading scene empties it.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTraversal.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Text.h"

namespace orbrace {

namespace {

// Top, Bottom and the other values not listed fall through to Center.
LineAlignment HorizontalOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return LineAlignment::Left;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return LineAlignment::Right;
        default:
            return LineAlignment::Center;
    }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 0;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return 2;
        default:
            return 1;
    }
}

PixelRect ToPixelRect(const UiRect& r) {
    return {r.min.x, r.min.y, r.Width(), r.Height()};
}

// Only y is worked out here: the layout was made with the rectangle's width and the horizontal
// alignment, so its lines are already placed from the left edge. With a rectangle from y 100 to
// 200 and a layout 40 high, top gives 100, middle 150 - 20 = 130 and bottom 160.
glm::vec2 TextOrigin(const UiRect& rect, const TextLayout& layout, TextAlignment alignment) {
    const int vertical = VerticalOf(alignment);
    const float y = vertical == 0   ? rect.min.y
                    : vertical == 2 ? rect.max.y - layout.size.y
                                    : rect.Center().y - layout.size.y * 0.5f;
    return {rect.min.x, y};
}

}  // namespace

void UiRenderer::Render() {
    const Renderer* renderer = Renderer::Current();
    if (renderer != nullptr && renderer->HasWindow()) {
        Draw();
    }
}

void UiRenderer::Draw() {
    // Checked again because Draw can be called directly, without Render's test.
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        return;
    }
    Overlay& overlay = renderer->GetOverlay();
    for (Canvas* canvas : CanvasTraversal::ActiveCanvases()) {
        // Needed for font sizes and corner radii, which are in canvas units; GetScreenRect already
        // gives pixels.
        const float scale = canvas->ScaleFactor();
        // DrawColor() already carries the groups' alpha.
        CanvasTraversal::ForEachGraphic(*canvas, [&](Graphic& graphic, const CanvasGroup::State&) {
            DrawGraphic(graphic, scale, overlay);
        });
    }
    DrawNotice(overlay);
    // Forget the layouts of labels that are gone.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The key may point to a destroyed graphic, so only the owner reference is tested and the
        // key is never dereferenced. erase returns the next entry, which keeps the loop valid.
        it = it->second.owner ? std::next(it) : texts_.erase(it);
    }
}

UiRenderer* UiRenderer::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<UiRenderer>() : nullptr;
}

void UiRenderer::ShowNotice(std::string text, double seconds) {
    // A second notice replaces the first and its time, as there is no queue.
    notice_ = std::move(text);
    noticeUntil_ = Time::realtimeSinceStartup() + seconds;
}

std::string UiRenderer::CurrentNotice() const {
    return Time::realtimeSinceStartup() < noticeUntil_ ? notice_ : std::string();
}

void UiRenderer::DrawNotice(Overlay& overlay) {
    const std::string text = CurrentNotice();
    if (text.empty()) {
        return;
    }
    // Sized by the screen's height like the canvases (1080 reference lines).
    const float scale = static_cast<float>(Screen::Height()) / 1080.0f;
    const float pixelSize = 44.0f * scale;
    const TextLayout layout = Font::Default()->Layout(text, pixelSize, LineAlignment::Left);
    const float pad = 18.0f * scale;
    const glm::vec2 size = layout.size + glm::vec2(2.0f * pad);
    // Centred across, with the bottom edge 60 reference lines above the screen's. On 1920x1080 a
    // 400x50 layout makes a 436x86 box with its corner at (742, 934).
    const glm::vec2 corner(0.5f * (static_cast<float>(Screen::Width()) - size.x),
                           static_cast<float>(Screen::Height()) - size.y - 60.0f * scale);
    overlay.DrawRect(PixelRect(corner, size), glm::vec4(0.02f, 0.02f, 0.05f, 0.8f), 12.0f * scale);
    overlay.DrawText(layout, corner + glm::vec2(pad));
}

void UiRenderer::SceneUnloading(Scene& /*scene*/) {
    texts_.clear();
}

std::shared_ptr<const TextLayout> UiRenderer::LayoutFor(Graphic& graphic,
                                                        const std::vector<TextRun>& runs,
                                                        const std::string& key,
                                                        const glm::vec4& color, float pixelSize,
                                                        float width, int alignment) {
    // A graphic seen for the first time gets an empty entry here, whose null layout forces the
    // first layout below.
    CachedText& cached = texts_[&graphic];
    // The key is only an address, which a later graphic may reuse, so the owner must match too.
    // The runs themselves are not compared: `key` has to change whenever they do. Callers pass the
    // colour with alpha 1, so a fade does not cause a new layout.
    const bool same = cached.owner == &graphic && cached.layout && cached.text == key &&
                      cached.pixelSize == pixelSize && cached.width == width &&
                      cached.alignment == alignment && cached.color == color;
    if (!same) {
        cached.owner = Ref<Graphic>(&graphic);
        cached.text = key;
        cached.pixelSize = pixelSize;
        cached.width = width;
        cached.alignment = alignment;
        cached.color = color;
        // A new object replaces the old layout instead of changing it, so a holder of the earlier
        // pointer keeps an intact one.
        cached.layout = std::make_shared<TextLayout>(Font::Default()->Layout(
            runs, pixelSize, HorizontalOf(static_cast<TextAlignment>(alignment)), width));
    }
    return cached.layout;
}

void UiRenderer::DrawGraphic(Graphic& graphic, float scale, Overlay& overlay) {
    RectTransform* rectTransform = graphic.GetRectTransform();
    if (rectTransform == nullptr) {
        return;
    }
    const UiRect rect = rectTransform->GetScreenRect();
    const glm::vec4 color = graphic.DrawColor();
    // Leaving before the type tests spares an invisible label its layout; an entry it already has
    // stays cached.
    if (color.a <= 0.0f) {
        return;
    }
    // The concrete type picks the drawing; a graphic that is none of the three kinds draws
    // nothing.
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        const float radius = image->CornerRadius() * scale;
        if (image->Sprite()) {
            overlay.DrawImage(ToPixelRect(rect), image->Sprite(), color, {0.0f, 0.0f, 1.0f, 1.0f},
                              radius);
        } else {
            overlay.DrawRect(ToPixelRect(rect), color, radius);
        }
        return;
    }
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const float pixelSize = text->FontSize() * scale;
        // The colour's alpha (with the groups') goes in as opacity, so fades keep the SDF edge.
        const glm::vec4 rgb(glm::vec3(color), 1.0f);
        // The whole string is one run and also serves as the cache key.
        auto layout = LayoutFor(graphic, {{text->GetText(), rgb}}, text->GetText(), rgb, pixelSize,
                                rect.Width(), static_cast<int>(text->Alignment()));
        overlay.DrawText(layout, TextOrigin(rect, *layout, text->Alignment()), nullptr, color.a);
        return;
    }
    if (auto* label = dynamic_cast<RichTextLabel*>(&graphic)) {
        const float pixelSize = label->FontSize() * scale;
        const glm::vec4 rgb(glm::vec3(color), 1.0f);
        std::vector<TextRun> runs;
        for (const RichText::Run& run : label->Runs()) {
            // A run without a colour of its own takes the label's. A run's own alpha is dropped,
            // so the whole label fades together through color.a.
            runs.push_back({run.text, run.color ? glm::vec4(glm::vec3(*run.color), 1.0f) : rgb});
        }
        auto layout = LayoutFor(graphic, runs, label->GetText(), rgb, pixelSize, rect.Width(),
                                static_cast<int>(label->Alignment()));
        overlay.DrawText(layout, TextOrigin(rect, *layout, label->Alignment()),
                         label->RenderMaterial(), color.a);
    }
}

}  // namespace orbrace
