/*
 * Gathers texts into one catalogue from two kinds of input: JSON files, walked as a tree with the
 * component registry deciding which fields count, and C++ sources, searched as plain text for two
 * call names. Extract drives both, JSON first, and passes the same catalogue through each step.
 * Both routes end in the IsPlayerText filter and then TextCatalogue::Add, which keeps first-seen
 * order and gives a repeated text another reference. Because of that, the order in which files and
 * matches are visited decides the order of the output.
 */
#include "texts/TextExtractor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/RichText.h"

namespace orbrace::texts {

namespace {

// Directory iterators return files in no specified order, so the sort is what keeps the catalogue
// the same from run to run and machine to machine.
std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& dir,
                                               std::string_view extension, bool recursive) {
    std::vector<std::filesystem::path> files;
    // With an error code, is_directory answers false for a missing folder instead of throwing, so
    // that folder simply adds no files.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return files;
    }
    const auto keep = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            keep(entry);
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            keep(entry);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void FromFields(const ComponentTypeInfo& info, const nlohmann::json& fields,
                const std::string& reference, TextCatalogue& catalogue) {
    if (!fields.is_object()) {
        return;
    }
    for (const auto& [key, value] : fields.items()) {
        // The string test must come first, since get<std::string>() throws on other JSON types.
        if (value.is_string() && info.IsTranslated(key) &&
            TextExtractor::IsPlayerText(value.get<std::string>())) {
            catalogue.Add(value.get<std::string>(), reference);
        }
    }
}

void FromJson(const ComponentRegistry& registry, const nlohmann::json& j,
              const std::string& reference, TextCatalogue& catalogue) {
    if (j.is_array()) {
        for (const auto& element : j) {
            FromJson(registry, element, reference, catalogue);
        }
        return;
    }
    if (!j.is_object()) {
        return;
    }
    if (auto components = j.find("components"); components != j.end() && components->is_array()) {
        for (const auto& component : *components) {
            // On an element that is not an object, find returns end(), so it is skipped like one
            // without a type.
            const auto type = component.find("type");
            if (type == component.end() || !type->is_string()) {
                continue;
            }
            if (const ComponentTypeInfo* info = registry.Find(type->get<std::string>())) {
                FromFields(*info, component, reference, catalogue);
            }
        }
    }
    // "[path:]Type": {fields} of a placed template.
    if (auto overrides = j.find("overrides"); overrides != j.end() && overrides->is_object()) {
        for (const auto& [key, fields] : overrides->items()) {
            // Without a colon, rfind gives npos and npos + 1 wraps to 0, so the whole key is the
            // type. "Panel/Title:Label" gives "Label".
            const std::string type = key.substr(key.rfind(':') + 1);
            if (const ComponentTypeInfo* info = registry.Find(type)) {
                FromFields(*info, fields, reference, catalogue);
            }
        }
    }
    // Descends into the remaining values, so objects nested under other keys are reached; the two
    // keys handled above are left out.
    for (const auto& [key, value] : j.items()) {
        if (key != "components" && key != "overrides") {
            FromJson(registry, value, reference, catalogue);
        }
    }
}

bool IsIdentifierChar(char c) {
    // The cast matters: isalnum is undefined for negative values, which bytes above 127 become
    // where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t SkipSpace(std::string_view source, size_t at) {
    while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at]))) {
        ++at;
    }
    return at;
}

// One or more adjacent string literals from `at` (C++ joins them); nullopt when `at` is
// not at a literal.
std::optional<std::string> ReadLiterals(std::string_view source, size_t at) {
    std::string text;
    bool found = false;
    at = SkipSpace(source, at);
    while (at < source.size() && source[at] == '"') {
        size_t end = at + 1;
        while (end < source.size() && source[end] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. This step can carry `end` past the end of the source, hence the >= test
            // below.
            end += source[end] == '\\' ? 2 : 1;
        }
        if (end >= source.size()) {
            return std::nullopt;
        }
        text += TextCatalogue::Unescape(source.substr(at + 1, end - at - 1));
        found = true;
        at = SkipSpace(source, end + 1);
    }
    // An empty literal still counts as found and gives an empty string, which IsPlayerText then
    // rejects.
    return found ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

bool TextExtractor::IsPlayerText(std::string_view text) {
    int run = 0;
    for (const char c : RichText::PlainText(text)) {
        // Bytes of a UTF-8 sequence are letters here: the English keys hold none.
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) ||
                            (static_cast<unsigned char>(c) & 0x80) != 0;
        // Other characters reset the count, so the letters must be adjacent: "A-B" counts 1, 0, 1
        // and fails, "x2 go" counts 1, 0, 0, 1, 2 and passes.
        run = letter ? run + 1 : 0;
        if (run >= 2) {
            return true;
        }
    }
    return false;
}

void TextExtractor::FromSceneFile(const ComponentRegistry& registry,
                                  const std::filesystem::path& file, const std::string& reference,
                                  TextCatalogue& catalogue) {
    std::ifstream in(file);
    // With exceptions off, malformed input gives a discarded value, neither array nor object, so
    // FromJson adds nothing for it.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    FromJson(registry, j, reference, catalogue);
}

void TextExtractor::FromSource(std::string_view source, const std::string& reference,
                               TextCatalogue& catalogue) {
    // In the order they stand in the file.
    std::vector<std::pair<size_t, std::string>> found;
    // Each keyword gets its own pass, so matches are kept with their offsets and sorted afterwards
    // to mix both in source order.
    for (const std::string_view keyword : {"Translate(", "TextKey("}) {
        for (size_t at = source.find(keyword); at != std::string_view::npos;
             at = source.find(keyword, at + keyword.size())) {
            // Skips longer names that merely end in the keyword, such as "MyTranslate(", while
            // "ui.Translate(" still matches.
            if (at > 0 && IsIdentifierChar(source[at - 1])) {
                continue;
            }
            if (auto text = ReadLiterals(source, at + keyword.size());
                text && IsPlayerText(*text)) {
                found.emplace_back(at, std::move(*text));
            }
        }
    }
    // By file, not line: the template then changes only when the texts do.
    std::sort(found.begin(), found.end());
    for (const auto& [at, text] : found) {
        catalogue.Add(text, reference);
    }
}

TextCatalogue TextExtractor::Extract(const ComponentRegistry& registry,
                                     const std::filesystem::path& root) {
    TextCatalogue catalogue;
    for (const char* folder : {"assets/scenes", "assets/templates"}) {
        for (const auto& file : SortedFiles(root / folder, ".json", false)) {
            FromSceneFile(registry, file, std::filesystem::relative(file, root).string(),
                          catalogue);
        }
    }
    // All headers come before all .cpp files, so a text found in both takes its place from the
    // header.
    for (const char* extension : {".h", ".cpp"}) {
        for (const auto& file : SortedFiles(root / "src", extension, true)) {
            std::ifstream in(file);
            const std::string source((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            FromSource(source, std::filesystem::relative(file, root).string(), catalogue);
        }
    }
    return catalogue;
}

}  // namespace orbrace::texts
