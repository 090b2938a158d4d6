#include "platform/format/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/log/Log.h"

namespace orbrace {

namespace {

// ---------------------------------------------------------------------------------------------
// A decimal number as digits: value = 0.digits x 10^scale.

struct DecimalNumber {
    std::string digits;  // no leading or trailing zeros; empty for zero
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
    int Size() const { return static_cast<int>(digits.size()); }
    // The digit at `index` counted from the first one; '0' outside the stored digits.
    char DigitAt(int index) const { return index >= 0 && index < Size() ? digits[index] : '0'; }
};

void TrimZeros(DecimalNumber& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    if (number.digits.empty()) {
        number.scale = 0;
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundNumber(DecimalNumber& number, int keep) {
    if (keep >= number.Size()) {
        return;
    }
    if (keep < 0) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    const bool up = number.digits[keep] >= '5';
    number.digits.resize(keep);
    if (up) {
        int i = keep;
        while (i > 0 && number.digits[i - 1] == '9') {
            --i;
        }
        if (i == 0) {
            number.digits.assign(1, '1');  // not = "1": g++ 12 warns falsely (-Wrestrict)
            ++number.scale;
        } else {
            number.digits.resize(i);
            ++number.digits[i - 1];
        }
    }
    TrimZeros(number);
}

template <class F>
DecimalNumber FromFloating(F value) {
    // The shortest text that reads back as the same value, in the value's own precision.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                       std::chars_format::scientific);
    DecimalNumber number;
    number.negative = std::signbit(value);
    const std::string_view chars(text.data(), written.ptr);
    const size_t e = chars.find('e');
    for (char c : chars.substr(0, e)) {
        if (c != '.') {
            number.digits += c;
        }
    }
    int exponent = 0;
    const std::string_view exponentText = chars.substr(e + 1);
    const char* begin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);
    number.scale = exponent + 1;
    TrimZeros(number);
    return number;
}

DecimalNumber FromInteger(bool negative, uint64_t magnitude) {
    DecimalNumber number;
    number.negative = negative;
    if (magnitude != 0) {
        number.digits = std::to_string(magnitude);
        number.scale = number.Size();
    }
    TrimZeros(number);
    return number;
}

// Where the value came from: the digits a custom format keeps and when "G" turns scientific.
enum class Source { Float, Double, Integer };

int GeneralDigits(Source source) {
    switch (source) {
        case Source::Float:
            return 7;
        case Source::Double:
            return 15;
        default:
            return INT_MAX;
    }
}

std::string SignOf(const DecimalNumber& number, const CultureInfo& culture) {
    return number.negative && !number.IsZero() ? culture.NegativeSign() : std::string();
}

std::string Group(const std::string& integerDigits, const std::string& separator) {
    std::string grouped;
    const int count = static_cast<int>(integerDigits.size());
    for (int i = 0; i < count; ++i) {
        grouped += integerDigits[i];
        const int left = count - 1 - i;
        if (left > 0 && left % 3 == 0) {
            grouped += separator;
        }
    }
    return grouped;
}

std::string PaddedDigits(int value, int minimum) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < minimum) {
        text.insert(0, minimum - text.size(), '0');
    }
    return text;
}

std::string ExponentText(int exponent, char letter, int minimumDigits) {
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') +
           PaddedDigits(std::abs(exponent), minimumDigits);
}

// ---------------------------------------------------------------------------------------------
// Standard formats.

std::string FormatFixed(DecimalNumber number, int decimals, const CultureInfo& culture,
                        bool grouped) {
    RoundNumber(number, number.scale + decimals);
    std::string integer = "0";
    if (number.scale > 0) {
        integer.clear();
        for (int i = 0; i < number.scale; ++i) {
            integer += number.DigitAt(i);
        }
    }
    std::string text = SignOf(number, culture);
    text += grouped ? Group(integer, culture.GroupSeparator()) : integer;
    if (decimals > 0) {
        text += culture.DecimalSeparator();
        for (int i = 0; i < decimals; ++i) {
            text += number.DigitAt(number.scale + i);
        }
    }
    return text;
}

std::string FormatGeneral(DecimalNumber number, int precision, Source source,
                          const CultureInfo& culture, char exponentLetter) {
    int maxDigits = GeneralDigits(source);
    if (precision > 0) {
        RoundNumber(number, precision);
        maxDigits = precision;
    }
    if (number.IsZero()) {
        return "0";
    }
    std::string text = SignOf(number, culture);
    const bool scientific = number.scale > maxDigits || number.scale < -3;
    if (scientific) {
        text += number.digits[0];
        if (number.Size() > 1) {
            text += culture.DecimalSeparator() + number.digits.substr(1);
        }
        return text + ExponentText(number.scale - 1, exponentLetter, 2);
    }
    if (number.scale <= 0) {
        return text + "0" + culture.DecimalSeparator() + std::string(-number.scale, '0') +
               number.digits;
    }
    for (int i = 0; i < number.scale; ++i) {
        text += number.DigitAt(i);
    }
    if (number.Size() > number.scale) {
        text += culture.DecimalSeparator() + number.digits.substr(number.scale);
    }
    return text;
}

std::string FormatScientific(DecimalNumber number, int decimals, const CultureInfo& culture,
                             char exponentLetter) {
    RoundNumber(number, decimals + 1);
    std::string text = SignOf(number, culture);
    text += number.DigitAt(0);
    if (decimals > 0) {
        text += culture.DecimalSeparator();
        for (int i = 1; i <= decimals; ++i) {
            text += number.DigitAt(i);
        }
    }
    return text + ExponentText(number.IsZero() ? 0 : number.scale - 1, exponentLetter, 3);
}

std::string FormatDecimalDigits(const DecimalNumber& number, int precision,
                                const CultureInfo& culture) {
    std::string digits = "0";
    if (!number.IsZero()) {
        digits = number.digits + std::string(number.scale - number.Size(), '0');
    }
    if (static_cast<int>(digits.size()) < precision) {
        digits.insert(0, precision - digits.size(), '0');
    }
    return SignOf(number, culture) + digits;
}

struct StandardFormat {
    char letter;
    int precision;  // -1 when not given
};

// A letter with up to two digits is a standard format; anything else is a custom one.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', -1};
    }
    if (!std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3) {
        return std::nullopt;
    }
    int precision = -1;
    if (format.size() > 1) {
        const auto digits = format.substr(1);
        const auto parsed =
            std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
            return std::nullopt;
        }
    }
    return StandardFormat{format[0], precision};
}

// ---------------------------------------------------------------------------------------------
// Custom formats, laid out the way .NET does it: one pass to measure the placeholders, one to
// write the digits into them.

std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

struct CustomLayout {
    int digitCount = 0;  // '0' and '#' placeholders
    int decimalPos = -1;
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
                layout.firstZero = std::min(layout.firstZero, layout.digitCount);
                layout.lastZero = ++layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) {
                    layout.decimalPos = layout.digitCount;
                }
                break;
            case ',':
                if (layout.digitCount > 0 && layout.decimalPos < 0) {
                    if (commaPos >= 0) {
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

class CustomWriter {
public:
    CustomWriter(const DecimalNumber& number, const CustomLayout& layout,
                 const CultureInfo& culture)
        : number_(number), layout_(layout), culture_(culture) {
        minInteger_ =
            layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
        minDecimals_ =
            layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
        digitPos_ = std::max(number.scale, layout.decimalPos);
        adjust_ = number.scale - layout.decimalPos;
    }

    std::string Write(std::string_view section, bool withSign) {
        if (withSign) {
            text_ += SignOf(number_, culture_);
        }
        for (size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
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
                case ',':
                    break;
                case '\\':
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
            text_ += next_ < number_.Size() ? number_.digits[next_++] : '0';
            GroupAfterDigit();
            --digitPos_;
            --adjust_;
        }
    }

    void WritePlaceholder() {
        char digit = 0;
        if (adjust_ < 0) {
            ++adjust_;
            digit = digitPos_ <= minInteger_ ? '0' : 0;
        } else if (next_ < number_.Size()) {
            digit = number_.digits[next_++];
        } else {
            digit = digitPos_ > minDecimals_ ? '0' : 0;
        }
        if (digit != 0) {
            text_ += digit;
            GroupAfterDigit();
        }
        --digitPos_;
    }

    void WritePoint() {
        if (digitPos_ != 0 || pointWritten_) {
            return;
        }
        if (minDecimals_ < 0 ||
            (layout_.decimalPos < layout_.digitCount && next_ < number_.Size())) {
            text_ += culture_.DecimalSeparator();
            pointWritten_ = true;
        }
    }

    void GroupAfterDigit() {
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

std::string FormatCustom(DecimalNumber number, std::string_view format, Source source,
                         const CultureInfo& culture) {
    if (source != Source::Integer) {
        RoundNumber(number, GeneralDigits(source));
    }
    const std::vector<std::string_view> sections = SplitSections(format);
    // The zero section serves values that round to zero; with two sections that is the first.
    const size_t zeroSection = sections.size() >= 3 ? 2 : 0;
    size_t section = number.IsZero()                           ? zeroSection
                     : number.negative && sections.size() >= 2 ? 1
                                                               : 0;
    for (;;) {
        const CustomLayout layout = MeasureSection(sections[section]);
        DecimalNumber shown = number;
        if (!shown.IsZero()) {
            shown.scale += layout.scaleAdjust;
            RoundNumber(shown, shown.scale + layout.digitCount - layout.decimalPos);
            if (shown.IsZero() && section != zeroSection) {
                section = zeroSection;
                continue;
            }
        }
        return CustomWriter(shown, layout, culture).Write(sections[section], section == 0);
    }
}

std::string FormatDecimal(const DecimalNumber& number, std::string_view format, Source source,
                          const CultureInfo& culture) {
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(number, format, source, culture);
    }
    const int precision = standard->precision;
    const char upper =
        static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
    const char exponentLetter =
        std::isupper(static_cast<unsigned char>(standard->letter)) ? 'E' : 'e';
    switch (upper) {
        case 'F':
            return FormatFixed(number, precision < 0 ? 2 : precision, culture, false);
        case 'N':
            return FormatFixed(number, precision < 0 ? 2 : precision, culture, true);
        case 'G':
            return FormatGeneral(number, precision, source, culture, exponentLetter);
        case 'R':
            return FormatGeneral(number, -1, source, culture, 'E');
        case 'E':
            return FormatScientific(number, precision < 0 ? 6 : precision, culture, exponentLetter);
        case 'D':
            if (source == Source::Integer) {
                return FormatDecimalDigits(number, precision, culture);
            }
            break;
        default:
            break;
    }
    Log::Error("Unsupported number format \"{}\"", format);
    return FormatGeneral(number, -1, source, culture, 'E');
}

template <class F>
std::string FormatFloating(F value, std::string_view format, Source source,
                           const CultureInfo& culture) {
    if (std::isnan(value)) {
        return culture.NaNSymbol();
    }
    if (std::isinf(value)) {
        return value > 0 ? culture.PositiveInfinity() : culture.NegativeInfinity();
    }
    return FormatDecimal(FromFloating(value), format, source, culture);
}

// Code points, so that a padded "∞" lines up with a padded digit.
size_t TextWidth(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

struct CompositeItem {
    size_t index = 0;
    int width = 0;
    std::string_view format;
};

std::optional<CompositeItem> ParseItem(std::string_view inside) {
    CompositeItem item;
    const size_t colon = inside.find(':');
    const std::string_view head = inside.substr(0, colon);
    if (colon != std::string_view::npos) {
        item.format = inside.substr(colon + 1);
    }
    const size_t comma = head.find(',');
    auto parseInt = [](std::string_view text, auto& out) {
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        while (!text.empty() && text.back() == ' ') {
            text.remove_suffix(1);
        }
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
    };
    if (!parseInt(head.substr(0, comma), item.index)) {
        return std::nullopt;
    }
    if (comma != std::string_view::npos && !parseInt(head.substr(comma + 1), item.width)) {
        return std::nullopt;
    }
    return item;
}

std::string Aligned(std::string text, int width) {
    const size_t wanted = static_cast<size_t>(std::abs(width));
    const size_t have = TextWidth(text);
    if (have >= wanted) {
        return text;
    }
    const std::string padding(wanted - have, ' ');
    return width > 0 ? padding + text : text + padding;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string NumberFormat::Format(double value, std::string_view format,
                                 const CultureInfo& culture) {
    return FormatFloating(value, format, Source::Double, culture);
}

std::string NumberFormat::Format(float value, std::string_view format, const CultureInfo& culture) {
    return FormatFloating(value, format, Source::Float, culture);
}

std::string NumberFormat::FormatInteger(bool negative, uint64_t magnitude, std::string_view format,
                                        const CultureInfo& culture) {
    return FormatDecimal(FromInteger(negative, magnitude), format, Source::Integer, culture);
}

std::string NumberFormat::Arg::Format(std::string_view format, const CultureInfo& culture) const {
    if (const auto* integer = std::get_if<Integer>(&value_)) {
        if (integer->isBool) {
            return integer->parts.magnitude != 0 ? "True" : "False";
        }
        return FormatInteger(integer->parts.negative, integer->parts.magnitude, format, culture);
    }
    if (const auto* f = std::get_if<float>(&value_)) {
        return NumberFormat::Format(*f, format, culture);
    }
    if (const auto* d = std::get_if<double>(&value_)) {
        return NumberFormat::Format(*d, format, culture);
    }
    return std::get<std::string>(value_);
}

std::string NumberFormat::Composite(const CultureInfo& culture, std::string_view format,
                                    std::span<const Arg> args) {
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const bool doubled = i + 1 < format.size() && format[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            text += c;
            ++i;
            continue;
        }
        if (c != '{') {
            if (c == '}') {
                Log::Error("Unmatched '}}' in the text format \"{}\"", format);
            }
            text += c;
            continue;
        }
        const size_t close = format.find('}', i + 1);
        const std::optional<CompositeItem> item =
            close == std::string_view::npos ? std::nullopt
                                            : ParseItem(format.substr(i + 1, close - i - 1));
        if (!item || item->index >= args.size()) {
            Log::Error("Bad item in the text format \"{}\" ({} arguments)", format, args.size());
            text += c;
            continue;
        }
        text += Aligned(args[item->index].Format(item->format, culture), item->width);
        i = close;
    }
    return text;
}

}  // namespace orbrace
