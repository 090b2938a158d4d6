#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Tween.h"

namespace orbrace {

namespace tween_detail {
// How each animated type mixes: linear for numbers and vectors (colours are vec4), the
// shortest arc for rotations. Eased progress may leave [0, 1] (back, elastic).
template <class T>
T Mix(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
inline glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}
template <class T>
T Offset(const T& start, const T& offset) {
    return start + offset;
}
inline glm::quat Offset(const glm::quat& start, const glm::quat& offset) {
    return start * offset;
}
// `value` moved by the change from `from` to `to`.
template <class T>
T AddChange(const T& value, const T& from, const T& to) {
    return value + (to - from);
}
inline glm::quat AddChange(const glm::quat& value, const glm::quat& from, const glm::quat& to) {
    return glm::normalize((to * glm::inverse(from)) * value);
}
// Degrees in (-180, 180].
inline float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}
}  // namespace tween_detail

// A tween of one value read and written through a getter and a setter, or straight through
// a pointer to it.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end, float durationSeconds)
        : Tween(durationSeconds),
          endSetting_(end),
          access_(std::make_unique<Access>(Access{std::move(getter), std::move(setter)})) {}
    // `value` must outlive the tween.
    ValueTween(T* value, const T& end, float durationSeconds)
        : Tween(durationSeconds), value_(value), endSetting_(end) {}

    // The tween starts from `start` instead of the value it finds.
    void SetStart(const T& start) {
        start_ = start;
        hasStart_ = true;
    }
    // Euler angles in degrees: each axis turns the shorter way round to its end.
    void SetShortestAngles() { shortestAngles_ = true; }

protected:
    void Startup() override {
        if (!hasStart_) {
            start_ = Read();
        }
        end_ = relative ? tween_detail::Offset(start_, endSetting_) : endSetting_;
        if constexpr (std::is_same_v<T, glm::vec3>) {
            if (shortestAngles_) {
                const glm::vec3 turn = end_ - start_;
                end_ = start_ + glm::vec3(tween_detail::WrapDegrees(turn.x),
                                          tween_detail::WrapDegrees(turn.y),
                                          tween_detail::WrapDegrees(turn.z));
            }
        }
        shown_ = start_;
        if (hasStart_ && !blendable) {
            Write(start_);
        }
        if constexpr (std::is_same_v<T, float>) {
            // Nothing reads shown_ of a tween that does not blend.
            const bool direct = value_ != nullptr && !blendable && !(curve && !curve->Empty());
            ShowDirectly(direct ? value_ : nullptr, start_, end_);
        }
    }

    void Evaluate(float position, bool /*forward*/) override {
        const float ratio = duration_ > 0.0f ? position / duration_ : 1.0f;
        const T value = tween_detail::Mix(start_, end_, Eased(ratio));
        Write(blendable ? tween_detail::AddChange(Read(), shown_, value) : value);
        shown_ = value;
    }

    void OnLoopRestart() override {
        if (blendable) {
            // Back to the start of the round, by the change, as the round itself moved.
            Write(tween_detail::AddChange(Read(), shown_, start_));
            shown_ = start_;
        }
    }

private:
    // The getter and setter apart, so that a tween of a plain value stays small (the tweens
    // of a frame are walked one after another).
    struct Access {
        Getter get;
        Setter set;
    };

    T Read() const { return value_ != nullptr ? *value_ : access_->get(); }
    void Write(const T& value) {
        if (value_ != nullptr) {
            *value_ = value;
        } else {
            access_->set(value);
        }
    }

    // Either this or access_.
    T* value_ = nullptr;
    T start_{};
    T end_{};
    // The value this tween last showed; a blendable tween adds the change from it.
    T shown_{};
    T endSetting_;
    bool hasStart_ = false;
    bool shortestAngles_ = false;
    std::unique_ptr<Access> access_;
};

}  // namespace orbrace
