// Number formatting's entry: floats, doubles and integers to text by a standard or custom
// format, and composite formats with their "{index,width:format}" items.

#include "platform/format/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/format/CustomFormat.h"
#include "platform/format/DecimalNumber.h"
#include "platform/format/StandardFormat.h"
#include "platform/log/Log.h"

namespace orbrace {

using namespace format_detail;

namespace {

// The standard reading is tried first, so a lone letter is not taken for a custom format even when
// no standard format has it. Texts such as "0.00" or "#,##0" fail to parse and go on to
// CustomFormat.
std::string FormatDecimal(const DecimalNumber& number, std::string_view format, Source source,
                          const CultureInfo& culture) {
    if (const std::optional<StandardFormat> standard = StandardFormat::Parse(format)) {
        return standard->Write(number, source, culture, format);
    }
    return CustomFormat::Write(number, format, source, culture);
}

template <class F>
std::string FormatFloating(F value, std::string_view format, Source source,
                           const CultureInfo& culture) {
    // NaN and infinities leave here whatever the format says, as they have no decimal digits for
    // FromFloating to take.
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
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "∞" takes three bytes and
    // counts as one.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The format is a view into the composite string. Left empty it means "G", and width 0 means no
// padding.
struct CompositeItem {
    size_t index = 0;
    int width = 0;
    std::string_view format;
};

// Splits "0,-8:F2" into index 0, width -8 and format "F2". The colon is looked for first, so that
// the commas of "0:#,##0" stay in the format and are not read as a width.
std::optional<CompositeItem> ParseItem(std::string_view inside) {
    CompositeItem item;
    const size_t colon = inside.find(':');
    const std::string_view head = inside.substr(0, colon);
    if (colon != std::string_view::npos) {
        item.format = inside.substr(colon + 1);
    }
    const size_t comma = head.find(',');
    // Spaces are stripped because std::from_chars does not skip them. The whole text must be used
    // up, so "1x" fails. `out` is generic as the index is unsigned, which rejects "-1", while the
    // width may be negative.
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

// A positive width pads on the left and a negative one on the right: "5.0" at width 6 gets three
// spaces in front. Longer text is returned whole, not cut.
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

// Bools share the Integer alternative and are told apart by isBool, so they have to be caught
// before the number path. Bools and strings ignore the format.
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

// Scans from left to right and copies plain text. Errors are logged and the scan goes on, so a
// broken format still yields text.
std::string NumberFormat::Composite(const CultureInfo& culture, std::string_view format,
                                    std::span<const Arg> args) {
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before items, so "{{0}}" reads "{0}" and takes no argument.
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
        // The first '}' ends the item, so an item's format cannot contain one.
        const size_t close = format.find('}', i + 1);
        const std::optional<CompositeItem> item =
            close == std::string_view::npos ? std::nullopt
                                            : ParseItem(format.substr(i + 1, close - i - 1));
        // Copies just the '{'. The loop then takes the rest of the item as ordinary text.
        if (!item || item->index >= args.size()) {
            Log::Error("Bad item in the text format \"{}\" ({} arguments)", format, args.size());
            text += c;
            continue;
        }
        text += Aligned(args[item->index].Format(item->format, culture), item->width);
        // Stops on the '}', which the loop's own step then passes.
        i = close;
    }
    return text;
}

}  // namespace orbrace
