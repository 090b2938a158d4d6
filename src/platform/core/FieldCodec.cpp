/*
 * Reads and writes JSON scene values for bools, strings, vectors and rotations, and gives the
 * header's codec templates small functions through which they look at and build JSON. A read
 * checks the kind of the value first and reports a mismatch through the context. Vector and
 * quaternion components pass one by one through the float codec, inside a scope that carries their
 * index, so range and finiteness are checked there. A failed read or write may leave its output
 * partly filled.
 */
#include "platform/core/FieldCodec.h"

#include <nlohmann/json.hpp>

namespace orbrace {

namespace field_detail {

// Takes integers of either sign but no floating-point value: 3 passes, while 3.0 gives nullopt.
std::optional<WholeNumber> AsWholeNumber(const nlohmann::json& j) {
    if (!j.is_number_integer()) {
        return std::nullopt;
    }
    WholeNumber number;
    number.isUnsigned = j.is_number_unsigned();
    // The half not chosen stays 0, and isUnsigned tells FitsIn and As which one to use. Going
    // through a single signed type would lose values above the signed 64-bit maximum.
    if (number.isUnsigned) {
        number.unsignedValue = j.get<std::uint64_t>();
    } else {
        number.signedValue = j.get<std::int64_t>();
    }
    return number;
}

// Whole numbers pass too, converted to double, so a float field accepts 2 as well as 2.0.
std::optional<double> AsNumber(const nlohmann::json& j) {
    if (!j.is_number()) {
        return std::nullopt;
    }
    return j.get<double>();
}

std::optional<std::string> AsString(const nlohmann::json& j) {
    if (!j.is_string()) {
        return std::nullopt;
    }
    return j.get<std::string>();
}

// The kind is checked first because size() also answers for other kinds, such as the member count
// of an object.
std::optional<size_t> ArraySize(const nlohmann::json& j) {
    if (!j.is_array()) {
        return std::nullopt;
    }
    return j.size();
}

bool IsNull(const nlohmann::json& j) {
    return j.is_null();
}

bool IsObject(const nlohmann::json& j) {
    return j.is_object();
}

// The index is not checked here: callers loop below the size that ArraySize gave them.
const nlohmann::json& Element(const nlohmann::json& array, size_t index) {
    return array[index];
}

// Expects an object, which callers check with IsObject. The library's default object type sorts
// its keys, so members come in key order, not in the order of the file.
bool ForEachMember(const nlohmann::json& j,
                   FunctionRef<bool(const std::string& key, const nlohmann::json& value)> visit) {
    for (const auto& [key, value] : j.items()) {
        if (!visit(key, value)) {
            return false;
        }
    }
    return true;
}

// The JSON value is a temporary that lives until `read` returns, so `read` must not keep a
// reference to it.
bool WithStringValue(const std::string& text, FunctionRef<bool(const nlohmann::json&)> read) {
    return read(nlohmann::json(text));
}

std::string Dump(const nlohmann::json& j) {
    return j.dump();
}

template <class A>
A ValueAs(const nlohmann::json& j) {
    return j.get<A>();
}

// The template's body is visible in this source alone, so a type links elsewhere only if it is
// listed here. Both long and long long are listed because they are distinct types even where their
// sizes match.
template bool ValueAs<bool>(const nlohmann::json&);
template signed char ValueAs<signed char>(const nlohmann::json&);
template unsigned char ValueAs<unsigned char>(const nlohmann::json&);
template short ValueAs<short>(const nlohmann::json&);
template unsigned short ValueAs<unsigned short>(const nlohmann::json&);
template int ValueAs<int>(const nlohmann::json&);
template unsigned ValueAs<unsigned>(const nlohmann::json&);
template long ValueAs<long>(const nlohmann::json&);
template unsigned long ValueAs<unsigned long>(const nlohmann::json&);
template long long ValueAs<long long>(const nlohmann::json&);
template unsigned long long ValueAs<unsigned long long>(const nlohmann::json&);
template float ValueAs<float>(const nlohmann::json&);
template double ValueAs<double>(const nlohmann::json&);
template std::string ValueAs<std::string>(const nlohmann::json&);

bool CheckWithin(const nlohmann::json& j, const float* values, size_t count, float lowest,
                 float highest, ReadContext& ctx) {
    for (size_t i = 0; i < count; ++i) {
        // Written as a negated "inside" test so that NaN, for which both comparisons are false,
        // fails too.
        if (!(values[i] >= lowest && values[i] <= highest)) {
            return ctx.Fail(fmt::format("{} is out of range: at least {} and at most {}", Dump(j),
                                        lowest, highest));
        }
    }
    return true;
}

bool ReadFloats(const nlohmann::json& j, float* out, size_t count, ReadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() != count) {
        return ctx.Fail(fmt::format("expected {} as an array of {} numbers", what, count));
    }
    for (size_t i = 0; i < count; ++i) {
        // Checked before the scope opens, so the message speaks of the whole array; an
        // out-of-range number fails below, under its own index.
        if (!j[i].is_number()) {
            return ctx.Fail(fmt::format("expected {} as an array of {} numbers", what, count));
        }
        ReadContext::Scope scope(ctx, i);
        if (!FieldCodec<float>::Read(j[i], out[i], ctx)) {
            return false;
        }
    }
    return true;
}

bool ReadHexColor(const std::string& text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    // Alpha starts at 1 and keeps that value when the text has six digits.
    float channels[4] = {0, 0, 0, 1};
    // Steps over pairs of digits after the '#'. For "#FF8000", i = 0, 2, 4 takes "FF", "80", "00",
    // giving 1, 128/255 (about 0.502) and 0; at i = 6 the test 7 < 7 ends the loop.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::string byte = text.substr(i + 1, 2);
        // Both digits are tested because std::stoi would also take a sign or leading space, such
        // as "+1". The cast is needed since isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(byte[0])) ||
            !std::isxdigit(static_cast<unsigned char>(byte[1]))) {
            return false;
        }
        channels[i / 2] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void SetWholeNumber(nlohmann::json& j, const WholeNumber& number) {
    if (number.isUnsigned) {
        j = number.unsignedValue;
    } else {
        j = number.signedValue;
    }
}

void SetNumber(nlohmann::json& j, double number) {
    j = number;
}

void SetString(nlohmann::json& j, const std::string& text) {
    j = text;
}

void SetNull(nlohmann::json& j) {
    j = nullptr;
}

void SetEmptyArray(nlohmann::json& j) {
    j = nlohmann::json::array();
}

void SetEmptyObject(nlohmann::json& j) {
    j = nlohmann::json::object();
}

// The returned reference points into the array's storage, so write through it before the next
// Append, which may move the elements.
nlohmann::json& Append(nlohmann::json& j) {
    j.push_back(nullptr);
    return j.back();
}

nlohmann::json& Member(nlohmann::json& j, const std::string& key) {
    return j[key];
}

std::optional<std::string> WrittenAsString(FunctionRef<bool(nlohmann::json&)> write) {
    nlohmann::json scratch;
    // Both failures give nullopt; the map codec keeps its own flag to tell a failed write, already
    // reported, from a value that is no string.
    if (!write(scratch) || !scratch.is_string()) {
        return std::nullopt;
    }
    return scratch.get<std::string>();
}

bool WriteFloats(const float* values, size_t count, nlohmann::json& j, WriteContext& ctx) {
    j = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) {
        WriteContext::Scope scope(ctx, i);
        if (!FieldCodec<float>::Write(values[i], Append(j), ctx)) {
            return false;
        }
    }
    return true;
}

}  // namespace field_detail

bool FieldCodec<bool>::Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) {
        return ctx.Fail("expected true or false");
    }
    out = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) {
        return ctx.Fail("expected a string");
    }
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<glm::vec2>::Read(const nlohmann::json& j, glm::vec2& out, ReadContext& ctx) {
    return field_detail::ReadFloats(j, &out.x, 2, ctx, "a 2D vector");
}

bool FieldCodec<glm::vec3>::Read(const nlohmann::json& j, glm::vec3& out, ReadContext& ctx) {
    return field_detail::ReadFloats(j, &out.x, 3, ctx, "a 3D vector");
}

// The kind and size choose the form: a string is a hex colour, three numbers are an opaque colour,
// and anything else must be four numbers or fails with that message.
bool FieldCodec<glm::vec4>::Read(const nlohmann::json& j, glm::vec4& out, ReadContext& ctx) {
    if (j.is_string()) {
        if (field_detail::ReadHexColor(j.get<std::string>(), out)) {
            return true;
        }
        return ctx.Fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (j.is_array() && j.size() == 3) {
        out.a = 1.0f;
        return field_detail::ReadFloats(j, &out.x, 3, ctx, "a colour");
    }
    return field_detail::ReadFloats(j, &out.x, 4, ctx, "a 4D vector or colour");
}

bool FieldCodec<glm::quat>::Read(const nlohmann::json& j, glm::quat& out, ReadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float xyzw[4] = {0, 0, 0, 1};
        if (!field_detail::ReadFloats(j, xyzw, 4, ctx, "a quaternion [x, y, z, w]")) {
            return false;
        }
        // The file puts w last while the constructor takes it first: [0, 0, 0, 1] becomes w = 1,
        // the identity.
        const glm::quat q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
        // Only a unit quaternion is a rotation; kept as written so that it reads back exactly.
        const float length = glm::length(q);
        // A length of 0.9995 passes and 0.99 fails; the negated test also refuses NaN.
        if (!(std::abs(length - 1.0f) <= 1e-3f)) {
            return ctx.Fail(fmt::format("the quaternion has length {}, not 1", length));
        }
        out = q;
        return true;
    }
    glm::vec3 euler{};
    if (!field_detail::ReadFloats(j, &euler.x, 3, ctx, "Euler angles in degrees")) {
        return false;
    }
    out = Transform::EulerToQuat(euler);
    return true;
}

}  // namespace orbrace

namespace orbrace {

bool FieldCodec<bool>::Write(const bool& value, nlohmann::json& out, WriteContext&) {
    out = value;
    return true;
}

bool FieldCodec<std::string>::Write(const std::string& value, nlohmann::json& out,
                                    WriteContext& ctx) {
    // The JSON library refuses to print text that is not UTF-8.
    try {
        (void)nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception&) {
        return ctx.Fail("the text is not valid UTF-8");
    }
    out = value;
    return true;
}

bool FieldCodec<glm::vec2>::Write(const glm::vec2& value, nlohmann::json& out, WriteContext& ctx) {
    return field_detail::WriteFloats(&value.x, 2, out, ctx);
}

bool FieldCodec<glm::vec3>::Write(const glm::vec3& value, nlohmann::json& out, WriteContext& ctx) {
    return field_detail::WriteFloats(&value.x, 3, out, ctx);
}

// Always four numbers: "#RRGGBB" would round the channels.
bool FieldCodec<glm::vec4>::Write(const glm::vec4& value, nlohmann::json& out, WriteContext& ctx) {
    return field_detail::WriteFloats(&value.x, 4, out, ctx);
}

bool FieldCodec<glm::quat>::Write(const glm::quat& value, nlohmann::json& out, WriteContext& ctx) {
    const glm::vec3 euler = Transform::QuatToEuler(value);
    const glm::quat back = Transform::EulerToQuat(euler);
    // Compared exactly, without a tolerance. A quaternion that comes back with all signs flipped
    // is the same rotation but not the same value, so it takes the four-number form. NaN never
    // compares equal and ends there too, where WriteFloats refuses it.
    if (back.x == value.x && back.y == value.y && back.z == value.z && back.w == value.w) {
        return field_detail::WriteFloats(&euler.x, 3, out, ctx);
    }
    const float xyzw[4] = {value.x, value.y, value.z, value.w};
    return field_detail::WriteFloats(xyzw, 4, out, ctx);
}

}  // namespace orbrace
