/*
 * Decides which quality tier to draw at and what that tier switches on. Choose takes the asked
 * tier or judges the GL driver's name, and records the reason beside the result; LogLine puts both
 * into one line. FeaturesOf then turns a tier into the concrete numbers and switches.
 */
#include "platform/render/RenderQualityChoice.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

namespace orbrace {

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

bool RenderQualityChoice::IsSoftwareRenderer(std::string_view glRenderer) {
    static constexpr std::array<std::string_view, 3> SOFTWARE = {"llvmpipe", "softpipe", "swrast"};
    const std::string lowered = Lowered(glRenderer);
    return std::any_of(SOFTWARE.begin(), SOFTWARE.end(), [&lowered](std::string_view name) {
        // A substring is enough, as drivers add details around the name: "llvmpipe (LLVM)" still
        // matches.
        return lowered.find(name) != std::string::npos;
    });
}

RenderQualityChoice RenderQualityChoice::Choose(std::optional<RenderQuality> asked,
                                                std::string_view askedFrom,
                                                std::string_view glRenderer) {
    RenderQualityChoice choice;
    // An asked tier wins even on a software renderer; the driver's name is then not looked at.
    if (asked) {
        choice.quality = *asked;
        choice.reason = fmt::format("set by {}", askedFrom);
    } else if (IsSoftwareRenderer(glRenderer)) {
        choice.quality = RenderQuality::Low;
        choice.reason = fmt::format("software renderer {}", glRenderer);
    } else {
        choice.quality = RenderQuality::High;
        choice.reason = fmt::format("hardware renderer {}", glRenderer);
    }
    return choice;
}

RenderFeatures RenderQualityChoice::FeaturesOf(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low:
            return {0, 0, 0, true, true};
        case RenderQuality::Medium:
            return {2, 4, 2048, false, false};
        case RenderQuality::High:
            break;
    }
    // High leaves the switch to end here, so a value outside the enum also gets the full look.
    return {4, 9, 2048, false, false};
}

std::string RenderQualityChoice::Label(RenderQuality quality) {
    std::string label(EnumName(quality));
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

std::string RenderQualityChoice::LogLine() const {
    return fmt::format("Graphics quality: {} ({})", Label(quality), reason);
}

}  // namespace orbrace
