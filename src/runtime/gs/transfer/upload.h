// A host-to-local transfer in progress: image data is unpacked and written row by row. Model's
// thread.
#pragma once

#include <array>
#include <span>

#include "runtime/gs/transfer/region.h"

namespace ps2host::gs {

class Upload {
 public:
  // Whether it still wants data. `Upload{}` is idle.
  bool active() const { return active_; }

  // Begins at the first pixel. Nothing of an earlier transfer remains.
  void Start() {
    *this = {};
    active_ = true;
  }

  // Writes whole quadwords of data into `region`, dropping what lies beyond its last pixel.
  // Returns true when it wrote that pixel. An empty region or an unknown format just ends it.
  bool Write(LocalMemory& memory, const Region& region, std::span<const u32> words);

 private:
  static constexpr size_t kChunkWords = 64;
  using PixelChunk = std::array<u32, kChunkWords * 8>;

  std::span<const u32> Unpack(std::span<const u32> words, u32 pixel_bits, PixelChunk& pixels);
  std::span<const u32> Unpack24(std::span<const u32> words, PixelChunk& pixels);
  bool WriteRows(LocalMemory& memory, const Region& region, const PixelBuffer& buffer,
                 std::span<const u32> pixels);

  bool active_ = false;
  u32 column_ = 0;
  u32 row_ = 0;
  // The start of a 24-bit pixel whose remaining bytes are still to come.
  u32 carry_ = 0;
  u32 carry_bits_ = 0;
};

}  // namespace ps2host::gs
