#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbrace {

// The texts a player reads, in the player's language. Every such text is looked up by its
// English wording, which is also what shows when no catalogue has it; the catalogues are
// gettext's (share/locale/LANG/LC_MESSAGES/orbrace.mo). Only the messages' language
// changes: numbers keep the "C" rules, and log lines stay English.
//
// The language is process-wide, as gettext's is. It comes from LANGUAGE (a list such as
// "fr:de"), else LC_ALL, LC_MESSAGES or LANG, the first one set; "C", "POSIX" and English
// mean the English texts. No system locale has to exist for it.
class Translation {
public:
    static constexpr const char* DOMAIN = "orbrace";
    // The preference-store key of the player's choice: 0 (or no value) follows the
    // environment, n >= 1 is Languages()[n - 1].
    static constexpr const char* PREFERENCE_KEY = "Language";

    struct Language {
        std::string_view code;  // "de"
        std::string_view name;  // in its own language: "Deutsch"
    };
    // The languages the game ships, English first.
    static const std::vector<Language>& Languages();

    // Finds the catalogues beside the executable or under the install prefix, binds them
    // and takes the language from the environment. False (English texts) when no catalogue
    // folder exists.
    static bool Initialize(const std::filesystem::path& executable);
    // Binds the catalogues of `folder` (holding LANG/LC_MESSAGES/orbrace.mo).
    static bool BindCatalogues(const std::filesystem::path& folder);
    // `languages`: a code, a locale name ("de_DE.UTF-8") or a gettext list ("fr:de"); empty
    // goes back to the environment's language. Texts set before keep their language: a
    // scene shows a change once it is loaded again.
    static void SetLanguage(std::string_view languages);
    // Applies a stored choice (see PREFERENCE_KEY); a value out of range follows the
    // environment.
    static void SetLanguageChoice(int choice);
    // The languages in use, as a gettext list ("de_DE"); empty for the English texts.
    static const std::string& CurrentLanguages();
    // The folder of the bound catalogues; empty when none is bound.
    static const std::filesystem::path& CatalogueFolder();

    // The text in the current language; `english` itself when it has no translation.
    static std::string Translate(std::string_view english);

    // The language list that LANGUAGE, LC_ALL, LC_MESSAGES and LANG ask for, read through
    // `lookup` (getenv), without codesets and modifiers and cut at the first English entry.
    static std::string LanguagesFromEnvironment(
        const std::function<const char*(const char*)>& lookup);
    // A list made usable: "de_DE.UTF-8@euro:fr" becomes "de_DE:fr", and it ends before the
    // first "en", "C" or "POSIX" entry (gettext would otherwise go on to the next catalogue,
    // although the English texts are what was asked for).
    static std::string NormalizeLanguages(std::string_view languages);
    // Where the catalogues are looked for, in order.
    static std::vector<std::filesystem::path> CatalogueCandidates(
        const std::filesystem::path& executable);
};

// The text a player reads, in the player's language (see Translation).
inline std::string Translate(std::string_view english) {
    return Translation::Translate(english);
}

// Marks an English text kept in a constant as a catalogue key, for the text extractor; the
// code translates it where it is shown.
constexpr const char* TextKey(const char* english) {
    return english;
}

}  // namespace orbrace
