#pragma once

#include <optional>
#include <span>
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
    requires requires(E e) { OrbraceEnumEntries(e); }
struct EnumTraits<E> {
    static constexpr bool defined = true;
    // Members in declaration order.
    static constexpr std::span<const std::pair<std::string_view, E>> entries =
        OrbraceEnumEntries(E{});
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

#define ORBRACE_ENUM_CONCAT_(a, b) a##b
#define ORBRACE_ENUM_CONCAT(a, b) ORBRACE_ENUM_CONCAT_(a, b)
// The table gets a name of its own per use, so nested enumerations (Button::SelectionState)
// work too.
#define ORBRACE_ENUM_NAMES(E, ...) ORBRACE_ENUM_NAMES_AS(ORBRACE_ENUM_CONCAT(orbraceEnumEntries_, __COUNTER__), E, __VA_ARGS__)
#define ORBRACE_ENUM_NAMES_AS(TABLE, E, ...)                                          \
    inline constexpr std::pair<std::string_view, E> TABLE[] = {__VA_ARGS__};          \
    constexpr std::span<const std::pair<std::string_view, E>> OrbraceEnumEntries(E) { \
        return TABLE;                                                                 \
    }                                                                                 \
    static_assert(true)
