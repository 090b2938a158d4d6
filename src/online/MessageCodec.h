#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "online/LobbyMessages.h"
#include "platform/core/Result.h"

namespace orbrace {

// The wire form of the lobby's messages: "OR", the protocol version, the message type, the
// payload's length (16 bits, little-endian) and the payload. Decoding takes nothing on trust:
// the length must match the datagram, every field must lie in its range and the payload must
// be used up exactly; anything else is refused with the reason.
class MessageCodec {
public:
    static constexpr uint8_t PROTOCOL_VERSION = 2;
    static constexpr size_t HEADER_BYTES = 6;
    static constexpr size_t MAX_MESSAGE_BYTES = 1024;

    static std::vector<uint8_t> Encode(const lobby::Message& message);
    static Result<lobby::Message> Decode(std::span<const uint8_t> data);
    // The protocol version of a datagram that starts like one of ours, so that a peer of
    // another version can be told so instead of being treated as noise.
    static std::optional<uint8_t> ProtocolVersionOf(std::span<const uint8_t> data);
};

}  // namespace orbrace
