// Which of the game's pictures reach the screen when they come faster than it refreshes, as when
// the game runs ahead of real time. A picture that follows the last one shown by less than half a
// refresh is left out before it is read, converted or uploaded: the screen could not show it for
// long, if at all, and presenting it would only hold the game up. At the game's own rate, or at
// one close to the screen's, every picture is shown. The main thread alone calls.
#pragma once

#include "base/types.h"

namespace ps2gpu {

class PictureThinning {
 public:
  // Answers whether the picture at `now_ns` is to be shown; a shown one counts from then on.
  // `refresh_period_ns` is the screen's, 0 where it is not known (taken as 60 Hz).
  bool Show(u64 now_ns, double refresh_period_ns);

  u64 left_out() const { return left_out_; }

 private:
  bool shown_any_ = false;
  u64 last_shown_ns_ = 0;
  u64 left_out_ = 0;
};

}  // namespace ps2gpu
