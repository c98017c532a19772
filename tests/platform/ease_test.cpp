// The ease family against Penner's equations. The expected numbers were worked out from the
// published formulas (overshoot 1.70158; elastic amplitude 1, period 0.3, in-out 0.45), not
// from our code, so a slip in a constant shows up here.
#include <gtest/gtest.h>

#include "platform/tween.h"

namespace eng {
namespace {

// One curve with its expected values. The name ends up in the test's own name, so it must be
// unique in the table and made of letters and digits.
struct EaseCase {
  Ease ease;
  const char* name;
  float at[3];  // values at t = 0.25, 0.5, 0.8
};

void PrintTo(const EaseCase& c, std::ostream* out) { *out << c.name; }

// The three times put the in-out curves on both of their halves and on the seam between them. For
// example OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutQuad at 0.8 is 1 - 2 * 0.2 * 0.2 =
// 0.92.
const EaseCase kEases[] = {
    {Ease::Linear, "Linear", {0.25f, 0.5f, 0.8f}},
    {Ease::InSine, "InSine", {0.0761205f, 0.2928932f, 0.6909830f}},
    {Ease::OutSine, "OutSine", {0.3826834f, 0.7071068f, 0.9510565f}},
    {Ease::InOutSine, "InOutSine", {0.1464466f, 0.5000000f, 0.9045085f}},
    {Ease::InQuad, "InQuad", {0.0625000f, 0.2500000f, 0.6400000f}},
    {Ease::OutQuad, "OutQuad", {0.4375000f, 0.7500000f, 0.9600000f}},
    {Ease::InOutQuad, "InOutQuad", {0.1250000f, 0.5000000f, 0.9200000f}},
    {Ease::InCubic, "InCubic", {0.0156250f, 0.1250000f, 0.5120000f}},
    {Ease::OutCubic, "OutCubic", {0.5781250f, 0.8750000f, 0.9920000f}},
    {Ease::InOutCubic, "InOutCubic", {0.0625000f, 0.5000000f, 0.9680000f}},
    {Ease::InQuart, "InQuart", {0.0039062f, 0.0625000f, 0.4096000f}},
    {Ease::OutQuart, "OutQuart", {0.6835938f, 0.9375000f, 0.9984000f}},
    {Ease::InOutQuart, "InOutQuart", {0.0312500f, 0.5000000f, 0.9872000f}},
    {Ease::InQuint, "InQuint", {0.0009766f, 0.0312500f, 0.3276800f}},
    {Ease::OutQuint, "OutQuint", {0.7626953f, 0.9687500f, 0.9996800f}},
    {Ease::InOutQuint, "InOutQuint", {0.0156250f, 0.5000000f, 0.9948800f}},
    {Ease::InExpo, "InExpo", {0.0055243f, 0.0312500f, 0.2500000f}},
    {Ease::OutExpo, "OutExpo", {0.8232233f, 0.9687500f, 0.9960938f}},
    {Ease::InOutExpo, "InOutExpo", {0.0156250f, 0.5000000f, 0.9921875f}},
    {Ease::InCirc, "InCirc", {0.0317542f, 0.1339746f, 0.4000000f}},
    {Ease::OutCirc, "OutCirc", {0.6614378f, 0.8660254f, 0.9797959f}},
    {Ease::InOutCirc, "InOutCirc", {0.0669873f, 0.5000000f, 0.9582576f}},
    {Ease::InElastic, "InElastic", {-0.0055243f, -0.0156250f, -0.1250000f}},
    {Ease::OutElastic, "OutElastic", {0.9116117f, 1.0156250f, 1.0019531f}},
    {Ease::InOutElastic, "InOutElastic", {0.0119694f, 0.5000000f, 1.0039062f}},
    {Ease::InBack, "InBack", {-0.0641366f, -0.0876975f, 0.2941978f}},
    {Ease::OutBack, "OutBack", {0.8174097f, 1.0876975f, 1.0464506f}},
    {Ease::InOutBack, "InOutBack", {-0.0996818f, 0.5000000f, 1.0925557f}},
    {Ease::InBounce, "InBounce", {0.0273438f, 0.2343750f, 0.6975000f}},
    {Ease::OutBounce, "OutBounce", {0.4726562f, 0.7656250f, 0.9400000f}},
    {Ease::InOutBounce, "InOutBounce", {0.1171875f, 0.5000000f, 0.8862500f}},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndpointsAreExact) {
  // Compared without tolerance, because some formulas miss their ends: InExpo as 2^(10(t - 1))
  // gives 1/1024 at t = 0, not 0. A tween that ended on such a value would stop just short of its
  // target.
  EXPECT_EQ(Evaluate(GetParam().ease, 0), 0.f);
  EXPECT_EQ(Evaluate(GetParam().ease, 1), 1.f);
}

TEST_P(EaseTable, MidpointsFollowTheFormula) {
  // Must stay in step with the order of the values in EaseCase::at.
  const float times[3] = {0.25f, 0.5f, 0.8f};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Evaluate(GetParam().ease, times[i]), GetParam().at[i], 2e-6f) << "t = " << times[i];
}

// Tweens may overshoot their clock by a frame; the ease must hold its ends, not extrapolate.
TEST_P(EaseTable, TimeOutsideTheRangeIsClamped) {
  // Unclamped, InQuad would give 0.25 here and 2.25 at 1.5.
  EXPECT_EQ(Evaluate(GetParam().ease, -0.5f), 0.f);
  EXPECT_EQ(Evaluate(GetParam().ease, 1.5f), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Ease, EaseTable, ::testing::ValuesIn(kEases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) {
                           return std::string(info.param.name);
                         });

// Out is In played backwards and upside down, for every family.
TEST(Ease, OutMirrorsIn) {
  // Linear and the in-out curves are left out, as they have no separate partner.
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic}, {Ease::InQuart, Ease::OutQuart},
                           {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
                           {Ease::InCirc, Ease::OutCirc},   {Ease::InElastic, Ease::OutElastic},
                           {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce}};
  // For the quad pair at t = 0.3: OutQuad is 1 - 0.7 * 0.7 = 0.51, and so is 1 - InQuad(0.7) = 1 -
  // 0.49. The tolerance absorbs the rounding of 1 - t as a float.
  for (auto& p : pairs)
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
      EXPECT_NEAR(Evaluate(p[1], t), 1 - Evaluate(p[0], 1 - t), 1e-5f)
          << static_cast<int>(p[0]) << " t=" << t;
}

// InBack is t * t * ((s + 1) * t - s) for an overshoot s. With s = 0 that leaves t cubed, 0.125 at
// 0.5; at t = 0.3 it gives about -0.162 for s = 3 and about -0.080 for the default.
TEST(Ease, OvershootShapesBack) {
  // No overshoot: InBack is a plain cubic.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 0), 0.125f, 1e-6f);
  // A larger overshoot dips further below zero.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3), Evaluate(Ease::InBack, 0.3f));
}

// The default is shared by the whole process, so this test relies on finding OutQuad there. At
// 0.25 OutQuad gives 0.4375 and InCubic 0.015625, far enough apart to show that Unset follows the
// setting at the time of the call.
TEST(Ease, UnsetMeansTheDefaultEase) {
  EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
  EXPECT_EQ(Evaluate(Ease::Unset, 0.25f), Evaluate(Ease::OutQuad, 0.25f));
  Tweens::SetDefaultEase(Ease::InCubic);
  EXPECT_EQ(Evaluate(Ease::Unset, 0.25f), Evaluate(Ease::InCubic, 0.25f));
  // Put back for the tests that run later in the same process. The checks above are EXPECTs, which
  // do not end the test, so this line is reached even when one of them fails.
  Tweens::SetDefaultEase(Ease::OutQuad);
}

}  // namespace
}  // namespace eng
