// Decimal digits of floats, doubles and integers, their rounding, and the sign, group and
// exponent texts.

#include "platform/format/DecimalNumber.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace orbrace::format_detail {

namespace {

// Takes finite values only, because the parsing relies on an 'e' in the text; FormatFloating
// handles NaN and infinity beforehand. 1234.5 is printed as "1.2345e+03" and becomes the digits
// "12345" with scale 4.
template <class F>
DecimalNumber DigitsOf(F value) {
    std::array<char, 64> text{};
    // Without a precision, to_chars gives the shortest text that reads back. std::fabs keeps the
    // type F, so a float is not widened and 0.1f stays "1".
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
    // std::from_chars does not accept a leading '+'.
    const char* begin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);
    // One more than the printed exponent, since the point moves from after the first digit to
    // before it.
    number.scale = exponent + 1;
    TrimZeros(number);
    return number;
}

}  // namespace

// Dropping trailing zeros leaves the scale alone, because the digits count from the point
// rightwards. Zero gets scale 0, so it has a single form.
void TrimZeros(DecimalNumber& number) {
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    if (number.digits.empty()) {
        number.scale = 0;
    }
}

void RoundNumber(DecimalNumber& number, int keep) {
    if (keep >= number.Size()) {
        return;
    }
    // The first digit dropped would be a zero ahead of the stored ones, so nothing can round up.
    // With keep 0 it still can: 0.006 at two decimals becomes 0.01.
    if (keep < 0) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    const bool up = number.digits[keep] >= '5';
    number.digits.resize(keep);
    if (up) {
        int i = keep;
        // Nines that carry over turn into trailing zeros and are cut off: "1296" kept to 3 digits
        // becomes "13".
        while (i > 0 && number.digits[i - 1] == '9') {
            --i;
        }
        // All the kept digits were nines, or none were kept, so the number grows by one place:
        // 9.99 to two digits is "1" with scale 2.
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

DecimalNumber FromFloating(float value) {
    return DigitsOf(value);
}

DecimalNumber FromFloating(double value) {
    return DigitsOf(value);
}

DecimalNumber FromInteger(bool negative, uint64_t magnitude) {
    DecimalNumber number;
    number.negative = negative;
    if (magnitude != 0) {
        number.digits = std::to_string(magnitude);
        // Set before the trim, while the size still counts the trailing zeros: 1200 becomes "12"
        // with scale 4.
        number.scale = number.Size();
    }
    TrimZeros(number);
    return number;
}

int GeneralDigits(Source source) {
    switch (source) {
        case Source::Float:
            return 7;
        case Source::Double:
            return 15;
        default:
            // No limit: RoundNumber then returns early, and "G" without a precision does not turn
            // scientific.
            return INT_MAX;
    }
}

// Call it after rounding, or a value such as -0.001 keeps its minus in front of "0.00".
std::string SignOf(const DecimalNumber& number, const CultureInfo& culture) {
    return number.negative && !number.IsZero() ? culture.NegativeSign() : std::string();
}

std::string Group(const std::string& integerDigits, const std::string& separator) {
    std::string grouped;
    const int count = static_cast<int>(integerDigits.size());
    for (int i = 0; i < count; ++i) {
        grouped += integerDigits[i];
        // Counting the digits still to come sets the groups from the right: "1234567" gets
        // separators with 6 and 3 digits left.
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

// The minimum pads but does not cut: -5 with three digits gives "-005", and 120 with two gives
// "+120".
std::string ExponentText(int exponent, char letter, int minimumDigits) {
    return std::string(1, letter) + (exponent < 0 ? '-' : '+') +
           PaddedDigits(std::abs(exponent), minimumDigits);
}

}  // namespace orbrace::format_detail
