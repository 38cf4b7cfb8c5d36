// The data of a local-to-host transfer, waiting for the guest to fetch it. It is filled on the
// model's thread and read on the EE thread once the GS has been drained.
#pragma once

#include <span>
#include <vector>

#include "runtime/gs/transfer/region.h"

namespace ps2host::gs {

class Download {
 public:
  static constexpr size_t kQuadwordBytes = 16;

  // Replaces the data by the region's pixels, packed and padded to whole quadwords.
  void Prepare(const LocalMemory& memory, const Region& region);

  size_t QuadwordsLeft() const { return (bytes_.size() - position_) / kQuadwordBytes; }

  // Fills `destination` with the next quadwords and then with zeros. Returns how many were real.
  size_t Read(std::span<u8> destination);

  void Clear();

 private:
  std::vector<u8> bytes_;
  size_t position_ = 0;
};

}  // namespace ps2host::gs
