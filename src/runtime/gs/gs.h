// The model of the Graphics Synthesizer: local memory, registers, GIF input, transfers and drawing.
// Finished primitives go to the GPU front end's hooks or, while there is none, to the software
// rasteriser. docs/gs.md is the guide.
//
// The model has no lock. It is executed by the GS thread or, without one, by whoever produces GS
// work (ring/producers.h); any other thread may use it only after `SyncGs`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/gs/clut.h"
#include "runtime/gs/gif/gif_decoder.h"
#include "runtime/gs/gif/vertex_run.h"
#include "runtime/gs/hooks.h"
#include "runtime/gs/raster/rasteriser.h"
#include "runtime/gs/transfer/download.h"
#include "runtime/gs/transfer/upload.h"

namespace ps2host::gs {

class Gs final : public GifSink {
 public:
  using DrawCall = gs::DrawCall;
  using DrawRunCall = gs::DrawRunCall;
  using NativeCall = gs::NativeCall;

  // The drawing state: all that GIF input changes, apart from local memory.
  struct Saved {
    RegisterFile registers;
    VertexQueue queue;
    Upload upload;
    ClutState clut;
    GifState gif;
  };

  struct Counters {
    u64 draws = 0;
    u64 transfer_work = 0;  // Quadwords uploaded, plus one for each local copy.
    u64 clut_loads = 0;
  };

  // What `TouchMemory` announced last.
  struct Touch {
    Region region;
    bool write = false;
  };

  explicit Gs(const GsOptions& options = GsOptions::FromEnvironment()) : options_(options) {}
  Gs(const Gs&) = delete;
  Gs& operator=(const Gs&) = delete;

  Hooks hooks;
  // Cleared by the GPU front end when it takes the drawing over.
  bool software_raster = true;

  // ---- Input ----

  void GifQuadword(u32 path, Quadword quadword) { Decoder().GifQuadword(path, quadword); }
  void GifWord(u32 path, u32 word) { Decoder().GifWord(path, word); }
  // PATH1 data that follows a native draw runs in shadow mode (see `Hooks::on_native`).
  void GifData(u32 path, std::span<const u32> words, u32 address = kNoSourceAddress) {
    Decoder().GifData(path, words, address);
  }
  void WriteRegister(Reg reg, u64 value) { Decoder().WriteRegister(reg, value); }
  void WritePacked(GifReg descriptor, Quadword data) { Decoder().WritePacked(descriptor, data); }
  void WritePrivileged(u32 address, u64 value) { Decoder().WritePrivileged(address, value); }
  void Native(std::span<const u32> words) { Decoder().Native(words); }

  // Makes every path expect a tag.
  void ResetPaths() { state_.gif.paths = {}; }

  // The GIF side alone, delivering to another sink. It shares nothing with the `GifSink` calls
  // below, so that split mode can run the two sides on different threads.
  GifDecoder DecoderInto(GifSink& sink) { return {state_.gif, observers_, options_, sink}; }

  void StoreRegister(Reg reg, u64 value) override;
  void StorePrivileged(u32 address, u64 value) override;
  void AddVertex(const Vertex& vertex, bool draw) override;
  void WriteImage(std::span<const u32> words) override;
  bool TakesNativeCalls() const override { return static_cast<bool>(hooks.on_native); }
  void DrawNative(std::span<const u32> words) override;
  void BeginPath1Data() override;
  void EndPath1Data() override;
  void TraceText(std::string_view text) override { trace().Write(text); }
  void SetTraceSources(TraceSources sources) override { draw_sources_ = sources; }

  // ---- Output ----

  // Completes the queued software drawing. Call it before looking at `memory()`.
  void FinishJobs() { rasteriser_.FinishJobs(); }

  // Hands out the data of a local-to-host transfer; see `Download::Read`.
  size_t ReadBack(std::span<u8> destination) { return download_.Read(destination); }
  Download& download() { return download_; }

  // Tells the front end that the model is about to read or write a region.
  void TouchMemory(const Region& region, bool write);

  // The shown picture as 0xAARRGGBB pixels, top row first. False when nothing is shown.
  bool ReadDisplay(std::vector<u32>& pixels, u32& width, u32& height);
  // Also false, with a line in the log, when the file cannot be written.
  bool SaveDisplayBmp(const std::string& path);
  // All of local memory as it stands. Logs a failure.
  bool SaveMemory(const std::string& path) const;

  // Level 0 of the current primitive's texture, row by row, with red in the low byte.
  void DecodeTexture(std::vector<u32>& pixels, u32& width, u32& height);

  // One line for the host report.
  std::string Statistics() const;

  // ---- Snapshots, recording and capture ----

  std::shared_ptr<const Saved> Save() const { return std::make_shared<Saved>(state_); }
  void Restore(const Saved& saved);

  // All of the model that input can change: the drawing state, local memory, the privileged
  // registers, the pending read-back and the native-draw flags. The counters and generations are
  // not part of it: they keep counting, so that whoever caches by them sees the change.
  struct State {
    Saved drawing;
    std::vector<u32> memory;
    DisplayRegisters display;
    EffectParameters effect_parameters{};
    Download download;
    bool native_handled = false;
    bool shadow_mode = false;
  };
  // Finishes the queued drawing first.
  std::unique_ptr<State> SaveState();
  void RestoreState(const State& state);

  // GIF data is appended to the recording until this is called with null.
  void SetRecorder(GifRecording* recording) { observers_.recorder = recording; }
  GifRecording* recorder() const { return observers_.recorder; }

  // Writes the model's state to `stream` as the start of a replay stream, and from then on all
  // input. Null stops capturing without touching the stream.
  void StartCapture(std::FILE* stream);
  // Ends the last picture and stops capturing. Returns whether the whole capture was written.
  // The caller closes the stream.
  bool FinishCapture();
  CaptureWriter& capture() { return observers_.capture; }

  // ---- State ----

  Trace& trace() { return observers_.trace; }
  LocalMemory& memory() { return memory_; }
  const LocalMemory& memory() const { return memory_; }
  const RegisterFile& registers() const { return state_.registers; }
  const DisplayRegisters& display() const { return display_; }
  const GifState& gif() const { return state_.gif; }
  const std::shared_ptr<const Clut>& clut() const { return state_.clut.table; }
  // Changes whenever `clut()` does.
  u64 clut_generation() const { return clut_generation_; }
  // Changes with every register store.
  u64 generation() const { return generation_; }
  const Counters& counters() const { return counters_; }
  const Touch& last_touch() const { return last_touch_; }
  Rasteriser& rasteriser() { return rasteriser_; }

 private:
  GifDecoder Decoder() { return DecoderInto(*this); }

  // gs_registers.cpp
  void StoreTex2(Reg tex0, u64 value);
  void LoadClut(u64 tex0_word);
  void RunEffect(u64 value);

  // gs_draw.cpp
  size_t FastRun(GifPath& path, std::span<const u32> words) override;
  void Kick(bool draw);
  void Draw();
  DrawState StateFor(u64 prim) const;
  void TraceDraw(const DrawCall& draw);
  const RasterState& PrepareRasterState();

  // gs_transfer.cpp
  void StartTransfer(TransferDirection direction);
  bool CopyByHook();
  void PrepareReadBack();
  void CopyLocal();
  void NotifyTransferDone();

  // gs_capture.cpp
  void CaptureRegisters(CaptureWriter& writer) const;

  const GsOptions options_;
  LocalMemory memory_;
  Saved state_;
  DisplayRegisters display_;
  EffectParameters effect_parameters_{};
  u64 generation_ = 0;
  u64 clut_generation_ = 0;
  Counters counters_;
  GifObservers observers_;

  bool native_handled_ = false;  // The next PATH1 data has been drawn already.
  bool shadow_mode_ = false;     // That data is running.

  Rasteriser rasteriser_{memory_};
  RasterState raster_state_;
  std::optional<u64> raster_generation_;  // The generation that `raster_state_` was made from.

  Download download_;
  Touch last_touch_;
  TraceSources draw_sources_;
  bool dumped_before_draw_ = false;

  // Kept from one use to the next, to spare the allocator.
  VertexRun vertex_run_;
  ClutRecycler clut_recycler_;
  std::vector<Coverage> coverage_;
  std::vector<u32> copied_pixels_;
};

// The process's model, made on first use and never destroyed.
Gs& GetGs();

// The buffer that the display shows; nothing when there is none.
std::optional<DispFb> ShownFrameBuffer(const Gs& model);
// How many of its rows are shown.
u32 DisplayHeight(const Gs& model);

}  // namespace ps2host::gs
