// Writing the standard formats: fixed, grouped, general, scientific and integer digits.

#include "platform/format/StandardFormat.h"

#include <cctype>
#include <charconv>

#include "platform/log/Log.h"

namespace orbrace::format_detail {

namespace {

// Rounds its own copy first, since everything after depends on the new scale: 9.99 with one
// decimal becomes "1" with scale 2 and reads "10.0".
std::string FormatFixed(DecimalNumber number, int decimals, const CultureInfo& culture,
                        bool grouped) {
    // The digits to keep are the integer ones plus the decimals. 2.675 has scale 1, so F2 keeps 3
    // digits and gives "268".
    RoundNumber(number, number.scale + decimals);
    // Values below 1 have no integer digits but still show one zero.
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
            // Indices outside the stored digits read as '0'. 0.05 has scale -1, so the indices -1
            // and 0 give "05".
            text += number.DigitAt(number.scale + i);
        }
    }
    return text;
}

// A precision of 0 or less means no rounding, with the scientific limit taken from the source.
std::string FormatGeneral(DecimalNumber number, int precision, Source source,
                          const CultureInfo& culture, char exponentLetter) {
    int maxDigits = GeneralDigits(source);
    if (precision > 0) {
        RoundNumber(number, precision);
        maxDigits = precision;
    }
    // Returns before the sign and before digits[0], which an empty number does not have.
    if (number.IsZero()) {
        return "0";
    }
    std::string text = SignOf(number, culture);
    // The scale is one above the exponent. 0.0001 has scale -3 and stays plain, while 0.00001 has
    // -4 and reads "1E-05".
    const bool scientific = number.scale > maxDigits || number.scale < -3;
    if (scientific) {
        text += number.digits[0];
        if (number.Size() > 1) {
            text += culture.DecimalSeparator() + number.digits.substr(1);
        }
        return text + ExponentText(number.scale - 1, exponentLetter, 2);
    }
    // Writes the zeros between the point and the first digit: 0.05 has scale -1 and gets one.
    if (number.scale <= 0) {
        return text + "0" + culture.DecimalSeparator() + std::string(-number.scale, '0') +
               number.digits;
    }
    for (int i = 0; i < number.scale; ++i) {
        text += number.DigitAt(i);
    }
    // Decimals appear only when stored digits reach past the point, so 1200 ends without one.
    if (number.Size() > number.scale) {
        text += culture.DecimalSeparator() + number.digits.substr(number.scale);
    }
    return text;
}

std::string FormatScientific(DecimalNumber number, int decimals, const CultureInfo& culture,
                             char exponentLetter) {
    // One digit stands before the point, hence one more than the decimals.
    RoundNumber(number, decimals + 1);
    std::string text = SignOf(number, culture);
    text += number.DigitAt(0);
    if (decimals > 0) {
        text += culture.DecimalSeparator();
        for (int i = 1; i <= decimals; ++i) {
            text += number.DigitAt(i);
        }
    }
    // Zero has scale 0, which would otherwise give the exponent -1.
    return text + ExponentText(number.IsZero() ? 0 : number.scale - 1, exponentLetter, 3);
}

// For whole numbers only: their scale is at least their size, so the count of zeros to restore is
// not negative. Write keeps to this by checking the source.
std::string FormatDecimalDigits(const DecimalNumber& number, int precision,
                                const CultureInfo& culture) {
    std::string digits = "0";
    if (!number.IsZero()) {
        digits = number.digits + std::string(number.scale - number.Size(), '0');
    }
    // The minus is not counted, so -42 as "D5" reads "-00042". Without a precision the -1 adds
    // nothing.
    if (static_cast<int>(digits.size()) < precision) {
        digits.insert(0, precision - digits.size(), '0');
    }
    return SignOf(number, culture) + digits;
}

}  // namespace

// Accepts one letter with up to two characters of precision, so "F2" parses while "0.00" does not.
// Letters are not checked against the known formats here; Write does that.
std::optional<StandardFormat> StandardFormat::Parse(std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', -1};
    }
    if (!std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3) {
        return std::nullopt;
    }
    // -1 marks a missing precision, which keeps "F" (two decimals) apart from "F0".
    int precision = -1;
    if (format.size() > 1) {
        const auto digits = format.substr(1);
        const auto parsed =
            std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        // The rest must be a number to its end; otherwise the text is left to the custom formats.
        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
            return std::nullopt;
        }
    }
    return StandardFormat{format[0], precision};
}

// The letter's case does not change the format, only whether the exponent is written with 'E' or
// 'e'.
std::string StandardFormat::Write(const DecimalNumber& number, Source source,
                                  const CultureInfo& culture, std::string_view format) const {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const char exponentLetter = std::isupper(static_cast<unsigned char>(letter)) ? 'E' : 'e';
    switch (upper) {
        case 'F':
            return FormatFixed(number, precision < 0 ? 2 : precision, culture, false);
        case 'N':
            return FormatFixed(number, precision < 0 ? 2 : precision, culture, true);
        case 'G':
            return FormatGeneral(number, precision, source, culture, exponentLetter);
        case 'R':
            // Any precision after "R" is ignored, and the exponent letter is 'E' even for "r".
            return FormatGeneral(number, -1, source, culture, 'E');
        case 'E':
            return FormatScientific(number, precision < 0 ? 6 : precision, culture, exponentLetter);
        case 'D':
            // Floats and doubles leave the switch here and end in the logged fallback below, as
            // unknown letters do.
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

}  // namespace orbrace::format_detail
