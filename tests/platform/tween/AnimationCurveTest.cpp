/*
 * Checks curve evaluation against values worked out by hand, then the reading of curves and eases
 * from JSON. One sample curve serves both halves: the codec test reads the same keys from text and
 * expects the same points. Refused input must return false, and two of the refusals must also say
 * what was wrong.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/ReadContext.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Keys (0, 0, out 2), (1, 1, in 0, out 0), (3, -1, in -1). Between keys k0 and k1 with
// span d and s = (t - t0) / d the Hermite value is
//   (2s³-3s²+1) v0 + (s³-2s²+s) d m0 + (-2s³+3s²) v1 + (s³-s²) d m1.
AnimationCurve Sample() {
    // Each key is time, value, in slope, out slope. They are given out of order on purpose, so the
    // constructor has to sort them before any point can come out right.
    return AnimationCurve(
        {{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, {3.0f, -1.0f, -1.0f, 0.0f}});
}

struct CurvePoint {
    float time;
    float expected;
};

class AnimationCurveTest : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(AnimationCurveTest, EvaluatesHermiteBetweenKeysAndClampsOutside) {
    EXPECT_NEAR(Sample().Evaluate(GetParam().time), GetParam().expected, 1e-6);
}

// At time 2 the span is 2 and s is 0.5, so the in slope adds -0.125 * 2 * -1 = 0.25. Without the
// factor d it would add only 0.125.
INSTANTIATE_TEST_SUITE_P(
    Points, AnimationCurveTest,
    ::testing::Values(CurvePoint{-5.0f, 0.0f},                              // before: first value
                      CurvePoint{0.0f, 0.0f}, CurvePoint{0.25f, 0.4375f},   // 0.140625*2 + 0.15625
                      CurvePoint{0.5f, 0.75f},                              // 0.125*2 + 0.5
                      CurvePoint{1.0f, 1.0f}, CurvePoint{2.0f, 0.25f},      // 0.5 - 0.5 + 0.25
                      CurvePoint{3.0f, -1.0f}, CurvePoint{40.0f, -1.0f}));  // after: last value

// The later key is added first, so AddKey has to insert by time and not append.
TEST(AnimationCurve, EmptyCurveIsZeroAndKeysStaySorted) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    curve.AddKey({2.0f, 4.0f});
    curve.AddKey({1.0f, 3.0f});
    EXPECT_EQ(curve.FirstTime(), 1.0f);
    EXPECT_EQ(curve.LastTime(), 2.0f);
    EXPECT_EQ(AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 2.0f).Evaluate(1.0f), 0.5f);
}

class AnimationCurveCodecTest : public ::testing::Test {
protected:
    // Uses a new context for each call, so an earlier error does not carry over. Malformed JSON
    // throws from the parser and does not return false.
    bool Read(const char* text, AnimationCurve& out, std::string& error) {
        ReadContext ctx("test.json", scene, t.engine.GetAssets(), t.engine.Registry());
        const bool ok = FieldCodec<AnimationCurve>::Read(nlohmann::json::parse(text), out, ctx);
        error = ctx.Failed() ? ctx.Error() : "";
        return ok;
    }
    test::TestEngine t;
    // Initialized from t, so it must stay declared after it.
    Scene& scene = t.EmptyScene();
};

TEST_F(AnimationCurveCodecTest, ReadsKeysAsArraysOrObjects) {
    AnimationCurve curve;
    std::string error;
    // The middle key leaves out both slopes, which must then read as 0 for the two points below to
    // match the sample curve.
    ASSERT_TRUE(Read(R"([[0, 0, 0, 2], {"time": 1, "value": 1}, [3, -1, -1, 0]])", curve, error))
        << error;
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(curve.Evaluate(2.0f), 0.25f, 1e-6);
    ASSERT_TRUE(Read(R"({"keys": [[0, 1], [40, 9]]})", curve, error)) << error;
    EXPECT_EQ(curve.LastTime(), 40.0f);
}

TEST_F(AnimationCurveCodecTest, RefusesBadCurves) {
    AnimationCurve curve;
    std::string error;
    // Unlike the constructor, which sorts its keys, the codec refuses times that go down.
    EXPECT_FALSE(Read(R"([[1, 0], [0, 1]])", curve, error));
    EXPECT_NE(error.find("order of time"), std::string::npos) << error;
    EXPECT_FALSE(Read(R"([[1, 0, 2]])", curve, error));
    EXPECT_FALSE(Read(R"([{"time": 0, "valu": 1}])", curve, error));
    EXPECT_NE(error.find("valu"), std::string::npos) << error;
}

TEST_F(AnimationCurveCodecTest, EasesAreReadByName) {
    ReadContext ctx("test.json", scene, t.engine.GetAssets(), t.engine.Registry());
    Ease ease = Ease::Linear;
    EXPECT_TRUE(FieldCodec<Ease>::Read(nlohmann::json("InOutSine"), ease, ctx));
    EXPECT_EQ(ease, Ease::InOutSine);
    EXPECT_FALSE(FieldCodec<Ease>::Read(nlohmann::json("Wobbly"), ease, ctx));
    // OutQuad is not in the input, so it can only come from a list of the valid names.
    EXPECT_NE(ctx.Error().find("OutQuad"), std::string::npos) << "lists the names";
}

}  // namespace
}  // namespace orbrace
