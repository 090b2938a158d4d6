#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/format/CultureInfo.h"

namespace orbrace {

// .NET-style number formatting.
//
// Standard formats: "F<n>" fixed (default 2 decimals), "N<n>" fixed with group separators,
// "G<n>" general (shortest text that reads back as the same value; scientific from 10^15 for
// doubles, 10^7 for floats, below 10^-4; with n, n significant digits), "E<n>" scientific
// (default 6 decimals), "D<n>" (integers only: at least n digits), "R" like "G".
// Custom formats: '0' digit or zero, '#' digit if any, '.' decimal point, ',' group
// separators (or, right before the point, divide by 1000), '%' times 100 with the sign, quoted
// literals and '\' escapes, and up to three sections "positive;negative;zero". Exponents in
// custom formats are not supported (the letters are copied).
//
// Rounding is half away from zero on the shortest decimal text of the value, so 2.675 reads
// 2.68 and 0.125 reads 0.13 (F2). Custom formats first cut a float to 7 and a double to 15
// significant digits, as .NET does. A value that rounds to zero is written without a minus
// sign. An unknown format is logged as an error and the value written with "G".
class NumberFormat {
    struct IntegerParts {
        bool negative;
        uint64_t magnitude;
    };
    template <std::integral T>
    static constexpr IntegerParts SplitInteger(T value) {
        if constexpr (std::is_signed_v<T>) {
            const auto wide = static_cast<int64_t>(value);
            // Negating in unsigned arithmetic keeps INT64_MIN exact.
            return {wide < 0, wide < 0 ? uint64_t{0} - static_cast<uint64_t>(wide)
                                       : static_cast<uint64_t>(wide)};
        } else {
            return {false, static_cast<uint64_t>(value)};
        }
    }

public:
    static std::string Format(double value, std::string_view format, const CultureInfo& culture);
    static std::string Format(float value, std::string_view format, const CultureInfo& culture);
    template <std::integral T>
    static std::string Format(T value, std::string_view format, const CultureInfo& culture) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else {
            const IntegerParts parts = SplitInteger(value);
            return FormatInteger(parts.negative, parts.magnitude, format, culture);
        }
    }

    // One argument of a composite format.
    class Arg {
    public:
        template <std::integral T>
        Arg(T value) : value_(Integer{std::is_same_v<T, bool>, SplitInteger(value)}) {}
        Arg(float value) : value_(value) {}
        Arg(double value) : value_(value) {}
        Arg(std::string_view text) : value_(std::string(text)) {}
        Arg(const char* text) : value_(std::string(text)) {}
        Arg(const std::string& text) : value_(text) {}

        std::string Format(std::string_view format, const CultureInfo& culture) const;

    private:
        struct Integer {
            bool isBool;
            IntegerParts parts;
        };
        std::variant<Integer, float, double, std::string> value_;
    };

    // "{index[,width][:format]}" items replaced by the arguments, "{{" and "}}" for braces.
    // A bad item is logged as an error and copied as it stands.
    static std::string Composite(const CultureInfo& culture, std::string_view format,
                                 std::span<const Arg> args);

private:
    static std::string FormatInteger(bool negative, uint64_t magnitude, std::string_view format,
                                     const CultureInfo& culture);
};

// FormatComposite(CultureInfo("en-US"), "{0:F2} FPS", 60.0f) reads "60.00 FPS".
template <class... Args>
std::string FormatComposite(const CultureInfo& culture, std::string_view format,
                            const Args&... args) {
    const std::vector<NumberFormat::Arg> list{NumberFormat::Arg(args)...};
    return NumberFormat::Composite(culture, format, list);
}

// In the device's culture.
template <class... Args>
std::string FormatComposite(std::string_view format, const Args&... args) {
    return FormatComposite(CultureInfo::Current(), format, args...);
}

}  // namespace orbrace
