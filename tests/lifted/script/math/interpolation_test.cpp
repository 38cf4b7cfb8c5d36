// Interpolation steps, straight and smooth.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/script/math/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs one interpolation command at a time and returns what it stored. Run fills operands 0 to 3
// with the two ends, the step and the count, and expects the result in operand 4. The store stub
// refers to locals of Run, so it is set again on each call.
class Interpolation : public GameTest {
 public:
  float Run(Fn<void(Ptr<ScriptCommandSlot>)> command, double a, double b, i32 i, i32 n) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x55;
    slot->operands[0]->value = GuestFloat(a).bits;
    slot->operands[1]->value = GuestFloat(b).bits;
    slot->operands[2]->value = u32(i);
    slot->operands[3]->value = u32(n);
    // A command that stores nothing returns this -1, which no case expects.
    float stored = -1;
    Stub(ScriptStoreFloat, [&](Ptr<ScriptValue> at, F32 v) {
      EXPECT_EQ(at, &slot->operands[4]);
      stored = HostFloat(v);
    });
    command(slot);
    EXPECT_EQ(slot->opcode, 0u);
    return stored;
  }
};

TEST_F(Interpolation, StepsOfFiveBetweenTenAndTwenty) {
  // The fraction is i / (n - 1), so step 1 of 5 is 0.25: straight 10 + 2.5, smooth 0.25 * 0.25 *
  // (3 - 0.5) = 0.15625, giving 11.5625. Counts of 1 or less give the start, which avoids dividing
  // by 0.
  const struct {
    i32 i, n;
    float linear, smooth;
  } cases[] = {{0, 5, 10, 10}, {1, 5, 12.5, 11.5625}, {2, 5, 15, 15}, {4, 5, 20, 20},
               {0, 0, 10, 10}, {3, -3, 10, 10},       {0, 1, 10, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(Run(ScriptCmdInterpolateLinear, 10, 20, c.i, c.n), c.linear) << c.i << "/" << c.n;
    EXPECT_EQ(Run(ScriptCmdInterpolateSmooth, 10, 20, c.i, c.n), c.smooth) << c.i << "/" << c.n;
  }
  EXPECT_EQ(Run(ScriptCmdInterpolateLinear, 10, 20, 5, 5), 22.5f);  // past the end, not held
}

TEST_F(Interpolation, TheEndsPassTheirBitsStraightButSmoothlyWithoutADenormal) {
  const double tiny = 1e-40;  // a denormal
  EXPECT_EQ(Run(ScriptCmdInterpolateLinear, tiny, 0, 0, 3), float(tiny));
  // The smooth form does not pass the start's bits through unchanged, so the denormal comes out as
  // 0.
  EXPECT_EQ(Run(ScriptCmdInterpolateSmooth, tiny, 0, 0, 3), 0.0f);
}

}  // namespace
}  // namespace lifted
