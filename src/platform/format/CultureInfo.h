#pragma once

#include <string>
#include <string_view>

namespace orbrace {

// The number symbols of a named culture ("en-US", "de-DE", ...; "" is the invariant culture).
// An unknown name falls back to en-US with a warning. Names are matched ignoring case, '_' standing
// for '-'.
class CultureInfo {
public:
    explicit CultureInfo(std::string_view name = "en-US");

    // The culture-neutral symbols: '.' decimal point, ',' groups.
    static CultureInfo Invariant();
    // The device's culture, from LC_ALL, LC_NUMERIC or LANG (invariant for "C" and "POSIX").
    static const CultureInfo& Current();

    const std::string& Name() const { return name_; }
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    const std::string& GroupSeparator() const { return groupSeparator_; }
    const std::string& NegativeSign() const { return negativeSign_; }
    const std::string& NaNSymbol() const { return nanSymbol_; }
    const std::string& PositiveInfinity() const { return positiveInfinity_; }
    const std::string& NegativeInfinity() const { return negativeInfinity_; }

    // The table row a culture is made from (defined with the table).
    struct Symbols;

private:
    explicit CultureInfo(const Symbols& symbols);

    std::string name_;
    std::string decimalSeparator_;
    std::string groupSeparator_;
    std::string negativeSign_;
    std::string nanSymbol_;
    std::string positiveInfinity_;
    std::string negativeInfinity_;
};

}  // namespace orbrace
