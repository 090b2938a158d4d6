#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbrace::texts {

// The texts of a gettext catalogue (.po or .pot) in the order they were added: the English
// text, its translation and where it comes from.
class TextCatalogue {
public:
    struct Entry {
        std::string english;
        std::string translation;
        std::vector<std::string>
            references;  // "assets/scenes/MainMenu.json", "src/race_ui/HUD.cpp"
        bool fuzzy = false;
    };

    // Adds a text, or another reference to a text already there.
    Entry& Add(const std::string& english, const std::string& reference);
    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view english) const;

    // Reads the live entries of a .po file (not the header, not obsolete "#~" ones); an
    // error names the file and line.
    static std::optional<TextCatalogue> Read(const std::filesystem::path& file, std::string& error);
    // A .pot template: every text with an empty translation.
    std::string WriteTemplate() const;
    // A .po catalogue of `language` with the entries' translations.
    std::string Write(const std::string& language) const;

    // A C or .po string literal's body with its escapes resolved, and back.
    static std::string Unescape(std::string_view body);
    static std::string Escape(std::string_view text);

private:
    std::string WriteEntries(bool translated) const;

    std::vector<Entry> entries_;
};

}  // namespace orbrace::texts
