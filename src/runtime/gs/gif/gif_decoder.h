// The GIF: turns the words of the three paths into register writes, vertices and image data for a
// `GifSink`. The same decoder serves the model itself and the "GS decode" thread, so the two cannot
// disagree. One thread at a time.
#pragma once

#include <span>

#include "runtime/gs/gif/gif_recording.h"
#include "runtime/gs/gif/gif_sink.h"
#include "runtime/gs/options.h"
#include "runtime/gs/replay/capture_writer.h"

namespace ps2host::gs {

// Those who watch the GS's input go by.
struct GifObservers {
  Trace trace;
  CaptureWriter capture;
  GifRecording* recorder = nullptr;
};

// Holds nothing of its own, so it is made where it is needed. Tags are not validated and paths are
// not arbitrated: each path simply goes on where it left off.
class GifDecoder {
 public:
  GifDecoder(GifState& state, GifObservers& observers, const GsOptions& options, GifSink& sink)
      : state_(state), observers_(observers), options_(options), sink_(sink) {}

  void GifQuadword(u32 path, Quadword quadword);
  void GifWord(u32 path, u32 word);
  void GifData(u32 path, std::span<const u32> words, u32 address);

  void WriteRegister(Reg reg, u64 value);
  void WritePacked(GifReg descriptor, Quadword quadword);
  void WritePrivileged(u32 address, u64 value);
  void Native(std::span<const u32> words);

 private:
  void Record(u32 path, std::span<const u32> words);
  void Decode(u32 path, std::span<const u32> words, u32 address);
  size_t DecodeInBulk(GifPath& path, std::span<const u32> words);
  size_t DecodeImage(GifPath& path, std::span<const u32> words);
  size_t DecodePacked(GifPath& path, std::span<const u32> words);
  void CollectWord(u32 path, u32 word);
  void DecodeQuadword(u32 path, Quadword quadword);
  void DecodeTag(u32 path, const GifTag& tag);
  void DecodeRegList(GifPath& path, Quadword quadword);

  void WriteXyOffset(u32 context, u64 value);
  void AddVertex(u32 x, u32 y, u32 z, u32 fog, bool draw);

  bool tracing() const { return observers_.trace.enabled; }

  GifState& state_;
  GifObservers& observers_;
  const GsOptions& options_;
  GifSink& sink_;
};

}  // namespace ps2host::gs
