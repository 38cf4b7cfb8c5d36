// Where decoded GIF input goes: straight into the drawing side of the GS model or, in split mode,
// into the ring that leads there. Called on the decoding thread.
#pragma once

#include <span>
#include <string_view>

#include "runtime/gs/gif/gif_state.h"

namespace ps2host::gs {

class GifSink {
 public:
  // Any register but those of `VertexRegisters` and the positions.
  virtual void StoreRegister(Reg reg, u64 value) = 0;
  virtual void StorePrivileged(u32 address, u64 value) = 0;
  // Queues a vertex and kicks.
  virtual void AddVertex(const Vertex& vertex, bool draw) = 0;
  // Whole quadwords of image data.
  virtual void WriteImage(std::span<const u32> words) = 0;

  // May execute whole loops of the PACKED data in `words` at one go. Returns the words it took.
  virtual size_t FastRun(GifPath& path, std::span<const u32> words) = 0;

  virtual bool TakesNativeCalls() const = 0;
  virtual void DrawNative(std::span<const u32> words) = 0;
  // Around each delivery of PATH1 data, which may be the shadow of a native draw.
  virtual void BeginPath1Data() = 0;
  virtual void EndPath1Data() = 0;

  // Only while tracing.
  virtual void TraceText(std::string_view text) = 0;
  virtual void SetTraceSources(TraceSources sources) = 0;

 protected:
  ~GifSink() = default;
};

}  // namespace ps2host::gs
