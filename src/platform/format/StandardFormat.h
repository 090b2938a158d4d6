#pragma once

// Standard format strings: a letter with up to two digits ("F2", "N0", "G", "E3", "D4", "R").

#include <optional>
#include <string>
#include <string_view>

#include "platform/format/CultureInfo.h"
#include "platform/format/DecimalNumber.h"

namespace orbrace::format_detail {

struct StandardFormat {
    char letter;
    int precision;  // -1 when not given

    // A letter with up to two digits is a standard format; anything else is a custom one.
    static std::optional<StandardFormat> Parse(std::string_view format);

    // An unknown letter is logged as an error, naming `format`, and the value written with "G".
    std::string Write(const DecimalNumber& number, Source source, const CultureInfo& culture,
                      std::string_view format) const;
};

}  // namespace orbrace::format_detail
