/*
 * Checks small helpers that share no state with one another: an eased move between two points,
 * texture coordinates for digits, a reload countdown and a coarse random float. The sine and the
 * random source are stubs, so expected values can be worked out by hand from what the stubs
 * return.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using HelpersTest = GameTest;

std::pair<i32, i32> Place(Ptr<EaseMove> move) { return {move->x, move->y}; }

TEST_F(HelpersTest, AnEasedMoveFollowsTheSineOfItsStepAndEndsExactlyOnItsEnd) {
  EasePhaseSpan = 1.5707964f;
  const Ptr<EaseMove> move = New<EaseMove>();
  move->start_x = 100, move->start_y = -40, move->end_x = 300, move->end_y = 60;
  move->steps = 4;
  // The stub gives 0.5 for an angle other than 0, so step 2 must land half-way: 100 + 200 x 0.5 =
  // 200 and -40 + 100 x 0.5 = 10.
  const auto& sines =
      Stub(FloatSine, [](F32 angle) { return angle.bits == 0 ? F32(0.0f) : F32(0.5f); });

  SineEasePoint(move);  // step 0: the sine of 0 leaves the start
  EXPECT_EQ(Place(move), std::pair(100, -40));
  move->step = 2;
  SineEasePoint(move);
  EXPECT_EQ(Place(move), std::pair(200, 10));
  EXPECT_EQ(std::get<0>(sines[1]), F32(2.0f * 1.5707964f / 4.0f));
  move->step = 4;
  SineEasePoint(move);
  EXPECT_EQ(Place(move), std::pair(300, 60));
  // The last step copies the end point without asking for a sine, so rounding cannot leave the
  // move short of it.
  EXPECT_EQ(sines.size(), 2u);
}

TEST_F(HelpersTest, ADigitsPlaceOnItsSheetAndWhatLiesPastIt) {
  struct Case {
    i32 character;
    F32 s0, t0, s1, t1;
    i32 lower;
  };
  // A column is 1/8 wide and s is not wrapped: '9' gives 9/8 to 10/8. Digits 8 and 9 use the lower
  // row and return 1; 'A' is 17 past '0', so s0 is 17/8.
  const Case cases[] = {
      {'3', 0.375f, 0.0f, 0.5f, 0.375f, 0},
      {'9', 1.125f, 0.5f, 1.25f, 0.875f, 1},
      {0x138, 1.0f, 0.5f, 1.125f, 0.875f, 1},  // only the low byte: '8'
      {'A', 2.125f, 7.0f, 2.25f, 9.0f, 0},     // the rows stay as they were
  };
  for (const Case& c : cases) {
    const Ptr<TexCoordPair> box = New<TexCoordPair>();
    // Values that no row uses, so that rows left untouched can be recognised.
    box->t0 = 7.0f, box->t1 = 9.0f;
    EXPECT_EQ(SetDigitGlyphTexCoords(box, c.character), c.lower) << c.character;
    EXPECT_EQ(std::vector<F32>({box->s0, box->t0, box->s1, box->t1}),
              std::vector<F32>({c.s0, c.t0, c.s1, c.t1}))
        << c.character;
  }
}

TEST_F(HelpersTest, TheCountdownStepsFastOrSlowAndReloadsBelowOne) {
  GameModeFlags->reload_value = 90;
  GameModeFlags->reload_count = 7;
  EXPECT_EQ(StepReloadCountdown(1), 60);
  EXPECT_EQ(GameModeFlags->reload_count, 5);
  EXPECT_EQ(ReloadShownFrames, 60);
  // With flag 0 a count of 2 falls below 1, so reload_value is stored in its place.
  GameModeFlags->reload_count = 2;
  StepReloadCountdown(0);
  EXPECT_EQ(GameModeFlags->reload_count, 90);
  GameModeFlags->reload_count = 3;
  StepReloadCountdown(5);  // any flag but 0 is fast
  // The fast step takes 2 off, 3 -> 1. A count of exactly 1 is kept, since the reload comes below
  // 1.
  EXPECT_EQ(GameModeFlags->reload_count, 1);
}

TEST_F(HelpersTest, ARandomValueIsOneOf128StepsAndEqualBoundsDrawNothing) {
  i32 drawn = 0;
  const auto& draws = Stub(RandomNext, [&drawn] { return drawn; });
  // Equal bounds return early without taking a number, so the random sequence does not advance.
  EXPECT_EQ(RandomFloatInRangeCoarse(2.5f, 2.5f), F32(2.5f));
  EXPECT_TRUE(draws.empty());

  struct Case {
    i32 drawn;
    F32 low, high, expected;
  };
  // The result is low + (high - low) x (drawn & 127) / 127. Dividing by 127 lets both bounds be
  // reached: 64 gives 1 + 2 x 64 / 127, and 0x300 has its low seven bits clear and gives low.
  const Case cases[] = {
      {64, 1.0f, 3.0f, 1.0f + 128.0f / 127.0f},
      {0x300, 1.0f, 3.0f, 1.0f},  // only the low seven bits
      {127, 1.0f, 3.0f, 3.0f},
      {127, 5.0f, 1.0f, 1.0f},  // downward from the lower bound
      {32, 5.0f, 1.0f, 5.0f - 128.0f / 127.0f},
  };
  for (const Case& c : cases) {
    drawn = c.drawn;
    EXPECT_EQ(RandomFloatInRangeCoarse(c.low, c.high), c.expected) << c.drawn;
  }
}

}  // namespace
}  // namespace lifted
