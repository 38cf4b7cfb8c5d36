// The easing curves, the eased blends and key curves, and the Lagrange interpolations.
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the easing curves alone, then the routines that blend through them, and last the Lagrange
// sums. A blend looks its curve up in EaseTable by a signed kind, bends t with it and moves
// between two values by the result, so the fixture has to fill the entries before a blend runs.
// Floats cross between host and guest form by GuestFloat and HostFloat. The constant is the
// largest finite float, at which the game's arithmetic clamps where a host float would become
// infinite or not a number.
constexpr float kMax = 3.4028234663852886e38f;

class Curves : public GameTest {
 protected:
  // Only kinds 0, 1 and -1 get a curve here; a test that eases by another kind must plant its
  // entry first.
  Curves() {
    EaseTable[0] = EaseLinear;
    EaseTable[1] = EaseInQuad;
    EaseTable[-1] = EaseOutQuad;  // kinds are signed
  }
  static float Ease(Fn<F32(F32)> curve, double t) { return HostFloat(curve(GuestFloat(t))); }
};

TEST_F(Curves, EachCurveKeepsItsEndsAndEasesTheMiddleInTheGamesSteps) {
  const Fn<F32(F32)> curves[] = {EaseLinear, EaseOutQuad, EaseInQuad, EaseOutCubic, EaseInCubic};
  const float halves[] = {0.5f, 0.75f, 0.25f, 0.875f, 0.125f};
  for (i32 i = 0; i < 5; ++i) {
    EXPECT_EQ(Ease(curves[i], 0), 0.0f) << i;
    EXPECT_EQ(Ease(curves[i], 1), 1.0f) << i;
    EXPECT_EQ(Ease(curves[i], 0.5), halves[i]) << i;
  }
  EXPECT_EQ(Ease(EaseInQuad, kMax), kMax);
  EXPECT_EQ(Ease(EaseInCubic, kMax), kMax);
  EXPECT_EQ(Ease(EaseOutQuad, kMax), -kMax);
  EXPECT_EQ(Ease(EaseLinear, 1e-40), 0.0f);  // a denormal goes through the float rules
  Ease(EaseOutCubic, 0.25);
  // The routine also leaves 3 in float register 1, and that is checked along with its results.
  EXPECT_EQ(context.fpr[1], GuestFloat(3).bits);
}

TEST_F(Curves, AnArrayBlendEasesEachElementByItsOwnKind) {
  const Ptr<F32> from = New<F32>(3), to = New<F32>(3), result = New<F32>(3);
  const Ptr<i8> kinds = New<i8>(3);
  PlantFloats(from, {0, 10, 4});
  PlantFloats(to, {8, 20, 0});
  kinds[0] = 0;
  kinds[1] = 1;
  kinds[2] = -1;
  PlantFloats(result, {-1, -1, -1});
  // At t = 0.5 the kinds give 0.5, 0.25 and 0.75: 0 + 0.5 × 8 = 4, 10 + 0.25 × 10 = 12.5 and 4 -
  // 0.75 × 4 = 1.
  LerpArrayEased(result, 3, from, to, kinds, GuestFloat(0.5));
  EXPECT_THAT(HostFloats(result, 3), ElementsAre(4, 12.5, 1));
  // A count of zero must leave the earlier results alone, even at t = 1.
  LerpArrayEased(result, 0, from, to, kinds, GuestFloat(1));
  EXPECT_THAT(HostFloats(result, 3), ElementsAre(4, 12.5, 1));
}

class KeyCurve : public Curves {
 protected:
  float At(i32 frame, i32 count) {
    return HostFloat(EvaluateEasedKeyCurve(frame, count, frames, kinds, values));
  }
  // Plants as many keys as there are frames, at most 8; the other two lists must be as long. The
  // count given to At is separate, so a test can plant more keys than it declares.
  void Keys(std::vector<i16> at, std::vector<double> of, std::vector<i8> eased) {
    for (size_t i = 0; i < at.size(); ++i) {
      frames[static_cast<i32>(i)] = at[i];
      kinds[static_cast<i32>(i)] = eased[i];
    }
    PlantFloats(values, of);
  }
  const Ptr<i16> frames = New<i16>(8);
  const Ptr<i8> kinds = New<i8>(8);
  const Ptr<F32> values = New<F32>(8);
};

TEST_F(KeyCurve, AFrameTakesTheSegmentThatEndsAtOrAfterItEasedByItsEndKey) {
  // The first key ends no segment, so its kind 9, which has no curve planted, must never be looked
  // up.
  Keys({0, 10, 20}, {0, 100, 120}, {9, 0, 1});
  EXPECT_EQ(At(0, 3), 0.0f);
  EXPECT_EQ(At(5, 3), 50.0f);
  EXPECT_EQ(At(10, 3), 100.0f);  // the segment that ends at the key, at t = 1
  EXPECT_EQ(At(15, 3), 105.0f);  // eased in: 100 + 0.25 × 20
  EXPECT_EQ(At(20, 3), 120.0f);
  EXPECT_EQ(At(5, 2), 50.0f);
}

TEST_F(KeyCurve, AZeroSpanGivesTheClampedQuotientAndTooFewKeysGiveZero) {
  Keys({0, 0, 10}, {1, 2, 3}, {0, 0, 0});
  // The first segment ends at frame 0 and has no length, so 0 / 0 gives the largest float instead
  // of a NaN, and 1 + that × (2 - 1) stays there.
  EXPECT_EQ(At(0, 3), kMax);
  // With fewer than two keys nothing is read: the easing table holds no curve at these kinds.
  EaseTable[0] = Fn<F32(F32)>(0u);
  EXPECT_EQ(HostFloat(EvaluateEasedKeyCurve(5, 1, nullptr, nullptr, nullptr)), 0.0f);
  EXPECT_EQ(context.gpr[reg::v0], 1u);
  EXPECT_EQ(HostFloat(EvaluateEasedKeyCurve(5, 0, nullptr, nullptr, nullptr)), 0.0f);
}

TEST_F(KeyCurve, AFramePastTheLastKeyStaysOnTheLastSegment) {
  // What lies after the three keys must not be taken for a fourth.
  Keys({0, 10, 20, 30}, {0, 1, 2, 99}, {0, 0, 0, 0});
  // t is not held at 1: (25 - 10) / 10 = 1.5, and 1 + 1.5 × 1 = 2.5. Taking the fourth key would
  // give 50.5.
  EXPECT_EQ(At(25, 3), 2.5f);
}

TEST_F(Curves, LagrangeSumsPassThroughTheirPoints) {
  const Ptr<F32> xs = New<F32>(3), ys = New<F32>(3);
  PlantFloats(xs, {0, 1, 2});
  PlantFloats(ys, {1, 3, 7});  // x² + x + 1
  const auto at = [&](i32 n, double x) {
    return HostFloat(LagrangeInterpolate(xs, ys, n, GuestFloat(x)));
  };
  EXPECT_EQ(at(0, 1), 0.0f);
  EXPECT_EQ(at(-2, 1), 0.0f);
  // With a single point its weight is an empty product, 1, so the value is the same at any x.
  EXPECT_EQ(at(1, 5), 1.0f);
  EXPECT_EQ(at(3, 1), 3.0f);
  EXPECT_EQ(at(3, 2), 7.0f);
  // Outside the points the sum extrapolates: the weights at 3 are 1, -3 and 3, so 1 - 9 + 21 = 13.
  EXPECT_EQ(at(3, 3), 13.0f);

  // The arguments are the values at 0, at the middle and at 1, then the place of the middle, then
  // x. These make 4x(1 - x), so x = 0.25 gives 0.75.
  const auto three = [](double x) {
    return HostFloat(LagrangeInterpolate3(GuestFloat(0), GuestFloat(1), GuestFloat(0),
                                          GuestFloat(0.5), GuestFloat(x)));
  };
  EXPECT_EQ(three(0.5), 1.0f);
  EXPECT_EQ(three(0.25), 0.75f);
  EXPECT_EQ(three(0), 0.0f);
  EXPECT_EQ(HostFloat(LagrangeInterpolate3(GuestFloat(2), GuestFloat(1), GuestFloat(5),
                                           GuestFloat(0.5), GuestFloat(1))),
            5.0f);
}

TEST_F(Curves, AnEasedLerpCallsTheCurveItIsGiven) {
  const auto lerp = [](Fn<F32(F32)> curve, double a, double b, double t) {
    return HostFloat(LerpEased(curve, GuestFloat(a), GuestFloat(b), GuestFloat(t)));
  };
  EXPECT_EQ(lerp(EaseLinear, 10, 20, 0.25), 12.5f);
  EXPECT_EQ(lerp(EaseInQuad, 10, 20, 0.5), 12.5f);
  EXPECT_EQ(lerp(EaseOutCubic, 10, 20, 0), 10.0f);
  // Equal ends must come back exactly, whatever the curve makes of 0.3.
  EXPECT_EQ(lerp(EaseOutQuad, 7, 7, 0.3), 7.0f);
}

}  // namespace
}  // namespace lifted
