// What the GS threads do with the commands of their rings. Each function belongs to its thread.
//
// In split mode the "GS decode" thread runs the model's GIF side and the "GS" thread its drawing
// side. The back ring between them is just a `GifSink` whose calls arrive later.
#pragma once

#include "runtime/gs/gif/gif_sink.h"
#include "runtime/gs/ring/gs_ring.h"

namespace ps2host {

namespace gs {
class Gs;
}

// Turns each call into a command of the back ring.
class BackRingWriter final : public gs::GifSink {
 public:
  BackRingWriter(const gs::Gs& model, GsRing& ring) : model_(model), ring_(ring) {}

  GsRing& ring() { return ring_; }

  void StoreRegister(gs::Reg reg, u64 value) override;
  void StorePrivileged(u32 address, u64 value) override;
  void AddVertex(const gs::Vertex& vertex, bool draw) override;
  void WriteImage(std::span<const u32> words) override;
  size_t FastRun(gs::GifPath&, std::span<const u32>) override { return 0; }
  bool TakesNativeCalls() const override;
  void DrawNative(std::span<const u32> words) override;
  void BeginPath1Data() override;
  void EndPath1Data() override;
  void TraceText(std::string_view text) override;
  void SetTraceSources(gs::TraceSources sources) override;

 private:
  template <typename... Fields>
  void Send(GsCommandHeader header, const Fields&... fields);

  const gs::Gs& model_;
  GsRing& ring_;
  bool after_native_call_ = false;  // Only then can PATH1 data be a shadow.
};

// The single "GS" thread: a command of the front ring.
void ExecuteGsCommand(gs::Gs& model, GsCommandReader& command);

// The "GS decode" thread: a command of the front ring.
void DecodeGsCommand(gs::Gs& model, BackRingWriter& writer, GsCommandReader& command);

// The "GS" thread of split mode: a command of the back ring.
void ExecuteDecodedGsCommand(gs::Gs& model, GsCommandReader& command);

}  // namespace ps2host
