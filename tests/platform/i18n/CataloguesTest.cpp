// Every text a player reads is in every catalogue, translated, and no catalogue holds a text
// the game no longer has; the texts are found by the extractor that writes po/orbrace.pot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/i18n/Translation.h"
#include "platform/render/Font.h"
#include "platform/setup/Platform.h"
#include "texts/TextCatalogue.h"
#include "texts/TextExtractor.h"

namespace orbrace {
namespace {

using texts::TextCatalogue;
using texts::TextExtractor;

const std::filesystem::path SOURCE = ORBRACE_SOURCE_DIR_FOR_TESTS;
// The languages the game offers, but English, whose texts are the keys.
const std::vector<std::string> LANGUAGES = [] {
    std::vector<std::string> codes;
    for (const Translation::Language& language : Translation::Languages()) {
        if (language.code != "en") {
            codes.emplace_back(language.code);
        }
    }
    return codes;
}();

// Built once, on the first call, and shared by the extraction from the whole source tree and the
// scene file test. Both the platform's and the game's component types are registered, since a
// scene component of an unregistered type is skipped.
const ComponentRegistry& GameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterPlatformComponents(r);
        GameSetup::RegisterComponents(r);
        return r;
    }();
    return registry;
}

const TextCatalogue& GameTexts() {
    // The extraction runs once per test process; every later caller gets the same const catalogue.
    static const TextCatalogue texts = TextExtractor::Extract(GameRegistry(), SOURCE);
    return texts;
}

// Reads one .po file. A fatal assertion cannot be used in a function that returns a value, so a
// failed read is recorded as a failure and an empty catalogue is returned, which lets the calling
// test go on.
TextCatalogue ReadCatalogue(const std::filesystem::path& file) {
    std::string error;
    std::optional<TextCatalogue> read = TextCatalogue::Read(file, error);
    EXPECT_TRUE(read.has_value()) << error;
    return read.value_or(TextCatalogue{});
}

// What must survive translation: the placeholders and the colour markup.
std::vector<std::string> Tokens(const std::string& text) {
    // Matches {0}, {0:F0}, an opening colour tag with literal hex digits, and the closing tag. In
    // "Player <color=#{1}>{0}</color> won!" the opening tag has a placeholder for its colour, so
    // only {1} is taken from it; the sorted result is "</color>", "{0}", "{1}".
    static const std::regex token(R"(\{\d+(:[^}]*)?\}|<color=#[0-9A-Fa-f]{6,8}>|</color>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    // A translation may put its placeholders in another order, so the order is dropped. Repeats
    // are kept: losing one of two equal tokens still shows.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Catalogues, HoldEveryPlayerTextTranslatedAndNothingElse) {
    const TextCatalogue& game = GameTexts();
    // A few of each source, so that an extractor finding nothing cannot pass.
    for (const char* text : {"Quick race", "Who drives each orb?",
                             "Player <color=#{1}>{0}</color> won!", "Orb is off track!", "Earth"}) {
        EXPECT_NE(game.Find(text), nullptr) << "not found in the scenes or the code: " << text;
    }
    for (const std::string& language : LANGUAGES) {
        const TextCatalogue catalogue = ReadCatalogue(SOURCE / "po" / (language + ".po"));
        for (const TextCatalogue::Entry& text : game.Entries()) {
            const TextCatalogue::Entry* entry = catalogue.Find(text.english);
            if (entry == nullptr) {
                ADD_FAILURE() << language << ".po lacks \"" << text.english << "\" ("
                              << text.references.front() << "); run scripts/update-po.sh";
                // The checks below dereference the entry, so a missing text ends here and the loop
                // goes on to report the other texts.
                continue;
            }
            EXPECT_FALSE(entry->translation.empty())
                << language << ".po: \"" << text.english << "\" is untranslated";
            EXPECT_FALSE(entry->fuzzy) << language << ".po: \"" << text.english << "\" is fuzzy";
            EXPECT_EQ(Tokens(entry->translation), Tokens(text.english))
                << language << ".po: the placeholders or markup of \"" << text.english
                << "\" differ in \"" << entry->translation << "\"";
        }
        // The other direction: entries whose English text the game no longer has are leftovers and
        // fail too.
        for (const TextCatalogue::Entry& entry : catalogue.Entries()) {
            EXPECT_NE(game.Find(entry.english), nullptr)
                << language << ".po holds \"" << entry.english
                << "\", which the game no longer shows; run scripts/update-po.sh";
        }
    }
}

TEST(Catalogues, OneForEachLanguageOnOffer) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE / "po")) {
        if (entry.path().extension() == ".po") {
            // The stem of "de.po" is "de", the same form as a language code.
            files.push_back(entry.path().stem().string());
        }
    }
    std::vector<std::string> offered = LANGUAGES;
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(files, offered) << "po/*.po against Translation::Languages()";
    // Pins the offer itself: without this line, removing a language together with its catalogue
    // would pass. Adding a language means extending this list.
    EXPECT_EQ(offered, (std::vector<std::string>{"de", "es", "fr"}));
}

TEST(Catalogues, TemplateIsUpToDate) {
    std::ifstream in(SOURCE / "po" / "orbrace.pot");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A template that cannot be opened reads as an empty string.
    const std::string committed((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    // The whole text is compared, so a changed reference or order fails just as a changed text
    // does.
    EXPECT_EQ(committed, GameTexts().WriteTemplate()) << "run scripts/update-po.sh";
}

// No letter of any language is drawn as a box, and the atlas has room for all of them.
TEST(Catalogues, TheGameFontDrawsEveryLetterOfEveryLanguage) {
    const std::shared_ptr<Font> font = Font::Default();
    // With the fallback font the glyph checks below would judge the wrong font, so the test stops
    // here.
    ASSERT_FALSE(font->IsFallback()) << "the game's font cannot be read";
    std::u32string letters;
    for (const std::string& language : LANGUAGES) {
        const TextCatalogue catalogue = ReadCatalogue(SOURCE / "po" / (language + ".po"));
        for (const auto& entry : catalogue.Entries()) {
            letters += DecodeUtf8(entry.translation);
        }
    }
    // Adds printable ASCII, U+0020 to U+007E, because the catalogues above contribute only their
    // translations and not the English keys.
    for (char32_t c = U' '; c < 0x7F; ++c) {
        letters += c;
    }
    std::sort(letters.begin(), letters.end());
    // std::unique removes only neighbouring repeats and so depends on the sort above. Each letter
    // is then checked, and reported, once.
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    for (const char32_t c : letters) {
        // Neither character leaves a mark on the screen, so the size check below does not apply to
        // them.
        if (c == U'\n' || c == U' ') {
            continue;
        }
        EXPECT_TRUE(font->HasGlyph(c)) << "no glyph for U+" << std::hex << static_cast<int>(c);
        const Font::Glyph& glyph = font->GetGlyph(c);
        // A glyph without a place in the atlas is not drawn.
        EXPECT_GT(glyph.size.x, 0.0f) << "U+" << std::hex << static_cast<int>(c) << " has no place";
    }
}

struct ExtractCase {
    const char* name;
    std::string source;
    std::vector<std::string> found;
};

TEST(TextExtractor, FindsTheLiteralsGivenToTheLookupInCode) {
    // The raw strings hold source code as the extractor reads it. In "escapes" the source has a
    // backslash followed by n, and the expected text has a real line break. In "no word", "P1",
    // "{0:F0}%" and "<" are dropped as having nothing to translate.
    const std::vector<ExtractCase> cases = {
        {"plain call", R"(label->SetText(Translate("Quick Race"));)", {"Quick Race"}},
        {"constant",
         R"(static constexpr const char* T = TextKey("Orb is off track!");)",
         {"Orb is off track!"}},
        {"escapes", R"(Translate("CPU\nEasy \"A\" \\ b"))", {"CPU\nEasy \"A\" \\ b"}},
        {"adjacent literals joined",
         "Translate(\"Your hand \"\n    \"is full\")",
         {"Your hand is full"}},
        {"spaces before the literal", "Translate(  \n \"Level {0}\")", {"Level {0}"}},
        {"a variable is not a text", "Translate(HAND_FULL_TEXT)", {}},
        {"another function", R"(MyTranslate("no"); Translation::Translate(english))", {}},
        {"no word", R"(Translate("P1"); Translate("{0:F0}%"); Translate("<"))", {}},
        {"order of appearance", R"(TextKey("Second"); Translate("First"))", {"Second", "First"}},
        {"once each", R"(Translate("Level {0}"); Translate("Level {0}"))", {"Level {0}"}},
    };
    for (const ExtractCase& c : cases) {
        // A fresh catalogue for each case, as FromSource adds to the one it is given.
        TextCatalogue catalogue;
        TextExtractor::FromSource(c.source, "x.cpp", catalogue);
        std::vector<std::string> found;
        for (const auto& entry : catalogue.Entries()) {
            found.push_back(entry.english);
        }
        // Compared unsorted, so the order of appearance counts.
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST(TextExtractor, FindsTranslatedFieldsOfScenesAndTheirOverrides) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "texts.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the extractor opens it.
    std::ofstream(file) << R"({
      "objects": [
        {"name": "A", "components": [
           {"type": "RichTextLabel", "text": "<color=#FFFFFF>Paused</color>", "fontMaterial": "Menu"},
           {"type": "Text", "text": "0.00"}],
         "children": [
           {"name": "B", "components": [{"type": "Text", "text": "Resume"}]},
           {"name": "C", "template": "Row", "overrides": {
              "Label:RichTextLabel": {"text": "Leave race", "fontMaterial": "Not a text"},
              "Orb": {"m_name": "Boulder"}}}]},
        {"name": "D", "components": [{"type": "Orb", "element": "Fire", "m_name": "Blaze"},
                                     {"type": "Unknown", "text": "Skipped"}]}]})";
    TextCatalogue catalogue;
    // Five strings should come out: three label texts and two m_name values, with one of each kind
    // coming from the overrides. "0.00" has no word, fontMaterial and element are not translated
    // fields, and the component of type "Unknown" is not in the registry.
    TextExtractor::FromSceneFile(GameRegistry(), file, "texts.json", catalogue);
    std::vector<std::string> found;
    for (const auto& entry : catalogue.Entries()) {
        found.push_back(entry.english);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"<color=#FFFFFF>Paused</color>", "Blaze", "Boulder",
                                               "Leave race", "Resume"}));
}

TEST(TextCatalogue, ReadsWhatItWritesAndTheFormsMsgmergeWrites) {
    TextCatalogue written;
    written.Add("One line", "a.json");
    written.Add("Two\nlines", "b.cpp:3");
    written.Add("Quote \" and \\ and\ttab", "c.cpp:4");
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "t.po";
    // Appends to the template an entry as msgmerge leaves it: marked fuzzy, with both strings
    // starting empty and continued on the following lines, and then an obsolete entry behind "#~".
    std::ofstream(file) << written.WriteTemplate() << R"(
#, fuzzy
msgid ""
"Wrapped by "
"msgmerge"
msgstr ""
"Von msgmerge "
"umbrochen"

#~ msgid "Gone"
#~ msgstr "Weg"
)";
    const TextCatalogue read = ReadCatalogue(file);
    // Three written entries and the wrapped one; the obsolete entry does not count. The assertion
    // also guards the indexing below.
    ASSERT_EQ(read.Entries().size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.Entries()[i].english, written.Entries()[i].english);
        // A template carries no translations, so the three written entries come back with empty
        // ones.
        EXPECT_EQ(read.Entries()[i].translation, "");
        EXPECT_EQ(read.Entries()[i].references, written.Entries()[i].references);
    }
    EXPECT_EQ(read.Entries()[3].english, "Wrapped by msgmerge");
    EXPECT_EQ(read.Entries()[3].translation, "Von msgmerge umbrochen");
    EXPECT_TRUE(read.Entries()[3].fuzzy);
    EXPECT_EQ(read.Find("Gone"), nullptr);
}

}  // namespace
}  // namespace orbrace
