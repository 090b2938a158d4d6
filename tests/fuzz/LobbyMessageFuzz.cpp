// The lobby's message decoder on any datagram: it never reads past the input, and whatever it
// accepts writes back to the very same bytes (so no field it accepts lies outside the range
// the encoder writes).
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "online/MessageCodec.h"

using namespace orbrace;
using orbrace::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that a read past it is the sanitizer's report.
    const std::vector<uint8_t> datagram(data, data + size);
    const auto decoded = MessageCodec::Decode(datagram);
    if (decoded) {
        Check(MessageCodec::Encode(decoded.Value()) == datagram,
              "an accepted message does not write back to its bytes");
    }
    return 0;
}
