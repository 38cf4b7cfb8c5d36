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
  // How close two uses of the same words may come. Bands need words of their own, since a write
  // of a field stores its whole word; one thread needs only bits of its own.
  enum class Sharing { kWords, kBits };

  // Whether the job breaks the rule even in a batch of its own.
  static bool ConflictsWithItself(const DrawJob& job, Sharing sharing = Sharing::kWords);

  bool ConflictsWith(const DrawJob& job) const;
  void Add(const DrawJob& job);
  void Clear() { uses_.clear(); }

 private:
  struct Use {
    BlockRange blocks;
    PixelBuffer target;  // Has no pixels for a texture.
    u32 bits = 0;        // Those of each word that are read or written.

    bool ConflictsWith(const Use& other, Sharing sharing = Sharing::kWords) const;
  };

  // Frame buffer, depth buffer and texture levels. Those that the job does not use are empty.
  using JobUses = std::array<Use, 2 + kMaxMipLevels>;
  static JobUses UsesOf(const DrawJob& job);

  std::vector<Use> uses_;
};

}  // namespace ps2host::gs
