/*
 * Models a read as transfer time plus one fixed seek, however many bytes it moves; DriveTimeNs
 * picks the fast or the console drive on each call.
 */
#include "runtime/services/cd/drive_time.h"

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "base/switches.h"

namespace ps2host {
namespace {

struct Drive {
  u64 bytes_per_second;
  u64 seek_ns;

  u64 TimeNs(u64 bytes) const { return bytes * kNsPerSecond / bytes_per_second + seek_ns; }
};

constexpr Drive kFastDrive{400 << 20, 50 * kNsPerUs};
constexpr Drive kConsoleDrive{24 * 153'600, 2 * kNsPerMs};  // a 24x CD drive

}  // namespace

double DiscSpeedFactor() {
  // Parsed once, on the first call; text that is no number gives 0, hence 1.
  static const double factor =
      std::max(1.0, std::atof(SwitchText("PS2HOST_DISC_SPEED").value_or("").c_str()));
  return factor;
}

u64 DriveTimeNs(u64 bytes) {
  if (FastDiscReads) return kFastDrive.TimeNs(bytes);
  return static_cast<u64>(kConsoleDrive.TimeNs(bytes) / DiscSpeedFactor());
}

}  // namespace ps2host
