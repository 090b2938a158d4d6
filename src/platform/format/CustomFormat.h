#pragma once

// Custom format strings: '0' and '#' placeholders, the point, group separators and thousands
// scaling, '%', quoted literals and up to three sections "positive;negative;zero".

#include <string>
#include <string_view>

#include "platform/format/CultureInfo.h"
#include "platform/format/DecimalNumber.h"

namespace orbrace::format_detail {

class CustomFormat {
public:
    // Floats and doubles are first cut to the digits of GeneralDigits(source).
    static std::string Write(DecimalNumber number, std::string_view format, Source source,
                             const CultureInfo& culture);
};

}  // namespace orbrace::format_detail
