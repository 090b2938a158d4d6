#pragma once

// A number as its decimal digits, the shared ground of the standard and custom formats: made
// from floats, doubles and integers, rounded, and the small text pieces both formats write.

#include <cstdint>
#include <string>

#include "platform/format/CultureInfo.h"

namespace orbrace::format_detail {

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

// Where the value came from: the digits a custom format keeps and when "G" turns scientific.
enum class Source { Float, Double, Integer };

void TrimZeros(DecimalNumber& number);
// Keeps the first `keep` digits, rounding half away from zero.
void RoundNumber(DecimalNumber& number, int keep);
// The shortest text that reads back as the same value, in the value's own precision.
DecimalNumber FromFloating(float value);
DecimalNumber FromFloating(double value);
DecimalNumber FromInteger(bool negative, uint64_t magnitude);

// The significant digits a custom format keeps and after which "G" turns scientific.
int GeneralDigits(Source source);
// The culture's minus sign for a negative value that does not round to zero, else nothing.
std::string SignOf(const DecimalNumber& number, const CultureInfo& culture);
// Integer digits with `separator` between groups of three.
std::string Group(const std::string& integerDigits, const std::string& separator);
std::string PaddedDigits(int value, int minimum);
std::string ExponentText(int exponent, char letter, int minimumDigits);

}  // namespace orbrace::format_detail
