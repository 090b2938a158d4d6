#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orbrace {

// Names of an enumeration's members for scene files and logs. Declare them with
// ORBRACE_ENUM_NAMES next to the enumeration, in the enumeration's own namespace:
//   ORBRACE_ENUM_NAMES(Element, {"None", Element::None}, {"Fire", Element::Fire});
template <class E>
struct EnumTraits {
    static constexpr bool defined = false;
};

template <class E>
requires requires(E e) {
    OrbraceEnumEntries(e);
}
struct EnumTraits<E> {
    static constexpr bool defined = true;
    // Members in declaration order.
    static constexpr auto entries = OrbraceEnumEntries(E{});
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

// The table is returned by value from a function overloaded on the enumeration, so every
// enumeration (nested ones too, such as Button::SelectionState) has its own.
#define ORBRACE_ENUM_NAMES(E, ...)                                           \
    constexpr auto OrbraceEnumEntries(E) {                                   \
        return std::to_array<std::pair<std::string_view, E>>({__VA_ARGS__}); \
    }                                                                        \
    static_assert(true)
