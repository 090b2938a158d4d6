/*
 * Checks number and composite text formatting against tables of input, format, culture and
 * expected text. Three parameter lists feed one test body, which unpacks the variant so that the
 * overload for the exact number type runs, and which also demands that no error was logged.
 * Separate tests cover unsupported formats, unknown cultures and broken placeholders, where usable
 * text still comes back and the log carries the complaint.
 */
#include "platform/format/NumberFormat.h"

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace orbrace {
namespace {

using Value = std::variant<float, double, int64_t, uint64_t>;

struct FormatCase {
    // The suffix or cast on the literal decides which alternative is held, so 5.2f and 5.2 would
    // be two different cases.
    Value value;
    // Either a digit picture or a letter with an optional precision. In a picture each comma after
    // the last digit place divides by 1000: 1500000 with "0,," becomes 1.5 and is written 2.
    // Semicolons separate the positive, negative and zero sections, and a value that rounds to
    // zero takes the zero section: -0.01 with "0.0;(0.0);zero" gives "zero".
    const char* format;
    const char* expected;
    // Cases that leave this out expect a point before the decimals and commas between groups.
    const char* culture = "en-US";
};

std::string Describe(const Value& value) {
    return std::visit([](auto v) { return std::to_string(v); }, value);
}

// The generic lambda is instantiated for each alternative, so a float reaches Format as a float.
// Widening it to double first would change its digits: 0.1f would become 0.10000000149011612 and
// no longer print as 0.1.
std::string FormatValue(const Value& value, const char* format, const CultureInfo& culture) {
    return std::visit([&](auto v) { return NumberFormat::Format(v, format, culture); }, value);
}

class NumberFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatCases, Writes) {
    const FormatCase& c = GetParam();
    // Opened before the culture is built, so messages from its constructor are captured too; only
    // errors fail the case, not warnings.
    Log::Capture log;
    const CultureInfo culture(c.culture);
    EXPECT_EQ(FormatValue(c.value, c.format, culture), c.expected)
        << Describe(c.value) << " with \"" << c.format << "\" in " << c.culture;
    // The right text is not enough, because the fallback to General can produce the expected text
    // while still logging an error.
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
}

constexpr float FLOAT_INF = std::numeric_limits<float>::infinity();
constexpr double NAN_DOUBLE = std::numeric_limits<double>::quiet_NaN();

// Hand-worked from the .NET rules: at least as many digits as '0's, half away from zero.
INSTANTIATE_TEST_SUITE_P(
    Custom, NumberFormatCases,
    ::testing::Values(
        FormatCase{5.2f, "00.000", "05.200"}, FormatCase{123.4567f, "00.000", "123.457"},
        FormatCase{0.0f, "00.000", "00.000"}, FormatCase{0.0005f, "00.000", "00.001"},
        FormatCase{9.9995f, "00.000", "10.000"}, FormatCase{0.05, "0.000", "0.050"},
        FormatCase{2.25, "0.0", "2.3"}, FormatCase{-1.5f, "0", "-2"}, FormatCase{-0.4f, "0", "0"},
        FormatCase{int64_t{7}, "00", "07"}, FormatCase{int64_t{12}, "00", "12"},
        FormatCase{int64_t{123}, "00", "123"}, FormatCase{3.14159, "#.##", "3.14"},
        FormatCase{0.5, "#.##", ".5"}, FormatCase{0.0, "#.##", ""}, FormatCase{12.0, "0.##", "12"},
        FormatCase{1234567.0, "#,##0.00", "1,234,567.00"}, FormatCase{1234.5, "#,#", "1,235"},
        FormatCase{int64_t{1234567}, "#,##0", "1,234,567"},
        FormatCase{int64_t{999}, "#,##0", "999"}, FormatCase{1500000.0, "0,,", "2"},
        FormatCase{0.256, "0.0%", "25.6%"},
        FormatCase{int64_t{1234567890}, "(###) ###-####", "(123) 456-7890"},
        FormatCase{int64_t{5}, "'#'0", "#5"}, FormatCase{int64_t{5}, "\\#0 \"x;y\"", "#5 x;y"},
        FormatCase{-3.0, "0.0;(0.0)", "(3.0)"}, FormatCase{3.0, "0.0;(0.0);zero", "3.0"},
        FormatCase{0.0, "0.0;(0.0);zero", "zero"}, FormatCase{-0.01, "0.0;(0.0);zero", "zero"},
        FormatCase{-0.01, "0.0;(0.0)", "0.0"},
        // A float keeps 7 significant digits in a custom format: 1/3 is 0.33333334 at full length.
        FormatCase{1.0f / 3.0f, "0.0000000000", "0.3333333000"},
        FormatCase{1.0 / 3.0, "0.0000000000", "0.3333333333"},
        FormatCase{1234.5, "#,##0.00", "1.234,50", "de-DE"}));

// Rounding works on the decimal digits of the number, not on its exact binary value: 1.005 is
// stored slightly below 1.005, yet F2 gives 1.01. A negative number that rounds to zero loses its
// sign, so -0.001 gives 0.00. Without a precision F and N write two decimals and E writes six. The
// exponent has at least three digits, and its letter follows the case of the format letter.
INSTANTIATE_TEST_SUITE_P(
    Standard, NumberFormatCases,
    ::testing::Values(
        FormatCase{0.72f, "F2", "0.72"}, FormatCase{60.0f, "F2", "60.00"},
        FormatCase{97.6144f, "F0", "98"}, FormatCase{77.44f, "F0", "77"},
        FormatCase{2.5f, "F0", "3"}, FormatCase{-2.5, "F0", "-3"}, FormatCase{0.125, "F2", "0.13"},
        FormatCase{1.005, "F2", "1.01"}, FormatCase{-0.001, "F2", "0.00"},
        FormatCase{1.5, "F", "1.50"}, FormatCase{1e20, "F0", "100000000000000000000"},
        FormatCase{int64_t{5}, "F2", "5.00"}, FormatCase{0.5, "f1", "0.5"},
        FormatCase{1234567.8, "N0", "1,234,568"}, FormatCase{-1234.5, "N", "-1,234.50"},
        FormatCase{999.996, "N2", "1,000.00"}, FormatCase{1234.5, "N2", "1.234,50", "de-DE"},
        FormatCase{1234.5, "N2", "1\u202F234,50", "fr-FR"}, FormatCase{1.5, "F2", "1,50", "de-DE"},
        FormatCase{uint64_t{18446744073709551615u}, "N0", "18,446,744,073,709,551,615"},
        FormatCase{int64_t{42}, "D5", "00042"}, FormatCase{int64_t{-42}, "D5", "-00042"},
        FormatCase{int64_t{42}, "D", "42"}, FormatCase{1234.5678, "E2", "1.23E+003"},
        FormatCase{-0.00012345, "e3", "-1.235e-004"}, FormatCase{0.0, "E", "0.000000E+000"},
        FormatCase{NAN_DOUBLE, "F2", "NaN"}, FormatCase{FLOAT_INF, "00.000", "\u221E"},
        FormatCase{-FLOAT_INF, "G", "-\u221E"}));

// General: the shortest text that reads back, scientific outside 1e-5 < |x| < 1e15 (1e7 for
// floats), or with a precision, that many significant digits.
INSTANTIATE_TEST_SUITE_P(
    General, NumberFormatCases,
    ::testing::Values(FormatCase{2.25, "G", "2.25"},
                      FormatCase{18.0 / 7.0, "G", "2.5714285714285716"},
                      FormatCase{18.0f / 7.0f, "G", "2.5714285"}, FormatCase{0.1f, "", "0.1"},
                      FormatCase{6.0, "G", "6"}, FormatCase{-0.0, "G", "0"},
                      FormatCase{123456789012345.0, "G", "123456789012345"},
                      FormatCase{1e15, "G", "1E+15"}, FormatCase{1.5e-7, "G", "1.5E-07"},
                      FormatCase{0.0001, "G", "0.0001"}, FormatCase{0.00001, "G", "1E-05"},
                      FormatCase{1234567.0f, "G", "1234567"}, FormatCase{1e7f, "G", "1E+07"},
                      FormatCase{1e20, "g", "1e+20"}, FormatCase{1234.5, "G3", "1.23E+03"},
                      FormatCase{0.012345, "G3", "0.0123"}, FormatCase{2.5714285f, "G4", "2.571"},
                      FormatCase{int64_t{123}, "G", "123"}, FormatCase{int64_t{0}, "G", "0"},
                      FormatCase{int64_t{std::numeric_limits<int64_t>::min()}, "G",
                                 "-9223372036854775808"},
                      FormatCase{2.5, "R", "2.5"}, FormatCase{2.5, "G", "2,5", "de-DE"},
                      FormatCase{FLOAT_INF, "G", "Infinity", ""}));

// D works on whole numbers and C is not supported, so both calls return the General text, with one
// error for each.
TEST(NumberFormat, UnsupportedFormatIsLoggedAndWrittenInGeneral) {
    Log::Capture log;
    EXPECT_EQ(NumberFormat::Format(1.5f, "D2", CultureInfo("en-US")), "1.5");
    EXPECT_EQ(NumberFormat::Format(1.5, "C", CultureInfo("en-US")), "1.5");
    EXPECT_EQ(log.Count(Log::Level::Error), 2) << log.Text();
}

TEST(CultureInfo, NamesAndFallback) {
    EXPECT_EQ(CultureInfo("en-US").Name(), "en-US");
    // Lookup ignores case and accepts an underscore for the hyphen, and Name() gives back the
    // canonical spelling.
    EXPECT_EQ(CultureInfo("DE_de").Name(), "de-DE");
    EXPECT_EQ(CultureInfo("de-DE").DecimalSeparator(), ",");
    EXPECT_EQ(CultureInfo::Invariant().DecimalSeparator(), ".");
    // Opened after the known cultures were built, so the single warning counted below belongs to
    // the unknown one.
    Log::Capture log;
    const CultureInfo unknown("xx-YY");
    EXPECT_EQ(unknown.Name(), "en-US");
    EXPECT_EQ(unknown.DecimalSeparator(), ".");
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("xx-YY"));
}

// Both members own their text, so a row stays valid after the temporaries that built it are gone.
struct CompositeCase {
    std::string expected;
    std::string actual;
};

// The formatting happens while the table is initialised; the loop only compares. Doubled braces
// stand for literal ones, so "{{0}} {0}" with 5 gives "{0} 5". A number after a comma is the
// minimum width: 5 pads 42 on the left to "   42", and -5 pads it on the right. Items may appear
// out of order, as with {1} before {0} in the colour tag. In the "Lv7" row 18/7 prints at full
// double length, while 18/7 + 24/7 must come out as a plain 6.
TEST(FormatComposite, GameTexts) {
    const CultureInfo us("en-US");
    const CompositeCase cases[] = {
        {"60.00 FPS", FormatComposite(us, "{0:F2} FPS", 60.0f)},
        {"98%", FormatComposite(us, "{0:F0}%", 97.6144f)},
        {"01. Level 12", FormatComposite(us, "{0:00}. {1}", 1, "Level 12")},
        {"10. Level 0", FormatComposite(us, "{0:00}. {1}", 10, std::string("Level 0"))},
        {"Level 3", FormatComposite(us, "Level {0}", 3)},
        {"\nLv7:\t2.5714285714285716-6",
         FormatComposite(us, "\nLv{0}:\t{1}-{2}", 7, 18.0 / 7, 18.0 / 7 + 24.0 / 7)},
        {"Player 2 won in 12.5s!", FormatComposite(us, "Player {0} won in {1}s!", 2, 12.5f)},
        {"01. Level 12 !", FormatComposite(us, "{0} !", "01. Level 12")},
        {"Player <color=#FF8000>Fire</color> won!",
         FormatComposite(us, "Player <color=#{1}>{0}</color> won!", "Fire", "FF8000")},
        {"{0} 5 {x}", FormatComposite(us, "{{0}} {0} {{x}}", 5)},
        {"[   42] [42   ] [\u221E ]", FormatComposite(us, "[{0,5}] [{0,-5}] [{1,-2}]", 42,
                                                      std::numeric_limits<float>::infinity())},
        {"True/False", FormatComposite(us, "{0}/{1}", true, false)},
        {"1,50 FPS", FormatComposite(CultureInfo("de-DE"), "{0:F2} FPS", 1.5)},
        {"Level 3", FormatComposite("Level {0}", 3)},  // device culture; no separator involved
    };
    for (const CompositeCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Three ways an item can fail: an index with no argument behind it, a brace that is not closed,
// and an index that is not a number. In each case the source text is copied unchanged, so the
// player still sees something readable.
TEST(FormatComposite, BadItemsAreLoggedAndCopied) {
    const CultureInfo us("en-US");
    Log::Capture log;
    EXPECT_EQ(FormatComposite(us, "a {1} b", 5), "a {1} b");
    EXPECT_EQ(FormatComposite(us, "open {0", 5), "open {0");
    EXPECT_EQ(FormatComposite(us, "{x}", 5), "{x}");
    // This is a lower bound, so a bad item that logs more than one error also passes.
    EXPECT_GE(log.Count(Log::Level::Error), 3);
}

}  // namespace
}  // namespace orbrace
