/*
 * Turns a culture name into the separators and special-value texts that number formatting writes.
 * The data is a fixed table of string literals. A lookup by name yields a row, and the private
 * constructor copies that row into the object's own strings, so a built culture no longer depends
 * on the table. The device's culture goes the same way, with its name taken from the environment
 * on first use and the result kept for the rest of the run.
 */
#include "platform/format/CultureInfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/log/Log.h"

namespace orbrace {

struct CultureInfo::Symbols {
    const char* name;
    const char* decimalSeparator;
    const char* groupSeparator;
    const char* nan;
    const char* positiveInfinity;
    const char* negativeInfinity;
};

namespace {

using Symbols = CultureInfo::Symbols;

// Kept out of CULTURES because its name is empty. Unlike the rows below, it spells infinity as a
// word.
const Symbols INVARIANT{"", ".", ",", "NaN", "Infinity", "-Infinity"};

// The cultures a player's device is likely to report; separators as .NET with ICU has them.
constexpr std::array CULTURES{
    CultureInfo::Symbols{"en-US", ".", ",", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"en-GB", ".", ",", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"de-DE", ",", ".", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"fr-FR", ",", "\u202F", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"es-ES", ",", ".", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"it-IT", ",", ".", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"nl-NL", ",", ".", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"pt-BR", ",", ".", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"ru-RU", ",", "\u00A0", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"ja-JP", ".", ",", "NaN", "\u221E", "-\u221E"},
    CultureInfo::Symbols{"zh-CN", ".", ",", "NaN", "\u221E", "-\u221E"},
};

// The sizes are compared first because std::equal reads as many characters of b as a has. "de_DE"
// and "DE-de" both match "de-DE".
bool SameName(std::string_view a, std::string_view b) {
    auto fold = [](char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// Returns a pointer into the static tables, or null for a name that is not listed.
const Symbols* FindCulture(std::string_view name) {
    if (name.empty()) {
        return &INVARIANT;
    }
    for (const Symbols& symbols : CULTURES) {
        if (SameName(symbols.name, name)) {
            return &symbols;
        }
    }
    return nullptr;
}

}  // namespace

CultureInfo::CultureInfo(const Symbols& symbols)
    : name_(symbols.name),
      decimalSeparator_(symbols.decimalSeparator),
      groupSeparator_(symbols.groupSeparator),
      negativeSign_("-"),
      nanSymbol_(symbols.nan),
      positiveInfinity_(symbols.positiveInfinity),
      negativeInfinity_(symbols.negativeInfinity) {}

// Delegating to the first row, en-US, fills every member before the lookup. An unknown name keeps
// that row, so Name() then returns "en-US" and not the name asked for.
CultureInfo::CultureInfo(std::string_view name) : CultureInfo(CULTURES[0]) {
    if (const Symbols* found = FindCulture(name)) {
        *this = CultureInfo(*found);
    } else {
        Log::Warning("Unknown culture \"{}\"; numbers are written as in en-US", name);
    }
}

CultureInfo CultureInfo::Invariant() {
    return CultureInfo(INVARIANT);
}

const CultureInfo& CultureInfo::Current() {
    // Runs once, on the first call; later changes to the environment have no effect.
    static const CultureInfo current = [] {
        std::string locale;
        for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* value = std::getenv(variable);
            // A variable set to an empty text counts as unset, so the next one is tried.
            if (value != nullptr && *value != '\0') {
                locale = value;
                break;
            }
        }
        // "de_DE.UTF-8@euro" names the culture de-DE.
        locale = locale.substr(0, locale.find_first_of(".@"));
        // Tested after the cut, so "C.UTF-8" counts as "C" too.
        if (locale.empty() || locale == "C" || locale == "POSIX") {
            return Invariant();
        }
        return CultureInfo(locale);
    }();
    return current;
}

}  // namespace orbrace
