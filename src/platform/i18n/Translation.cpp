/*
 * Chooses the language of the player's texts and looks them up through gettext. Initialize reads
 * the environment, binds the first candidate folder that holds a catalogue and passes the
 * languages to SetLanguage, which normalizes them, exports them as LANGUAGE and makes gettext look
 * its texts up anew. Translate asks gettext only when both a folder and a language are set. One
 * process-wide state carries the folder, the languages and the remembered environment between
 * these calls, and an empty language list means the English texts.
 */
#include "platform/i18n/Translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/log/Log.h"

#ifndef ORBRACE_INSTALL_LOCALE_DIR
#define ORBRACE_INSTALL_LOCALE_DIR ""
#endif

namespace orbrace {

namespace {

struct TranslationState {
    // Stays empty until BindCatalogues succeeds, which keeps Translate on the English texts.
    std::filesystem::path folder;
    std::string languages;
    // What the environment asked for when the game started: LANGUAGE is the game's own
    // setting after that.
    std::optional<std::string> environment;
    // Set once a locale was accepted; after a failure it stays false, so the next change to a
    // translated language tries again.
    bool messagesLocale = false;
};

TranslationState& State() {
    static TranslationState state;
    return state;
}

// "de_DE" gives "de"; without '_' find returns npos and the whole entry is kept.
std::string_view LanguagePart(std::string_view entry) {
    return entry.substr(0, entry.find('_'));
}

bool IsEnglish(std::string_view entry) {
    return entry.empty() || entry == "C" || entry == "POSIX" || LanguagePart(entry) == "en";
}

std::filesystem::path CatalogueFile(const std::filesystem::path& folder, std::string_view code) {
    return folder / std::string(code) / "LC_MESSAGES" / (std::string(Translation::DOMAIN) + ".mo");
}

bool HasCatalogue(const std::filesystem::path& folder, std::string_view entry) {
    // The error code overload keeps a missing or unreadable folder from throwing; it counts as no
    // catalogue. "de_DE" is tried first, then "de".
    std::error_code ec;
    return std::filesystem::is_regular_file(CatalogueFile(folder, entry), ec) ||
           std::filesystem::is_regular_file(CatalogueFile(folder, LanguagePart(entry)), ec);
}

bool HoldsShippedCatalogue(const std::filesystem::path& folder) {
    for (const Translation::Language& language : Translation::Languages()) {
        if (!IsEnglish(language.code) && HasCatalogue(folder, language.code)) {
            return true;
        }
    }
    return false;
}

// gettext reads LANGUAGE only while the messages locale is not "C"; C.UTF-8 always exists
// (glibc has it built in), so no system locale has to be installed for a language.
bool EnsureMessagesLocale() {
    TranslationState& state = State();
    if (!state.messagesLocale) {
        state.messagesLocale = std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr ||
                               std::setlocale(LC_MESSAGES, "") != nullptr;
        if (!state.messagesLocale) {
            Log::Warning("No messages locale (C.UTF-8) can be set; the texts stay English");
        }
    }
    return state.messagesLocale;
}

void LogLanguage(const TranslationState& state) {
    if (state.languages.empty() || state.folder.empty()) {
        return;
    }
    size_t start = 0;
    while (start <= state.languages.size()) {
        const size_t colon = state.languages.find(':', start);
        // For the last entry colon is npos, and substr clamps the huge count to the end of the
        // list.
        const std::string_view entry =
            std::string_view(state.languages).substr(start, colon - start);
        if (HasCatalogue(state.folder, entry)) {
            Log::Info("Texts in {} from {}", entry, state.folder.string());
            return;
        }
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    Log::Warning("No catalogue for the language {} in {}; the texts stay English", state.languages,
                 state.folder.string());
}

}  // namespace

const std::vector<Translation::Language>& Translation::Languages() {
    static const std::vector<Language> languages = {
        {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}};
    return languages;
}

// "fr_FR.UTF-8::en:de" gives "fr_FR": the codeset is cut, the empty entry skipped, and "en" ends
// the list before "de" is reached.
std::string Translation::NormalizeLanguages(std::string_view languages) {
    std::string normalized;
    size_t start = 0;
    while (start <= languages.size()) {
        const size_t colon = languages.find(':', start);
        std::string_view entry = languages.substr(start, colon - start);
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (!entry.empty()) {
            if (IsEnglish(entry)) {
                break;
            }
            if (!normalized.empty()) {
                normalized += ':';
            }
            normalized += entry;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        start = colon + 1;
    }
    return normalized;
}

std::string Translation::LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        // The first variable that is set decides even when it normalizes to nothing: LANGUAGE=en
        // with LANG=de_DE gives the English texts, not the German ones.
        if (value != nullptr && value[0] != '\0') {
            return NormalizeLanguages(value);
        }
    }
    return {};
}

std::vector<std::filesystem::path> Translation::CatalogueCandidates(
    const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    // The running program's own file first, then the one it was started as.
    const std::filesystem::path running = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> programs;
    if (!ec && !running.empty()) {
        programs.push_back(running);
    }
    if (executable != running) {
        programs.push_back(executable);
    }
    for (const std::filesystem::path& program : programs) {
        const std::filesystem::path dir = program.parent_path();
        // A bare program name has no folder part to search from.
        if (dir.empty()) {
            continue;
        }
        // A build run in place, then an installed game (bin/ or games/ beside share/).
        candidates.push_back(dir / "locale");
        // For /opt/game/bin/orbrace this is /opt/game/share/locale.
        candidates.push_back(dir.parent_path() / "share" / "locale");
    }
    if (std::string_view(ORBRACE_INSTALL_LOCALE_DIR).size() > 0) {
        candidates.emplace_back(ORBRACE_INSTALL_LOCALE_DIR);
    }
    return candidates;
}

bool Translation::BindCatalogues(const std::filesystem::path& folder) {
    if (bindtextdomain(DOMAIN, folder.c_str()) == nullptr ||
        bind_textdomain_codeset(DOMAIN, "UTF-8") == nullptr) {
        Log::Warning("The text catalogues in {} cannot be used; the texts stay English",
                     folder.string());
        return false;
    }
    // LANGUAGE reaches every catalogue of the process: the C library's own (strerror) is
    // looked for here too, where there is none, so that log lines stay English.
    bindtextdomain("libc", folder.c_str());
    State().folder = folder;
    return true;
}

namespace {

// Reads the environment once and keeps the answer, because SetLanguage overwrites LANGUAGE: a
// later getenv would return the game's own choice instead of what the player's environment asked
// for.
const std::string& EnvironmentLanguages() {
    TranslationState& state = State();
    if (!state.environment) {
        state.environment = Translation::LanguagesFromEnvironment(&std::getenv);
    }
    return *state.environment;
}

}  // namespace

bool Translation::Initialize(const std::filesystem::path& executable) {
    // Drops the remembered answer so that the environment is read afresh; this has to come before
    // SetLanguage changes LANGUAGE.
    State().environment.reset();
    const std::string languages = EnvironmentLanguages();
    for (const std::filesystem::path& candidate : CatalogueCandidates(executable)) {
        if (HoldsShippedCatalogue(candidate)) {
            // The first folder with a catalogue settles the search: if binding it fails, later
            // candidates are not tried.
            if (!BindCatalogues(candidate)) {
                return false;
            }
            SetLanguage(languages);
            LogLanguage(State());
            return true;
        }
    }
    if (!languages.empty()) {
        Log::Warning(
            "No text catalogues found beside the game or under its prefix; the texts "
            "stay English");
    }
    return false;
}

void Translation::SetLanguage(std::string_view languages) {
    TranslationState& state = State();
    // An empty argument means the environment's list; "C" is not empty, so it normalizes to an
    // empty list and selects English.
    state.languages =
        NormalizeLanguages(languages.empty() ? EnvironmentLanguages() : std::string(languages));
    // Without a messages locale gettext ignores LANGUAGE, so the list is cleared and
    // CurrentLanguages reports what is really shown.
    if (!state.languages.empty() && !EnsureMessagesLocale()) {
        state.languages.clear();
    }
    // For English, LANGUAGE keeps its former value; the texts do not depend on it then, since
    // Translate does not ask gettext while the list is empty.
    if (!state.languages.empty()) {
        setenv("LANGUAGE", state.languages.c_str(), 1);
    }
    // gettext keeps the texts it found; setting the domain again makes it look anew.
    if (const char* domain = textdomain(nullptr); domain != nullptr) {
        // The name is copied since the returned pointer refers to gettext's own storage, which
        // this call may replace.
        textdomain(std::string(domain).c_str());
    }
}

void Translation::SetLanguageChoice(int choice) {
    const auto& languages = Languages();
    if (choice >= 1 && choice <= static_cast<int>(languages.size())) {
        // Choices count from 1: choice 2 is languages[1], "de".
        const std::string_view code = languages[static_cast<size_t>(choice - 1)].code;
        // English has no catalogue: "C" says so without falling back to the environment.
        SetLanguage(IsEnglish(code) ? std::string_view("C") : code);
    } else {
        SetLanguage({});
    }
}

const std::string& Translation::CurrentLanguages() {
    return State().languages;
}

const std::filesystem::path& Translation::CatalogueFolder() {
    return State().folder;
}

std::string Translation::Translate(std::string_view english) {
    const TranslationState& state = State();
    // gettext answers an empty key with the catalogue's header, so an empty text must not reach
    // it.
    if (state.languages.empty() || state.folder.empty() || english.empty()) {
        return std::string(english);
    }
    // dgettext needs a terminated string, which a view need not be, and returns the key's own
    // pointer when nothing matches; the result is copied into the returned string before `key`
    // goes away.
    const std::string key(english);
    return dgettext(DOMAIN, key.c_str());
}

}  // namespace orbrace
