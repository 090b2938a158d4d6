/*
 * Checks each listed easing by name in both directions and at one point of its curve, then unknown
 * names, the default and the overshoot of the back shapes. The expected values are computed in
 * double from closed forms and compared with the float result within a tolerance.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/tween/Ease.h"

namespace orbrace {
namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    double expected;  // closed forms of the usual easing shapes
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// EnumFromName gives an optional, so an unknown name fails the first check instead of matching
// some ease by chance.
TEST_P(EaseTest, NameAndShape) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EnumFromName<Ease>(c.name), c.ease);
    EXPECT_EQ(EnumName(c.ease), c.name);
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5);
}

const double PI = glm::pi<double>();

// InOutCubic at 0.75 is 1 - 4 * 0.25³ = 0.9375, and the bounce comes to 2.26875 - 4.95 + 3.4 =
// 0.71875. The last case passes a time below 0 and expects the start value.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EaseTest,
    ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.3f, 0.3},
                      EaseCase{"InSine", Ease::InSine, 0.5f, 1.0 - std::cos(PI / 4.0)},
                      EaseCase{"OutSine", Ease::OutSine, 0.5f, std::sin(PI / 4.0)},
                      EaseCase{"InOutSine", Ease::InOutSine, 0.25f,
                               0.5 * (1.0 - std::cos(PI * 0.25))},
                      EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25},
                      EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75},
                      EaseCase{"InOutQuad", Ease::InOutQuad, 0.25f, 0.125},
                      EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125},
                      EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875},
                      EaseCase{"InOutCubic", Ease::InOutCubic, 0.75f, 0.9375},
                      EaseCase{"OutExpo", Ease::OutExpo, 0.5f, 1.0 - std::pow(2.0, -5.0)},
                      EaseCase{"InExpo", Ease::InExpo, 0.5f, std::pow(2.0, -5.0)},
                      // GLM's second bounce arc: (363/40) t² - (99/10) t + 17/5.
                      EaseCase{"OutBounce", Ease::OutBounce, 0.5f,
                               363.0 / 40.0 * 0.25 - 99.0 / 10.0 * 0.5 + 17.0 / 5.0},
                      EaseCase{"OutBack", Ease::OutBack, 1.0f, 1.0},
                      EaseCase{"OutElastic", Ease::OutElastic, 1.0f, 1.0},
                      EaseCase{"InElastic", Ease::InElastic, 0.0f, 0.0},
                      EaseCase{"InOutBack", Ease::InOutBack, -0.5f, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EaseNames, UnknownNameIsNotAnEase) {
    // Begins with the valid name OutQuad, so a match on the prefix alone would wrongly accept it.
    EXPECT_FALSE(EnumFromName<Ease>("OutQuadratic").has_value());
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

// The back shapes leave the range 0 to 1 on the way, above it for OutBack and below it for InBack,
// so results must not be clamped to that range.
TEST(EaseShapes, OvershootOnlyInBetween) {
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
}

}  // namespace
}  // namespace orbrace
