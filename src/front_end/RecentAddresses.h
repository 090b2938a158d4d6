#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbrace {

// The hosts the player joined last, newest first and each once, kept in the preference store
// as numbers: "Online.Recent{i}.Address" (the IPv4 address's 32 bits) and
// "Online.Recent{i}.Port". A stored entry that does not make an address is skipped with a
// warning naming its key.
class RecentAddresses {
public:
    static constexpr int COUNT = 10;

    struct Address {
        uint32_t ip = 0;  // host order: 127.0.0.1 is 0x7F000001
        uint16_t port = 0;
        bool operator==(const Address&) const = default;
        // "A.B.C.D:PORT".
        std::string Text() const;
        std::string Host() const;
    };

    static std::vector<Address> Load();
    // Puts `address` first, drops an older copy of it and what falls beyond COUNT.
    static void Remember(const Address& address);

    // "A.B.C.D" with four numbers of 0 to 255 and no leading zeros (they read as octal elsewhere).
    static std::optional<uint32_t> ParseIPv4(std::string_view text);
    static std::string FormatIPv4(uint32_t ip);

    static std::string AddressKey(int index);
    static std::string PortKey(int index);
};

}  // namespace orbrace
