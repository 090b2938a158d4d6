#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace {

// The inline markup of rich-text labels: <color=#RRGGBB>...</color> (or #RRGGBBAA), which
// may nest. Anything that is not well-formed colour markup is shown as it is written: an
// unknown tag, a bad colour, a closing tag with nothing open, a '<' without '>'. A colour
// left open runs to the end of the text.
class RichText {
public:
    struct Run {
        std::string text;
        // Empty: the label's own colour.
        std::optional<glm::vec4> color;

        bool operator==(const Run&) const = default;
    };

    // Consecutive characters of one colour form one run; empty runs are dropped.
    static std::vector<Run> Parse(std::string_view markup);
    // The characters shown, without markup.
    static std::string PlainText(std::string_view markup);
    // "#RRGGBB" or "#RRGGBBAA", hexadecimal digits of either case.
    static std::optional<glm::vec4> ParseHexColor(std::string_view text);
};

}  // namespace orbrace
