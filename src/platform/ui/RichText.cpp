/*
 * Turns colour markup into runs of text, each with an optional colour. Parse() walks the markup
 * once, keeping a stack of open colours and the start of the text not yet emitted; a recognised
 * tag flushes that text in the colour in force before the tag, then changes the stack. The runs
 * own copies of their text, so they outlive the markup.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace orbrace {

namespace {

constexpr std::string_view OPEN_PREFIX = "<color=";
constexpr std::string_view CLOSE_TAG = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // tolower needs a value that an unsigned char can hold; a negative char would be undefined
    // behaviour.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

void Append(std::vector<RichText::Run>& runs, std::string_view text,
            const std::optional<glm::vec4>& color) {
    if (text.empty()) {
        return;
    }
    // Text split by a colour tag pair with nothing inside joins up again as one run.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<glm::vec4> RichText::ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    glm::vec4 color(1.0f);
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Index i / 2 maps positions 1, 3, 5 and 7 to red, green, blue and alpha: #FF8000 gives 1,
        // 128/255 and 0, and alpha keeps its initial 1.
        color[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
    std::vector<Run> runs;
    std::vector<glm::vec4> open;
    auto current = [&open]() -> std::optional<glm::vec4> {
        return open.empty() ? std::nullopt : std::optional<glm::vec4>(open.back());
    };
    size_t textStart = 0;
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = markup.substr(i);
        size_t tagLength = 0;
        if (StartsWithNoCase(rest, CLOSE_TAG) && !open.empty()) {
            Append(runs, markup.substr(textStart, i - textStart), current());
            open.pop_back();
            tagLength = CLOSE_TAG.size();
        } else if (StartsWithNoCase(rest, OPEN_PREFIX)) {
            const size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                const auto color =
                    ParseHexColor(rest.substr(OPEN_PREFIX.size(), end - OPEN_PREFIX.size()));
                if (color) {
                    Append(runs, markup.substr(textStart, i - textStart), current());
                    open.push_back(*color);
                    tagLength = end + 1;
                }
            }
        }
        // textStart stays put, so the character is emitted with the text around it. Moving on by
        // one, not past a later '>', lets a valid tag further inside still be found.
        if (tagLength == 0) {
            // Not markup we know: the '<' is an ordinary character.
            ++i;
            continue;
        }
        i += tagLength;
        textStart = i;
    }
    // Emits the tail, which is the whole markup when no tag was recognised.
    Append(runs, markup.substr(textStart), current());
    return runs;
}

std::string RichText::PlainText(std::string_view markup) {
    std::string plain;
    for (const Run& run : Parse(markup)) {
        plain += run.text;
    }
    return plain;
}

}  // namespace orbrace
