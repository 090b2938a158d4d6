// Rich-text markup: any text parses, and the runs it gives are consistent with each other.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ui/RichText.h"

using orbrace::RichText;
using orbrace::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const auto runs = RichText::Parse(markup);
    const std::string plain = RichText::PlainText(markup);
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
        Check(!runs[i].text.empty(), "an empty run");
        Check(i == 0 || runs[i].color != runs[i - 1].color, "neighbouring runs of one colour");
        if (runs[i].color) {
            const auto& c = *runs[i].color;
            for (int k = 0; k < 4; ++k) {
                Check(c[k] >= 0.0f && c[k] <= 1.0f, "a colour channel outside 0..1");
            }
        }
        joined += runs[i].text;
    }
    Check(joined == plain, "the runs do not make up the plain text");
    Check(plain.size() <= markup.size(), "markup shown longer than it is written");
    // Text without '<' has no markup: it shows as it is.
    if (markup.find('<') == std::string_view::npos) {
        Check(plain == markup, "text without markup changed");
    }
    return 0;
}
