// The memory that a batch of draw jobs reads and writes, which decides what else may join it.
//
// Bands run at their own pace, so a batch gives the serial result only if each word that it writes
// is touched from one band alone. That holds when no texture is also drawn into, and when buffers
// that share memory are the same buffer, in which a word always belongs to the same rows.
#pragma once

#include <vector>

#include "runtime/gs/raster/draw_job.h"

namespace ps2host::gs {

class Footprint {
 public:
  // Whether the job breaks the rule even in a batch of its own.
  static bool ConflictsWithItself(const DrawJob& job);

  bool ConflictsWith(const DrawJob& job) const;
  void Add(const DrawJob& job);
  void Clear() { uses_.clear(); }

 private:
  struct Use {
    BlockRange blocks;
    PixelBuffer target;  // Has no pixels for a texture.

    bool ConflictsWith(const Use& other) const;
  };

  // Frame buffer, depth buffer and texture levels. Those that the job does not use are empty.
  using JobUses = std::array<Use, 2 + kMaxMipLevels>;
  static JobUses UsesOf(const DrawJob& job);

  std::vector<Use> uses_;
};

}  // namespace ps2host::gs
