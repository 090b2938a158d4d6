// Writing the custom formats, laid out the way .NET does it: one pass to measure the
// placeholders, one to write the digits into them.

#include "platform/format/CustomFormat.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace orbrace::format_detail {

namespace {

// Splits at the first two ';' outside quotes and escapes. A later ';' stays in the third section
// and is written as a plain character: "0;(0);-;x" gives "0", "(0)" and "-;x". The parts are views
// into `format`, which has to outlive them.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            // Steps over the escaped character, so "\;" does not end a section.
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            // A quote that is never closed runs to the end of the format.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

// Positions here count placeholders from the left, not characters. "#,##0.00" has digitCount 6,
// decimalPos 4, firstZero 3 and lastZero 6, which is one past the last '0'.
struct CustomLayout {
    int digitCount = 0;  // '0' and '#' placeholders
    int decimalPos = -1;
    // INT_MAX stands for "no '0' seen": it is never below decimalPos, so no leading zeros are
    // forced.
    int firstZero = INT_MAX;
    int lastZero = 0;
    int scaleAdjust = 0;  // powers of ten: '%' multiplies, ',' before the point divides
    bool groups = false;
};

// Calls `visit(char)` for each character outside quotes and escapes.
template <class Visit>
void ForEachFormatChar(std::string_view section, Visit&& visit) {
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
        } else {
            visit(c);
        }
    }
}

// Collects what the writer has to know before its first digit: where the point falls, which zeros
// are forced, and whether commas group or scale.
CustomLayout MeasureSection(std::string_view section) {
    CustomLayout layout;
    int commaPos = -1;
    int commaCount = 0;
    ForEachFormatChar(section, [&](char c) {
        switch (c) {
            case '#':
                ++layout.digitCount;
                break;
            case '0':
                // firstZero takes the count before this placeholder and lastZero the count after
                // it.
                layout.firstZero = std::min(layout.firstZero, layout.digitCount);
                layout.lastZero = ++layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) {
                    layout.decimalPos = layout.digitCount;
                }
                break;
            case ',':
                // Commas before the first placeholder or after the point mean nothing.
                if (layout.digitCount > 0 && layout.decimalPos < 0) {
                    if (commaPos >= 0) {
                        // Another comma at the same position lengthens a run. A comma at a new
                        // position proves that digits followed the earlier one, so that one asks
                        // for groups. In "0,0,,." the first comma groups and the other two scale
                        // by 10^-6.
                        if (commaPos == layout.digitCount) {
                            ++commaCount;
                            break;
                        }
                        layout.groups = true;
                    }
                    commaPos = layout.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                layout.scaleAdjust += 2;
                break;
            default:
                break;
        }
    });
    // Has to come before the comma test: without a point, the end of the placeholders is the
    // decimal position, so the comma in "0," scales as well.
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (commaPos >= 0) {
        if (commaPos == layout.decimalPos) {
            layout.scaleAdjust -= commaCount * 3;
        } else {
            layout.groups = true;
        }
    }
    return layout;
}

// Good for one Write, since the positions run down as it goes. It holds references, so the number,
// layout and culture must live until Write returns.
class CustomWriter {
public:
    CustomWriter(const DecimalNumber& number, const CustomLayout& layout,
                 const CultureInfo& culture)
        : number_(number), layout_(layout), culture_(culture) {
        // For "#00.0#" the layout has firstZero 1, lastZero 4 and decimalPos 3, so minInteger_ is
        // 2 and minDecimals_ is -1.
        minInteger_ =
            layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
        minDecimals_ =
            layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
        // Starts at the leftmost position that either the number or the format needs. 12345 in
        // "0.0" gives digitPos_ 5 and adjust_ 4, four digits too many for the placeholders; 5 in
        // "000" gives 3 and -2, two placeholders too many.
        digitPos_ = std::max(number.scale, layout.decimalPos);
        adjust_ = number.scale - layout.decimalPos;
    }

    std::string Write(std::string_view section, bool withSign) {
        if (withSign) {
            text_ += SignOf(number_, culture_);
        }
        for (size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
            // The point counts too, so that 12.5 in ".0" writes its 12 before the point.
            if (adjust_ > 0 && (c == '#' || c == '0' || c == '.')) {
                WriteExtraIntegerDigits();
            }
            switch (c) {
                case '#':
                case '0':
                    WritePlaceholder();
                    break;
                case '.':
                    WritePoint();
                    break;
                // Commas did their work in MeasureSection and leave no text.
                case ',':
                    break;
                case '\\':
                    // A backslash at the very end writes nothing.
                    if (i + 1 < section.size()) {
                        text_ += section[++i];
                    }
                    break;
                case '\'':
                case '"': {
                    const size_t close = section.find(c, i + 1);
                    const size_t end = close == std::string_view::npos ? section.size() : close;
                    text_ += section.substr(i + 1, end - i - 1);
                    i = end;
                    break;
                }
                default:
                    text_ += c;
                    break;
            }
        }
        return text_;
    }

private:
    // The number has more integer digits than the format has placeholders: all go at the first.
    void WriteExtraIntegerDigits() {
        while (adjust_ > 0) {
            // Trailing zeros are not stored, so 1200 has only the digits "12" and the rest are
            // filled in here.
            text_ += next_ < number_.Size() ? number_.digits[next_++] : '0';
            GroupAfterDigit();
            --digitPos_;
            --adjust_;
        }
    }

    void WritePlaceholder() {
        char digit = 0;
        // This placeholder lies left of the first stored digit, so it gives a zero or nothing. In
        // "#00" the number 5 gets nothing at position 3, '0' at position 2 and then its digit:
        // "05". The zero after the point in 0.05 comes from here as well.
        if (adjust_ < 0) {
            ++adjust_;
            digit = digitPos_ <= minInteger_ ? '0' : 0;
        } else if (next_ < number_.Size()) {
            digit = number_.digits[next_++];
        } else {
            // The digits have run out; only positions down to the last '0' are filled. In "0.0#"
            // the number 1 becomes "1.0".
            digit = digitPos_ > minDecimals_ ? '0' : 0;
        }
        if (digit != 0) {
            text_ += digit;
            GroupAfterDigit();
        }
        // Moves on even when nothing was written, to stay in step with the layout.
        --digitPos_;
    }

    void WritePoint() {
        // Only the first point of a section stands at position 0 and counts; later ones are
        // dropped.
        if (digitPos_ != 0 || pointWritten_) {
            return;
        }
        // The point needs a forced decimal or a digit still to come, so 3 in "0.##" reads "3".
        if (minDecimals_ < 0 ||
            (layout_.decimalPos < layout_.digitCount && next_ < number_.Size())) {
            text_ += culture_.DecimalSeparator();
            pointWritten_ = true;
        }
    }

    void GroupAfterDigit() {
        // Has to run before digitPos_ is lowered, as it looks at the digit just written. In
        // 1234567 the separators follow positions 7 and 4; position 1 gets none.
        if (layout_.groups && digitPos_ > 1 && (digitPos_ - 1) % 3 == 0) {
            text_ += culture_.GroupSeparator();
        }
    }

    const DecimalNumber& number_;
    const CustomLayout& layout_;
    const CultureInfo& culture_;
    int minInteger_ = 0;
    int minDecimals_ = 0;  // as a negative digit position
    int digitPos_ = 0;     // position of the next digit: 1 is the last integer digit
    int adjust_ = 0;
    int next_ = 0;
    bool pointWritten_ = false;
    std::string text_;
};

}  // namespace

std::string CustomFormat::Write(DecimalNumber number, std::string_view format, Source source,
                                const CultureInfo& culture) {
    // Integers keep all their digits.
    if (source != Source::Integer) {
        RoundNumber(number, GeneralDigits(source));
    }
    const std::vector<std::string_view> sections = SplitSections(format);
    // The zero section serves values that round to zero; with two sections that is the first.
    const size_t zeroSection = sections.size() >= 3 ? 2 : 0;
    size_t section = number.IsZero()                           ? zeroSection
                     : number.negative && sections.size() >= 2 ? 1
                                                               : 0;
    // Runs at most twice: once in the zero section, the test below cannot send it round again.
    // 0.04 in "0.0;(0.0);zero" rounds to nothing in the first section and is written as "zero".
    for (;;) {
        const CustomLayout layout = MeasureSection(sections[section]);
        // A fresh copy for each pass, so one section's scaling and rounding do not carry over to
        // the next.
        DecimalNumber shown = number;
        if (!shown.IsZero()) {
            shown.scale += layout.scaleAdjust;
            // Keeps the integer digits plus one for each placeholder after the point. The scaling
            // comes first, so 0.126 in "0%" rounds as 12.6 to 13.
            RoundNumber(shown, shown.scale + layout.digitCount - layout.decimalPos);
            if (shown.IsZero() && section != zeroSection) {
                section = zeroSection;
                continue;
            }
        }
        // Only the first section gets an automatic minus; a negative section has to spell out its
        // own sign or brackets.
        return CustomWriter(shown, layout, culture).Write(sections[section], section == 0);
    }
}

}  // namespace orbrace::format_detail
