/*
 * Finds the font for the game's texts and always comes back with one. LoadGameFont tries the file
 * named in the environment, then the sans fonts fontconfig offers, then a list of usual paths, and
 * takes the first that Font::TryLoad accepts. If none loads, it logs what was tried and returns
 * the box font. Coverage of the needed characters is checked only for fontconfig's offers.
 */
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/render/Font.h"

namespace orbrace {

namespace {

constexpr const char* FONT_VARIABLE = "ORBRACE_FONT";

// stb_truetype reads the first font of a file, TrueType or OpenType outlines.
bool IsUsableMatch(FcPattern* font, const FcCharSet* needed) {
    // A property missing from the pattern counts as a refusal. The character set read here still
    // belongs to the pattern and must not be destroyed.
    FcBool scalable = FcFalse;
    int index = 0;
    FcCharSet* covered = nullptr;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
           FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index == 0 &&
           FcPatternGetCharSet(font, FC_CHARSET, 0, &covered) == FcResultMatch &&
           FcCharSetIsSubset(needed, covered);
}

std::string ListOf(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

}  // namespace

std::vector<std::string> FontLocator::UsualPaths() {
    // The order is the order of preference, since Candidates appends the paths as they stand.
    return {
        Font::DEFAULT_PATH,
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/noto/NotoSans-Regular.ttf",
    };
}

std::u32string FontLocator::GameCharacters() {
    std::u32string characters;
    for (char32_t c = U' '; c <= U'~'; ++c) {
        characters.push_back(c);
    }
    // Latin-1's letters and signs: German, French and Spanish with their quotation marks.
    for (char32_t c = 0xA1; c <= 0xFF; ++c) {
        characters.push_back(c);
    }
    // These lie outside Latin-1 and are added one by one. Each character added here narrows the
    // choice, as fontconfig's fonts must cover the whole set.
    characters += U"\u0152\u0153\u0178\u2013\u2014\u2018\u2019\u201C\u201D\u2026\u20AC";
    return characters;
}

FontLocator::FontLocator(std::vector<std::string> usualPaths, std::u32string characters)
    : usualPaths_(std::move(usualPaths)), characters_(std::move(characters)) {}

std::vector<std::string> FontLocator::FontconfigCandidates() const {
    std::vector<std::string> found;
    // A configuration of our own, read now and released after: nothing of fontconfig's
    // stays in the process.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        // Without a fontconfig setup the list is empty and the usual paths still get their turn.
        return found;
    }
    FcCharSet* needed = FcCharSetCreate();
    for (char32_t c : characters_) {
        FcCharSetAddChar(needed, static_cast<FcChar32>(c));
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddCharSet(pattern, FC_CHARSET, needed);
    // Fontconfig expects both substitutions before a sort: the configuration's rules first, then
    // defaults for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Trimming would drop fonts that add no characters beyond the
    // earlier ones, but here each font is judged by itself. The result is sorted best match first.
    FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (IsUsableMatch(fonts->fonts[i], needed) &&
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            // The path is copied, because `file` points into a pattern that is released with the
            // set below.
            found.emplace_back(reinterpret_cast<const char*>(file));
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(needed);
    FcConfigDestroy(config);
    return found;
}

std::vector<std::string> FontLocator::Candidates() const {
    return Candidates(FontconfigCandidates());
}

// Takes its own copy of the offered list and appends to it, so fontconfig's matches keep their
// place in front.
std::vector<std::string> FontLocator::Candidates(std::vector<std::string> candidates) const {
    for (const std::string& path : usualPaths_) {
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined is skipped like a
        // missing one. Duplicates are found by comparing the path text.
        if (std::filesystem::is_regular_file(path, ec) &&
            std::find(candidates.begin(), candidates.end(), path) == candidates.end()) {
            candidates.push_back(path);
        }
    }
    return candidates;
}

std::shared_ptr<Font> FontLocator::LoadGameFont() const {
    std::string setting;
    if (const char* value = std::getenv(FONT_VARIABLE); value != nullptr) {
        setting = value;
    }
    // An empty variable counts as unset and gives no warning.
    if (!setting.empty()) {
        if (auto font = Font::TryLoad(setting)) {
            Log::Info("Font: {} (from {})", setting, FONT_VARIABLE);
            return font;
        }
        Log::Warning("Font {} ({}) cannot be read; looking for another", setting, FONT_VARIABLE);
    }
    // Kept apart from the merged list so that the error below can name fontconfig's fonts and the
    // usual files separately.
    const std::vector<std::string> offered = FontconfigCandidates();
    for (const std::string& path : Candidates(offered)) {
        if (auto font = Font::TryLoad(path)) {
            Log::Info("Font: {}", path);
            return font;
        }
    }
    Log::Error(
        "No font for the texts: {}, {}, and {}; letters are shown as boxes (install "
        "fonts-dejavu-core, or set {} to a TrueType file)",
        setting.empty() ? fmt::format("{} is not set", FONT_VARIABLE)
                        : fmt::format("{}={} cannot be read", FONT_VARIABLE, setting),
        offered.empty() ? "fontconfig has no sans font covering them"
                        : "fontconfig's fonts " + ListOf(offered) + " cannot be read",
        usualPaths_.empty() ? "no usual file to try"
                            : "none of " + ListOf(usualPaths_) + " can be read",
        FONT_VARIABLE);
    return Font::Boxes();
}

}  // namespace orbrace
