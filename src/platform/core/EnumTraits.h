#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orbrace {

// Names of an enumeration's members for scene files and logs. Specialise with
// ORBRACE_ENUM_NAMES next to the enumeration.
template <class E>
struct EnumTraits {
    static constexpr bool defined = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumTraits<E>::defined;

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [n, v] : EnumTraits<E>::entries) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [n, v] : EnumTraits<E>::entries) {
        if (v == value) {
            return n;
        }
    }
    return {};
}

}  // namespace orbrace

// Use at namespace orbrace scope: ORBRACE_ENUM_NAMES(Element, {"None", Element::None}, ...)
#define ORBRACE_ENUM_NAMES(E, ...)                                                     \
    template <>                                                                        \
    struct EnumTraits<E> {                                                             \
        static constexpr bool defined = true;                                          \
        static constexpr std::pair<std::string_view, E> entries[] = {__VA_ARGS__};     \
    }
