#include "gpu/display/picture_thinning.h"

namespace ps2gpu {
namespace {

constexpr double kUnknownRefreshPeriodNs = 1e9 / 60;

}  // namespace

bool PictureThinning::Show(u64 now_ns, double refresh_period_ns) {
  const double period_ns = refresh_period_ns > 0 ? refresh_period_ns : kUnknownRefreshPeriodNs;
  // A clock that went back shows the picture, so that no stale one stays up.
  const bool soon = shown_any_ && now_ns >= last_shown_ns_ &&
                    static_cast<double>(now_ns - last_shown_ns_) < period_ns / 2;
  if (soon) {
    ++left_out_;
    return false;
  }
  shown_any_ = true;
  last_shown_ns_ = now_ns;
  return true;
}

}  // namespace ps2gpu
