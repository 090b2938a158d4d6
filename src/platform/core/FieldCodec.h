#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/EnumTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReadContext.h"
#include "platform/core/Ref.h"

namespace orbrace {

// Reads one field value of a scene file into a C++ value. Specialise for new field types
// (materials, sounds, ...) next to the type; Read returns false after ctx.Fail(...).
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) {
            return ctx.Fail("expected true or false");
        }
        out = j.get<bool>();
        return true;
    }
};

namespace field_detail {
// Whether a whole number of the file fits T: the JSON library would wrap it silently.
template <class T>
bool FitsInteger(const nlohmann::json& j) {
    return j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                  : std::in_range<T>(j.get<std::int64_t>());
}
}  // namespace field_detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (!j.is_number_integer()) {
            return ctx.Fail("expected a whole number");
        }
        if (!field_detail::FitsInteger<T>(j)) {
            return ctx.Fail(fmt::format("{} is out of range ({} to {})", j.dump(),
                                        +std::numeric_limits<T>::min(),
                                        +std::numeric_limits<T>::max()));
        }
        out = j.get<T>();
        return true;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) {
            return ctx.Fail("expected a number");
        }
        // Beyond the type's range the value would read as infinity.
        const double value = j.get<double>();
        if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) {
            return ctx.Fail(fmt::format("{} is out of range (at most {} either way)", j.dump(),
                                        std::numeric_limits<T>::max()));
        }
        out = static_cast<T>(value);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) {
            return ctx.Fail("expected a string");
        }
        out = j.get<std::string>();
        return true;
    }
};

// Enumerations by member name, or by number (the stored numbers of the game's enumerations
// are binding).
template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            using Underlying = std::underlying_type_t<E>;
            const auto value = field_detail::FitsInteger<Underlying>(j)
                                   ? static_cast<E>(j.get<Underlying>())
                                   : std::optional<E>();
            if (!value || EnumName(*value).empty()) {
                return ctx.Fail(fmt::format("{} is not a member number", j.dump()));
            }
            out = *value;
            return true;
        }
        if (j.is_string()) {
            if (auto value = EnumFromName<E>(j.get<std::string>())) {
                out = *value;
                return true;
            }
            std::string names;
            for (const auto& [n, v] : EnumTraits<E>::entries) {
                names += names.empty() ? "" : ", ";
                names += n;
            }
            return ctx.Fail(
                fmt::format("unknown name \"{}\" (one of: {})", j.get<std::string>(), names));
        }
        return ctx.Fail("expected a member name or number");
    }
};

namespace field_detail {
template <size_t N>
bool ReadFloats(const nlohmann::json& j, float* out, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) {
        return ctx.Fail(fmt::format("expected {} as an array of {} numbers", what, N));
    }
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            return ctx.Fail(fmt::format("expected {} as an array of {} numbers", what, N));
        }
        ReadContext::Scope scope(ctx, i);
        if (!FieldCodec<float>::Read(j[i], out[i], ctx)) {
            return false;
        }
    }
    return true;
}
bool ReadHexColor(const std::string& text, glm::vec4& out);
}  // namespace field_detail

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const nlohmann::json& j, glm::vec2& out, ReadContext& ctx) {
        return field_detail::ReadFloats<2>(j, &out.x, ctx, "a 2D vector");
    }
};

template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const nlohmann::json& j, glm::vec3& out, ReadContext& ctx) {
        return field_detail::ReadFloats<3>(j, &out.x, ctx, "a 3D vector");
    }
};

// Also colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const nlohmann::json& j, glm::vec4& out, ReadContext& ctx) {
        if (j.is_string()) {
            if (field_detail::ReadHexColor(j.get<std::string>(), out)) {
                return true;
            }
            return ctx.Fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        if (j.is_array() && j.size() == 3) {
            out.a = 1.0f;
            return field_detail::ReadFloats<3>(j, &out.x, ctx, "a colour");
        }
        return field_detail::ReadFloats<4>(j, &out.x, ctx, "a 4D vector or colour");
    }
};

// Rotations as Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const nlohmann::json& j, glm::quat& out, ReadContext& ctx) {
        glm::vec3 euler{};
        if (!field_detail::ReadFloats<3>(j, &euler.x, ctx, "Euler angles in degrees")) {
            return false;
        }
        out = Transform::EulerToQuat(euler);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            return ctx.Fail("expected an array");
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                return false;
            }
        }
        return true;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool Read(const nlohmann::json& j, std::array<T, N>& out, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            return ctx.Fail(fmt::format("expected an array of {} values", N));
        }
        for (size_t i = 0; i < N; ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
                return false;
            }
        }
        return true;
    }
};

// Tables keyed by enumeration member names or by strings: {"Fire": ..., "Water": ...}.
template <class K, class V>
struct FieldCodec<std::map<K, V>> {
    static bool Read(const nlohmann::json& j, std::map<K, V>& out, ReadContext& ctx) {
        if (!j.is_object()) {
            return ctx.Fail("expected an object");
        }
        out.clear();
        for (const auto& [key, value] : j.items()) {
            ReadContext::Scope scope(ctx, key);
            K k{};
            if constexpr (std::is_same_v<K, std::string>) {
                k = key;
            } else {
                if (!FieldCodec<K>::Read(nlohmann::json(key), k, ctx)) {
                    return false;
                }
            }
            if (!FieldCodec<V>::Read(value, out[k], ctx)) {
                return false;
            }
        }
        return true;
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static bool Read(const nlohmann::json& j, std::optional<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        return FieldCodec<T>::Read(j, *out, ctx);
    }
};

// References to scene objects and components: the object's path ("Track/Segment3"), or
// null for none. A component reference takes the first component of that type on the object.
template <class T>
requires(std::derived_from<T, GameObject> ||
         std::derived_from<T, Component>) struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) {
            return ctx.Fail("expected the path of an object in the scene, or null");
        }
        const std::string path = j.get<std::string>();
        ctx.Defer([&out, path](ReadContext& c) {
            GameObject* object = c.ResolveObject(path);
            if (object == nullptr) {
                return c.Fail(fmt::format("no object at path \"{}\"", path));
            }
            if constexpr (std::derived_from<T, GameObject>) {
                out = Ref<T>(object);
            } else {
                T* component = object->GetComponent<T>();
                if (component == nullptr) {
                    return c.Fail(
                        fmt::format("the object at \"{}\" has no component of the "
                                    "referenced type",
                                    path));
                }
                out = Ref<T>(component);
            }
            return true;
        });
        return true;
    }
};

// A plain record held by value inside a component (not a component of its own), read from a
// JSON object of its fields by name, nested in the component's entry. The record declares its
// fields once, in its static Reflect:
//   static void Reflect(RecordBuilder<CardHandler>& t) {
//       t.Field("explosionTemplate", &CardHandler::explosionTemplate);
//   }
template <class T>
class RecordBuilder {
public:
    using Reader = std::function<bool(T& target, const nlohmann::json& value, ReadContext& ctx)>;

    template <class M>
    RecordBuilder& Field(std::string name, M T::*member) {
        fields_.emplace_back(std::move(name),
                             [member](T& target, const nlohmann::json& value, ReadContext& ctx) {
                                 return FieldCodec<M>::Read(value, target.*member, ctx);
                             });
        return *this;
    }

    const Reader* Find(std::string_view name) const {
        for (const auto& [fieldName, reader] : fields_) {
            if (fieldName == name) {
                return &reader;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Reader>> fields_;
};

template <class T>
concept ReflectableRecord = requires(RecordBuilder<T>& builder) {
    T::Reflect(builder);
};

// Fields left out keep the record's own initial values; "$..." keys are comments.
template <ReflectableRecord T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        static const RecordBuilder<T> fields = [] {
            RecordBuilder<T> builder;
            T::Reflect(builder);
            return builder;
        }();
        if (!j.is_object()) {
            return ctx.Fail("expected an object of field values");
        }
        for (const auto& [key, value] : j.items()) {
            if (!key.empty() && key.front() == '$') {
                continue;
            }
            ReadContext::Scope scope(ctx, key);
            const auto* reader = fields.Find(key);
            if (reader == nullptr) {
                return ctx.Fail(fmt::format("unknown field \"{}\"", key));
            }
            if (!(*reader)(out, value, ctx)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace orbrace
