// GS local memory on the CPU beside the renderer's copy, both full of the same noise. The GS
// model's addressing says where a pixel belongs.
#pragma once

#include <algorithm>

#include "runtime/gs/memory/pixel_buffer.h"
#include "support/renderer/test_renderer.h"

namespace test {

using ps2host::gs::PixelBuffer;
using ps2host::gs::Psm;

inline u32 Code(Psm psm) { return static_cast<u32>(psm); }

inline u32 From16(u32 c) {
  return (c & 31) << 3 | (c >> 5 & 31) << 11 | (c >> 10 & 31) << 19 | (c >> 15) << 31;
}

class MirroredMemory : public testing::Test {
 protected:
  MirroredMemory() {
    std::ranges::copy(Noise(1024, 1024, 7).pixels, memory.words());
    Upload();
  }

  void Upload() { renderer->MemoryWrite(0, ps2gpu::kMemoryBlocks, memory.words()); }

  testing::AssertionResult CopiesAgree() {
    Picture gpu = Filled(1024, 1024, 0);
    if (!renderer->MemoryRead(0, ps2gpu::kMemoryBlocks, gpu.pixels.data())) {
      return testing::AssertionFailure() << "the read failed";
    }
    return Alike(gpu, {1024, 1024, {memory.words(), memory.words() + gpu.pixels.size()}});
  }

  template <class Convert>
  Picture Pixels(const PixelBuffer& buffer, i32 width, i32 height, Convert convert) {
    Picture picture = Filled(width, height, 0);
    for (i32 y = 0; y < height; ++y) {
      for (i32 x = 0; x < width; ++x) picture.At(x, y) = convert(buffer.Read(memory, x, y));
    }
    return picture;
  }

  TestRenderer renderer;
  ps2host::gs::LocalMemory memory;
};

}  // namespace test
