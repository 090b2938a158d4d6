#include "platform/core/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/SceneReader.h"

namespace orbrace {

namespace {

// "line L, column C" of a byte offset into `text`.
std::string Place(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

// Where arrays and objects first nest more than `limit` deep, if they do. The parser copes
// with any depth, but the readers of the parsed value recurse.
std::optional<size_t> FindTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The JSON library's own document builder, noting where an error ends: its number overflow
// error says no place of its own.
class PlacingDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit PlacingDomParser(nlohmann::json& root)
        : nlohmann::detail::json_sax_dom_parser<nlohmann::json>(root, false) {}

    template <class Exception>
    bool parse_error(size_t end, const std::string& token, const Exception& error) {
        errorEnd = end;
        errorToken = token;
        errorId = error.id;
        errorText = error.what();
        return nlohmann::detail::json_sax_dom_parser<nlohmann::json>::parse_error(end, token,
                                                                                  error);
    }

    size_t errorEnd = 0;
    std::string errorToken;
    int errorId = 0;
    std::string errorText;
};

// The library's id of "number overflow": a number beyond the range of a double.
constexpr int JSON_NUMBER_OVERFLOW = 406;

}  // namespace

Result<nlohmann::json> JsonFile::ParseText(const std::string& text, const std::string& fileLabel) {
    using R = Result<nlohmann::json>;
    if (auto tooDeep = FindTooDeep(text, SceneReader::MAX_JSON_DEPTH)) {
        return R::Failure(fmt::format("{}: {}: arrays and objects nested more than {} deep",
                                      fileLabel, Place(text, *tooDeep),
                                      SceneReader::MAX_JSON_DEPTH));
    }
    nlohmann::json document;
    PlacingDomParser parser(document);
    try {
        if (nlohmann::json::sax_parse(text, &parser)) {
            return document;
        }
    } catch (const nlohmann::json::exception& e) {
        return R::Failure(fmt::format("{}: not valid JSON: {}", fileLabel, e.what()));
    }
    if (parser.errorId == JSON_NUMBER_OVERFLOW) {
        const size_t start = parser.errorEnd - std::min(parser.errorEnd, parser.errorToken.size());
        return R::Failure(fmt::format("{}: {}: the number {} is too large", fileLabel,
                                      Place(text, start), parser.errorToken));
    }
    return R::Failure(fmt::format("{}: not valid JSON: {}", fileLabel, parser.errorText));
}

Result<nlohmann::json> JsonFile::Parse(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Result<nlohmann::json>::Failure(fmt::format("{}: cannot be read", file.string()));
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseText(buffer.str(), file.string());
}

}  // namespace orbrace
