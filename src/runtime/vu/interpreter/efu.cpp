/*
 * Computes an elementary function in double precision at once, then issues the bits to the
 * pipeline, so that P receives them after the operation's latency.
 */
#include "runtime/vu/interpreter/efu.h"

#include <cmath>

#include "runtime/core/vu_upper.h"
#include "runtime/vu/vu.h"

namespace ps2host::vu {
namespace {

double Compute(LowerWord word, const VuVector& source) {
  using enum LowerOp;
  const auto lane = [&](u32 index) -> double {
    return FloatFromBits(NormalizeVuLane(source[index]));
  };
  const double x = lane(0), y = lane(1), z = lane(2), w = lane(3);
  const double scalar = lane(word.SLane());
  // Leaves w out: (3, 4, 0) gives 25 whatever w is, and so a length of 5.
  const double squares = x * x + y * y + z * z;
  switch (word.Op()) {
    case kEsadd: return squares;
    case kErsadd: return 1 / squares;
    case kEleng: return std::sqrt(squares);
    case kErleng: return 1 / std::sqrt(squares);
    case kEatanxy: return std::atan2(y, x);
    case kEatanxz: return std::atan2(z, x);
    case kEsum: return x + y + z + w;
    case kEsqrt: return std::sqrt(std::fabs(scalar));
    case kErsqrt: return 1 / std::sqrt(std::fabs(scalar));
    case kErcpr: return 1 / scalar;
    case kEsin: return std::sin(scalar);
    case kEatan: return std::atan(scalar);
    // Catches every operation not listed above, so the caller must keep WAITP away from here, as
    // ExecuteLower does.
    default: return std::exp(-scalar);
  }
}

}  // namespace

void IssueEfu(Vu& unit, LowerWord word) {
  const double result = Compute(word, unit.regs.vf[word.S()]);
  // NaN is tested before the narrowing and becomes kFloatMax. A division by zero gives infinity
  // instead, which goes through NormalizeVuLane.
  const u32 bits =
      std::isnan(result) ? kFloatMax : NormalizeVuLane(BitsOfFloat(static_cast<float>(result)));
  unit.pipeline.Issue(unit.pipeline.p, bits, ResultLatency(word.Op()));
}

}  // namespace ps2host::vu
