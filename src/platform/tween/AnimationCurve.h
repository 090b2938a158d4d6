#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/FieldCodec.h"

namespace orbrace {

// One key of an AnimationCurve. Tangents are slopes (value units per time unit).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve set in a scene by keyframes: cubic Hermite between neighbouring keys (the left
// key's out tangent, the right key's in tangent), the first or last key's value outside
// them, 0 with no key. Used for values of the game and as a tween's easing.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    // Time of the first and last key; 0 with no key.
    float FirstTime() const;
    float LastTime() const;

private:
    std::vector<Keyframe> keys_;
};

// Scene files: an array of keys, each [time, value], [time, value, inTangent, outTangent]
// or {"time": t, "value": v, "inTangent": a, "outTangent": b} (tangents default to 0); or
// {"keys": [...]}.
template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx);
    static bool Write(const AnimationCurve& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
