/*
 * Builds the devices of the EE side and ties them to the vector units, the GS and the frame end.
 * Data for the GS arrives by three GIF paths: VU1 kicks, VIF1 direct transfers and DMA; each is
 * forwarded with its path number. StartKernel creates the devices first, because the frame end
 * needs their Path3, and both then live until the process ends.
 */
#include "port/wiring/kernel.h"

#include "port/frame/frame_end.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/devices.h"
#include "runtime/kernel/gif/path2_hook.h"
#include "runtime/kernel/graphics_link.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"
#include "video/ipu/ipu.h"

namespace ps2host {
namespace {

// A source address is handed on to the GIF calls untranslated, so both constants for "no source"
// must be the same number.
static_assert(kNoSource == gs::kNoSourceAddress);

// These are the GIF's own path numbers and go unchanged into the SendGif calls.
enum GifPath : u32 { kXgKickPath = 1, kDirectPath = 2, kDmaPath = 3 };

// The devices see the graphics side only through this interface; the VIF streams, the GIF and the
// GS model stay behind it.
class Graphics final : public GraphicsLink {
 public:
  void FeedVif0(std::span<const u32> words, u32 source) override {
    Feed(Vif0Stream(), words, source);
  }
  void FeedVif1(std::span<const u32> words, u32 source) override {
    Feed(Vif1Stream(), words, source);
  }
  void FeedVif1Word(u32 word) override { Vif1Stream().Word(word); }
  void SendPath3(std::span<const u32> words, u32 source) override {
    SendGifData(kDmaPath, words, source);
  }
  void WritePrivileged(u32 address, u64 value) override { GsPrivileged(address, value); }
  void Sync() override { SyncGs("syncgs"); }

  u64 DownloadQuadwords() override { return model_.download().QuadwordsLeft(); }
  u64 ReadDownload(std::span<u8> quadwords) override { return model_.ReadBack(quadwords); }
  void DropDownload() override { model_.download().Clear(); }

  // Null while tracing is off, so a caller has to test it before writing.
  std::FILE* Trace() override { return model_.trace().enabled ? model_.trace().output : nullptr; }

 private:
  static void Feed(VifStream& stream, std::span<const u32> words, u32 source) {
    stream.FeedSegment(words.data(), static_cast<u32>(words.size()), source);
  }

  gs::Gs& model_ = gs::GetGs();
};

void Path1Tag(u64 low, u64 high) { SendGifTag(kXgKickPath, low, high); }

void Path1Data(const u32* words, u32 count) { SendGifData(kXgKickPath, {words, count}); }

void Path2Word(u32 word) { SendGifWord(kDirectPath, word); }

void Vif1DirectData(const u32* words, u32 count, u32 source) {
  // The hook sees the data together with its source address, and what it returns is sent in its
  // place. Single words from Path2Word do not pass through it.
  SendGifData(kDirectPath, ApplyPath2DataHook({words, count}, source), source);
}

void ConnectVectorUnits(Path3& path3) {
  Vif0Stream().vu = &Vu0();

  VifStream& vif1 = Vif1Stream();
  vif1.vu = &Vu1();
  vif1.isVif1 = true;
  // Both callbacks keep a reference to path3, which holds because the devices that own it are
  // never destroyed.
  vif1.onMaskPath3 = [&path3](bool masked) { path3.Vif1MaskPath3(masked); };
  vif1.onEvent = [&path3](const char* name) { path3.Vif1Path3Event(name); };
  vif1.onPath2Word = Path2Word;
  vif1.onPath2Data = Vif1DirectData;

  Vu1().kick_hook = Path1Tag;
  Vu1().kick_sink = Path1Data;
}

// The devices are never destroyed: the bus and the worker use them until the process ends.
Devices& InstallDevices(bool check_guesses) {
  // Created before the devices, which are constructed with a reference to it.
  static auto& graphics = *new Graphics;
  static auto& devices = *new Devices(graphics, check_guesses);
  ConnectVectorUnits(devices.path3());
  gs::GetGs().hooks.on_finish = [] { devices.registers().GsFinishSignal(); };
  InstallIpu();  // last: it alone serves the IPU's two channels
  return devices;
}

}  // namespace

void StartKernel(const HostOptions& options) {
  // Static, so the lambda below can use it without a capture. The initialiser runs once: a second
  // call would keep the frame end and devices made from the first call's options.
  static auto& frame_end = *new FrameEnd(options, InstallDevices(options.check_guesses).path3());
  KernelHooks& hooks = GetKernelHooks();
  hooks.frame_done = [](u64 frame) { frame_end.FrameDone(frame); };
  hooks.hitch = AddSampleSpan;
  // With vif1_sync the hook is not set here, so no worker is started through it.
  if (!options.vif1_sync) hooks.start_vif1_worker = StartVif1Worker;
}

}  // namespace ps2host
