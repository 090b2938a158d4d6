#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/Font.h"
#include "platform/render/NoticeBoard.h"

namespace orbrace {

class Graphic;
class Overlay;

// Draws the user interface: every active canvas, bottom first, into the renderer's overlay
// each frame, after all per-frame work and before the renderer draws. Images become
// rectangles (rounded, textured), texts and rich-text labels SDF text with their material.
// With no window (headless) nothing would show the overlay, so the frame skips it.
class UiRenderer final : public EngineSystem, public NoticeBoard {
public:
    void Render() override;
    // Fills the overlay now, window or not.
    void Draw();
    void SceneUnloading(Scene& scene) override;

    void ShowNotice(std::string text, double seconds = NOTICE_SECONDS) override;
    // The notice showing now, or empty.
    std::string CurrentNotice() const;
    // The running engine's interface renderer, or null.
    static UiRenderer* Find();

private:
    void DrawNotice(Overlay& overlay);
    struct CachedText {
        Ref<Graphic> owner;
        std::string text;
        float pixelSize = 0.0f;
        float width = 0.0f;
        int alignment = -1;
        glm::vec4 color{0.0f};
        std::shared_ptr<const TextLayout> layout;
    };

    void DrawGraphic(Graphic& graphic, float scale, Overlay& overlay);
    std::shared_ptr<const TextLayout> LayoutFor(Graphic& graphic, const std::vector<TextRun>& runs,
                                                const std::string& key, const glm::vec4& color,
                                                float pixelSize, float width, int alignment);

    // Text is laid out again only when what it shows changes.
    std::unordered_map<const Graphic*, CachedText> texts_;
    std::string notice_;
    double noticeUntil_ = 0.0;  // real seconds since the start
};

}  // namespace orbrace
