#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

class Text;

// The lowest frame rate of a colour range.
struct MinValueColorPair {
    float fps = 0.0f;
    glm::vec4 color{1.0f};

    MinValueColorPair() = default;
    MinValueColorPair(float pFps, const glm::vec4& pColor) : fps(pFps), color(pColor) {}

    // Scene files: {"fps": 10, "color": "#FFEB04"}.
    static void Reflect(RecordBuilder<MinValueColorPair>& t) {
        t.Field("fps", &MinValueColorPair::fps).Field("color", &MinValueColorPair::color);
    }
};

// Shows the average frame rate of the UI text on its object over fixed intervals, coloured
// by how good it is.
class FPSHUD final : public Component {
public:
    static constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 YELLOW{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

    // Seconds of real time per measuring interval.
    float updateInterval = 0.5f;
    // In the player's language, as a scene's value would be.
    std::string stringFormat = Translate("{0:F2} FPS");
    std::vector<MinValueColorPair> colorRanges{{0.0f, RED}, {10.0f, YELLOW}, {20.0f, GREEN}};

    static void Reflect(TypeBuilder<FPSHUD>& t);

    void Start() override;
    void Update() override;

    glm::vec4 GetColorPerFPS(float fps) const;

private:
    Ref<Text> text;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
};

}  // namespace orbrace
