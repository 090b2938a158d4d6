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
#include <nlohmann/json_fwd.hpp>

#include "platform/core/EnumTraits.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/WriteContext.h"

namespace orbrace {

// The codecs only name JSON values and look at them through the functions of field_detail,
// so that a component's sources need not include the whole JSON library.
namespace field_detail {
// A whole number of a scene file, kept exact whatever its sign.
struct WholeNumber {
    bool isUnsigned = false;
    std::uint64_t unsignedValue = 0;
    std::int64_t signedValue = 0;

    // Whether it fits T: the JSON library would wrap it silently.
    template <class T>
    bool FitsIn() const {
        return isUnsigned ? std::in_range<T>(unsignedValue) : std::in_range<T>(signedValue);
    }
    template <class T>
    T As() const {
        return isUnsigned ? static_cast<T>(unsignedValue) : static_cast<T>(signedValue);
    }
};

// Each nullopt when `j` is not of that kind.
std::optional<WholeNumber> AsWholeNumber(const nlohmann::json& j);
std::optional<double> AsNumber(const nlohmann::json& j);
std::optional<std::string> AsString(const nlohmann::json& j);
std::optional<size_t> ArraySize(const nlohmann::json& j);
bool IsNull(const nlohmann::json& j);
bool IsObject(const nlohmann::json& j);
const nlohmann::json& Element(const nlohmann::json& array, size_t index);
// Calls `visit` with each member of the object `j` in order; false as soon as one returns false.
bool ForEachMember(const nlohmann::json& j,
                   FunctionRef<bool(const std::string& key, const nlohmann::json& value)> visit);
// Calls `read` with `text` as a JSON string (object keys read as enumeration members).
bool WithStringValue(const std::string& text, FunctionRef<bool(const nlohmann::json&)> read);
// The value as the file writes it, for error messages.
std::string Dump(const nlohmann::json& j);
// The JSON library's own conversion, for the argument types that methods take: bool, the
// whole-number types, float, double and std::string.
template <class A>
A ValueAs(const nlohmann::json& j);

bool ReadFloats(const nlohmann::json& j, float* out, size_t count, ReadContext& ctx,
                const char* what);
// False after ctx.Fail, naming the value `j` as the file writes it, when one of the `count`
// numbers read from it lies outside [lowest, highest].
bool CheckWithin(const nlohmann::json& j, const float* values, size_t count, float lowest,
                 float highest, ReadContext& ctx);

// Builders of the written values: each sets `j` to a value of that kind.
void SetWholeNumber(nlohmann::json& j, const WholeNumber& number);
void SetNumber(nlohmann::json& j, double number);
void SetString(nlohmann::json& j, const std::string& text);
void SetNull(nlohmann::json& j);
void SetEmptyArray(nlohmann::json& j);
void SetEmptyObject(nlohmann::json& j);
// A new null element at the end of the array `j`, to write into.
nlohmann::json& Append(nlohmann::json& j);
// The member `key` of the object `j`, made null when new, to write into.
nlohmann::json& Member(nlohmann::json& j, const std::string& key);
// The string that `write` puts into a scratch value; nullopt when it fails or is no string
// (table keys: enumeration member names).
std::optional<std::string> WrittenAsString(FunctionRef<bool(nlohmann::json&)> write);
// `count` floats as an array of numbers; false after ctx.Fail when one is not finite.
bool WriteFloats(const float* values, size_t count, nlohmann::json& j, WriteContext& ctx);
bool ReadHexColor(const std::string& text, glm::vec4& out);
}  // namespace field_detail

// Reads one field value of a scene file into a C++ value, and writes it back in a form that
// reads back to the same value. Specialise for new field types (materials, sounds, ...) next
// to the type; Read and Write return false after ctx.Fail(...). Declare them in the type's
// header and define them in its source, the one that includes <nlohmann/json.hpp>: headers
// name JSON values only through <nlohmann/json_fwd.hpp>.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, ReadContext& ctx);
    static bool Write(const bool& value, nlohmann::json& out, WriteContext& ctx);
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        const auto number = field_detail::AsWholeNumber(j);
        if (!number) {
            return ctx.Fail("expected a whole number");
        }
        if (!number->FitsIn<T>()) {
            return ctx.Fail(fmt::format("{} is out of range ({} to {})", field_detail::Dump(j),
                                        +std::numeric_limits<T>::min(),
                                        +std::numeric_limits<T>::max()));
        }
        out = number->As<T>();
        return true;
    }
    static bool Write(const T& value, nlohmann::json& out, WriteContext&) {
        field_detail::WholeNumber number;
        number.isUnsigned = std::is_unsigned_v<T>;
        number.unsignedValue = static_cast<std::uint64_t>(value);
        number.signedValue = static_cast<std::int64_t>(value);
        field_detail::SetWholeNumber(out, number);
        return true;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        const auto number = field_detail::AsNumber(j);
        if (!number) {
            return ctx.Fail("expected a number");
        }
        // Beyond the type's range the value would read as infinity.
        const double value = *number;
        if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<T>::max()))) {
            return ctx.Fail(fmt::format("{} is out of range (at most {} either way)",
                                        field_detail::Dump(j), std::numeric_limits<T>::max()));
        }
        out = static_cast<T>(value);
        return true;
    }
    // As a double, which the JSON library prints with the digits that read back exactly.
    static bool Write(const T& value, nlohmann::json& out, WriteContext& ctx) {
        if (!std::isfinite(value)) {
            return ctx.Fail(fmt::format("{} cannot be written as a number", value));
        }
        field_detail::SetNumber(out, static_cast<double>(value));
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, ReadContext& ctx);
    static bool Write(const std::string& value, nlohmann::json& out, WriteContext& ctx);
};

// Enumerations by member name, or by number (the stored numbers of the game's enumerations
// are binding).
template <NamedEnum E>
struct FieldCodec<E> {
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        if (const auto number = field_detail::AsWholeNumber(j)) {
            using Underlying = std::underlying_type_t<E>;
            const auto value = number->FitsIn<Underlying>()
                                   ? static_cast<E>(number->As<Underlying>())
                                   : std::optional<E>();
            if (!value || EnumName(*value).empty()) {
                return ctx.Fail(fmt::format("{} is not a member number", field_detail::Dump(j)));
            }
            out = *value;
            return true;
        }
        if (const auto name = field_detail::AsString(j)) {
            if (auto value = EnumFromName<E>(*name)) {
                out = *value;
                return true;
            }
            std::string names;
            for (const auto& [n, v] : EnumTraits<E>::entries) {
                names += names.empty() ? "" : ", ";
                names += n;
            }
            return ctx.Fail(fmt::format("unknown name \"{}\" (one of: {})", *name, names));
        }
        return ctx.Fail("expected a member name or number");
    }
    static bool Write(const E& value, nlohmann::json& out, WriteContext& ctx) {
        const auto name = EnumName(value);
        if (name.empty()) {
            return ctx.Fail(fmt::format(
                "{} is not a member",
                static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value))));
        }
        field_detail::SetString(out, std::string(name));
        return true;
    }
};

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const nlohmann::json& j, glm::vec2& out, ReadContext& ctx);
    static bool Write(const glm::vec2& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const nlohmann::json& j, glm::vec3& out, ReadContext& ctx);
    static bool Write(const glm::vec3& value, nlohmann::json& out, WriteContext& ctx);
};

// Also colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const nlohmann::json& j, glm::vec4& out, ReadContext& ctx);
    static bool Write(const glm::vec4& value, nlohmann::json& out, WriteContext& ctx);
};

// Rotations as Euler angles in degrees [x, y, z], or as a quaternion [x, y, z, w]: written
// as Euler angles when those read back to the very same quaternion, else as the quaternion.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const nlohmann::json& j, glm::quat& out, ReadContext& ctx);
    static bool Write(const glm::quat& value, nlohmann::json& out, WriteContext& ctx);
};

namespace field_detail {
// A vector's or an array's values as a JSON array, each through its own codec.
template <class T, class Container>
bool WriteElements(const Container& values, nlohmann::json& out, WriteContext& ctx) {
    SetEmptyArray(out);
    for (size_t i = 0; i < values.size(); ++i) {
        WriteContext::Scope scope(ctx, i);
        if (!FieldCodec<T>::Write(values[i], Append(out), ctx)) {
            return false;
        }
    }
    return true;
}
}  // namespace field_detail

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Write(const std::vector<T>& value, nlohmann::json& out, WriteContext& ctx) {
        return field_detail::WriteElements<T>(value, out, ctx);
    }
    static bool Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        const auto size = field_detail::ArraySize(j);
        if (!size) {
            return ctx.Fail("expected an array");
        }
        out.clear();
        out.resize(*size);
        for (size_t i = 0; i < *size; ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!FieldCodec<T>::Read(field_detail::Element(j, i), out[i], ctx)) {
                return false;
            }
        }
        return true;
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool Write(const std::array<T, N>& value, nlohmann::json& out, WriteContext& ctx) {
        return field_detail::WriteElements<T>(value, out, ctx);
    }
    static bool Read(const nlohmann::json& j, std::array<T, N>& out, ReadContext& ctx) {
        if (field_detail::ArraySize(j) != N) {
            return ctx.Fail(fmt::format("expected an array of {} values", N));
        }
        for (size_t i = 0; i < N; ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!FieldCodec<T>::Read(field_detail::Element(j, i), out[i], ctx)) {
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
        if (!field_detail::IsObject(j)) {
            return ctx.Fail("expected an object");
        }
        out.clear();
        return field_detail::ForEachMember(
            j, [&](const std::string& key, const nlohmann::json& value) {
                ReadContext::Scope scope(ctx, key);
                K k{};
                if constexpr (std::is_same_v<K, std::string>) {
                    k = key;
                } else {
                    if (!field_detail::WithStringValue(key, [&](const nlohmann::json& keyValue) {
                            return FieldCodec<K>::Read(keyValue, k, ctx);
                        })) {
                        return false;
                    }
                }
                return FieldCodec<V>::Read(value, out[k], ctx);
            });
    }
    static bool Write(const std::map<K, V>& value, nlohmann::json& out, WriteContext& ctx) {
        field_detail::SetEmptyObject(out);
        for (const auto& entry : value) {
            // Named, not bound: clang before 16 cannot capture a structured binding.
            const K& k = entry.first;
            const V& v = entry.second;
            std::string key;
            if constexpr (std::is_same_v<K, std::string>) {
                key = k;
            } else {
                bool written = false;
                auto text = field_detail::WrittenAsString([&](nlohmann::json& keyValue) {
                    written = FieldCodec<K>::Write(k, keyValue, ctx);
                    return written;
                });
                if (!text) {
                    return written ? ctx.Fail("a table key must be written as a string") : false;
                }
                key = std::move(*text);
            }
            WriteContext::Scope scope(ctx, key);
            if (!FieldCodec<V>::Write(v, field_detail::Member(out, key), ctx)) {
                return false;
            }
        }
        return true;
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static bool Read(const nlohmann::json& j, std::optional<T>& out, ReadContext& ctx) {
        if (field_detail::IsNull(j)) {
            out.reset();
            return true;
        }
        out.emplace();
        return FieldCodec<T>::Read(j, *out, ctx);
    }
    static bool Write(const std::optional<T>& value, nlohmann::json& out, WriteContext& ctx) {
        if (!value) {
            field_detail::SetNull(out);
            return true;
        }
        return FieldCodec<T>::Write(*value, out, ctx);
    }
};

// References to scene objects and components: the object's path ("Track/Segment3"), or
// null for none. A component reference takes the first component of that type on the object.
template <class T>
requires(std::derived_from<T, GameObject> ||
         std::derived_from<T, Component>) struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        if (field_detail::IsNull(j)) {
            out.Reset();
            return true;
        }
        auto text = field_detail::AsString(j);
        if (!text) {
            return ctx.Fail("expected the path of an object in the scene, or null");
        }
        const std::string path = std::move(*text);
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
    // A destroyed target writes as null, as it reads in code.
    static bool Write(const Ref<T>& value, nlohmann::json& out, WriteContext& ctx) {
        if (!value) {
            field_detail::SetNull(out);
            return true;
        }
        const GameObject* object = nullptr;
        if constexpr (std::derived_from<T, GameObject>) {
            object = value.Get();
        } else {
            object = &value->GetGameObject();
            if (object->GetComponent<T>() != value.Get()) {
                return ctx.Fail(
                    "the referenced component is not the first of its type on its object");
            }
        }
        const auto path = ctx.PathOf(*object);
        if (!path) {
            return false;
        }
        field_detail::SetString(out, *path);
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
    using Writer = std::function<bool(const T& source, nlohmann::json& value, WriteContext& ctx)>;
    struct RecordField {
        std::string name;
        Reader read;
        Writer write;
    };

    template <class M>
    RecordBuilder& Field(std::string name, M T::*member) {
        fields_.push_back({std::move(name),
                           [member](T& target, const nlohmann::json& value, ReadContext& ctx) {
                               return FieldCodec<M>::Read(value, target.*member, ctx);
                           },
                           [member](const T& source, nlohmann::json& value, WriteContext& ctx) {
                               return FieldCodec<M>::Write(source.*member, value, ctx);
                           }});
        return *this;
    }

    const Reader* Find(std::string_view name) const {
        for (const RecordField& field : fields_) {
            if (field.name == name) {
                return &field.read;
            }
        }
        return nullptr;
    }
    const std::vector<RecordField>& Fields() const { return fields_; }

private:
    std::vector<RecordField> fields_;
};

template <class T>
concept ReflectableRecord = requires(RecordBuilder<T>& builder) {
    T::Reflect(builder);
};

// Fields left out keep the record's own initial values; "$..." keys are comments.
template <ReflectableRecord T>
struct FieldCodec<T> {
    static const RecordBuilder<T>& Fields() {
        static const RecordBuilder<T> fields = [] {
            RecordBuilder<T> builder;
            T::Reflect(builder);
            return builder;
        }();
        return fields;
    }
    // Every field, so that the record reads back whatever its initial values.
    static bool Write(const T& value, nlohmann::json& out, WriteContext& ctx) {
        field_detail::SetEmptyObject(out);
        for (const auto& field : Fields().Fields()) {
            WriteContext::Scope scope(ctx, field.name);
            if (!field.write(value, field_detail::Member(out, field.name), ctx)) {
                return false;
            }
        }
        return true;
    }
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        const RecordBuilder<T>& fields = Fields();
        if (!field_detail::IsObject(j)) {
            return ctx.Fail("expected an object of field values");
        }
        return field_detail::ForEachMember(
            j, [&](const std::string& key, const nlohmann::json& value) {
                if (!key.empty() && key.front() == '$') {
                    return true;
                }
                ReadContext::Scope scope(ctx, key);
                const auto* reader = fields.Find(key);
                if (reader == nullptr) {
                    return ctx.Fail(fmt::format("unknown field \"{}\"", key));
                }
                return (*reader)(out, value, ctx);
            });
    }
};

}  // namespace orbrace
