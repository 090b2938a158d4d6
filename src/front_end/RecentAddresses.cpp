/*
 * Stores the recently joined hosts as pairs of integers in numbered preference slots and converts
 * IPv4 addresses to and from text. Load reads the slots in order into a list without gaps or
 * repeats. Remember edits that list and writes all slots back, so skipped entries disappear from
 * the store at the next join that is remembered.
 */
#include "front_end/RecentAddresses.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {

namespace {

std::optional<RecentAddresses::Address> ReadEntry(int index) {
    using State = PreferenceStore::StoredInt::State;
    const PreferenceStore::StoredInt ip = PlayerPrefs::ReadInt(RecentAddresses::AddressKey(index));
    const PreferenceStore::StoredInt port = PlayerPrefs::ReadInt(RecentAddresses::PortKey(index));
    // Both keys missing is simply an unused slot and gives no warning; only one missing counts as
    // a damaged entry.
    if (ip.state == State::Missing && port.state == State::Missing) {
        return std::nullopt;
    }
    if (ip.state != State::Int || port.state != State::Int || ip.value == 0 || port.value < 1 ||
        port.value > 65535) {
        PlayerPrefs::WarnOnce(
            RecentAddresses::AddressKey(index),
            fmt::format("The recent address {} (with {}) in the preference store is not an "
                        "address and port; it is skipped",
                        RecentAddresses::AddressKey(index), RecentAddresses::PortKey(index)));
        return std::nullopt;
    }
    return RecentAddresses::Address{static_cast<uint32_t>(ip.value),
                                    static_cast<uint16_t>(port.value)};
}

}  // namespace

std::string RecentAddresses::AddressKey(int index) {
    return fmt::format("Online.Recent{}.Address", index);
}

std::string RecentAddresses::PortKey(int index) {
    return fmt::format("Online.Recent{}.Port", index);
}

std::string RecentAddresses::Address::Host() const {
    return FormatIPv4(ip);
}

std::string RecentAddresses::Address::Text() const {
    return fmt::format("{}:{}", Host(), port);
}

std::vector<RecentAddresses::Address> RecentAddresses::Load() {
    std::vector<Address> addresses;
    for (int i = 0; i < COUNT; ++i) {
        const std::optional<Address> entry = ReadEntry(i);
        // Of two equal entries the one in the lower slot, the newer, is kept.
        if (entry && std::find(addresses.begin(), addresses.end(), *entry) == addresses.end()) {
            addresses.push_back(*entry);
        }
    }
    return addresses;
}

void RecentAddresses::Remember(const Address& address) {
    std::vector<Address> addresses = Load();
    addresses.erase(std::remove(addresses.begin(), addresses.end(), address), addresses.end());
    addresses.insert(addresses.begin(), address);
    // The minimum only ever shortens the list: 11 entries become 10, while 3 stay 3 instead of
    // being padded with empty addresses.
    addresses.resize(std::min<size_t>(addresses.size(), COUNT));
    PlayerPrefs::Transaction transaction;
    for (int i = 0; i < COUNT; ++i) {
        if (i < static_cast<int>(addresses.size())) {
            const Address& entry = addresses[static_cast<size_t>(i)];
            PlayerPrefs::SetInt(AddressKey(i), static_cast<int>(entry.ip));
            PlayerPrefs::SetInt(PortKey(i), entry.port);
        } else {
            // Slots past the end are deleted, or entries from a longer or gapped list would come
            // back on the next Load.
            PlayerPrefs::DeleteKey(AddressKey(i));
            PlayerPrefs::DeleteKey(PortKey(i));
        }
    }
    transaction.Commit();
}

std::optional<uint32_t> RecentAddresses::ParseIPv4(std::string_view text) {
    uint32_t ip = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        // find gives npos for the last part, which the minimum turns into the rest of the text.
        const size_t digits = std::min(text.find('.'), text.size());
        if (digits == 0 || digits > 3 || (digits > 1 && text.front() == '0')) {
            return std::nullopt;
        }
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
        // Parsing must use up the whole part, so "1a" is refused although from_chars reads its 1.
        if (error != std::errc() || end != text.data() + digits || value > 255) {
            return std::nullopt;
        }
        ip = (ip << 8) | value;
        text.remove_prefix(digits);
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return ip;
}

std::string RecentAddresses::FormatIPv4(uint32_t ip) {
    return fmt::format("{}.{}.{}.{}", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
}

}  // namespace orbrace
