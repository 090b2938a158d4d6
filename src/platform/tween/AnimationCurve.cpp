/*
 * Keeps keyframes sorted by time, evaluates the cubic between the two keys around a given time,
 * and converts the keys from and to JSON. Evaluate's binary search relies on the order, so the
 * constructor and AddKey both keep it, with equal times in the order they were given. Reading
 * builds the whole key list before it replaces the target curve.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace orbrace {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so two keys at one time form a step between other keys: the first ends the segment
    // on the left, the second begins the one on the right.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the line's slope make the cubic straight: (0, 1) to (2, 5) has slope 2 and
    // gives 3 at time 1. Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::FirstTime() const {
    return keys_.empty() ? 0.0f : keys_.front().time;
}
float AnimationCurve::LastTime() const {
    return keys_.empty() ? 0.0f : keys_.back().time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // The first key after `time`; there is one before it too, by the tests above.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // Greater than 0 even with equal key times, since k0 is at or before `time` and k1 strictly
    // after it.
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The Hermite weights; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per
    // time unit, so span scales them to the 0 to 1 range of s.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

namespace {
bool ReadNumber(const nlohmann::json& j, const char* name, float& out, bool required,
                ReadContext& ctx) {
    if (!j.contains(name)) {
        // An absent optional field leaves `out` as it was, which is 0 for a new key.
        return required ? ctx.Fail(fmt::format("a key needs \"{}\"", name)) : true;
    }
    ReadContext::Scope scope(ctx, name);
    return FieldCodec<float>::Read(j.at(name), out, ctx);
}

bool ReadKey(const nlohmann::json& j, Keyframe& key, ReadContext& ctx) {
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4) {
            return ctx.Fail("expected a key as [time, value] or [time, value, in, out]");
        }
        // The short form keeps the zeros as tangents: [1, 5] becomes time 1, value 5, flat on both
        // sides.
        float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            if (!FieldCodec<float>::Read(j[i], numbers[i], ctx)) {
                return false;
            }
        }
        key = {numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }
    if (j.is_object()) {
        // Names are checked before values are read, so a misspelt tangent is an error and not a
        // silent 0.
        for (const auto& [name, value] : j.items()) {
            if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
                ReadContext::Scope scope(ctx, name);
                return ctx.Fail("unknown key field (time, value, inTangent, outTangent)");
            }
        }
        return ReadNumber(j, "time", key.time, true, ctx) &&
               ReadNumber(j, "value", key.value, true, ctx) &&
               ReadNumber(j, "inTangent", key.inTangent, false, ctx) &&
               ReadNumber(j, "outTangent", key.outTangent, false, ctx);
    }
    return ctx.Fail("expected a key as an array or an object");
}
}  // namespace

bool FieldCodec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out,
                                      ReadContext& ctx) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys") || j.size() != 1) {
            return ctx.Fail("expected a curve as an array of keys or {\"keys\": [...]}");
        }
        keys = &j.at("keys");
    }
    if (!keys->is_array()) {
        return ctx.Fail("expected a curve as an array of keys");
    }
    std::vector<Keyframe> read(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        if (!ReadKey((*keys)[i], read[i], ctx)) {
            return false;
        }
        // Equal times pass, as a step needs them. The constructor would quietly sort a decreasing
        // time, so it is refused here.
        if (i > 0 && read[i].time < read[i - 1].time) {
            return ctx.Fail("curve keys must be in order of time");
        }
    }
    // A failure above leaves `out` untouched; an empty array gives a curve without keys.
    out = AnimationCurve(std::move(read));
    return true;
}

// Each key as [time, value, inTangent, outTangent].
bool FieldCodec<AnimationCurve>::Write(const AnimationCurve& value, nlohmann::json& out,
                                       WriteContext& ctx) {
    // Written as a plain array whichever form was read; the keys are sorted, so Read's order check
    // accepts them again.
    out = nlohmann::json::array();
    for (size_t i = 0; i < value.Keys().size(); ++i) {
        WriteContext::Scope scope(ctx, i);
        const Keyframe& key = value.Keys()[i];
        const float numbers[4] = {key.time, key.value, key.inTangent, key.outTangent};
        if (!field_detail::WriteFloats(numbers, 4, field_detail::Append(out), ctx)) {
            return false;
        }
    }
    return true;
}
}  // namespace orbrace
