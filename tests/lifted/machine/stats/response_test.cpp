// The response curve and the lookups of the build, over made-up tables.

#include "lifted/machine/stats/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class Lookups : public GameTest {};

TEST_F(Lookups, TheResponseIsBoundedBelowThenAbove) {
  struct Case {
    double ratio, slope, low, high, expected;
  };
  for (const Case c : {Case{3.0, 0.5, 0.0, 10.0, 2.0},  // 1 + 2 * 0.5
                       Case{1.0, 7.0, 0.5, 1.0, 1.0},   // a ratio of 1 gives 1
                       Case{9.0, 0.0, 0.5, 1.0, 1.0},   // as does a slope of 0
                       Case{0.0, 2.0, 0.5, 1.0, 0.5},   // -1 raised to the low bound
                       Case{4.0, 1.0, 0.5, 1.0, 1.0},   // 4 lowered to the high bound
                       Case{1.0, 1.0, 3.0, 2.0, 2.0},   // a low bound above the high one: high
                       Case{-5.0, 1.0, 3.0, 2.0, 2.0}, Case{5.0, 3.0, 0.25, 0.25, 0.25}}) {
    EXPECT_EQ(HostFloat(ClampedResponse(GuestFloat(c.ratio), GuestFloat(c.slope), GuestFloat(c.low),
                                        GuestFloat(c.high))),
              c.expected)
        << c.ratio << " " << c.slope << " " << c.low << " " << c.high;
  }
}

}  // namespace
}  // namespace lifted
