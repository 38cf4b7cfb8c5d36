#include "runtime/gs/ring/producers.h"

#include "runtime/gs/ring/frame_timing.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/kernel/vif1/worker.h"

namespace ps2host {
namespace {

// The ring takes one producer at a time, so the EE thread first lets the worker finish. On the
// worker itself the join returns at once.
GsInput ExclusiveInput() {
  GsThreads& threads = GetGsThreads();
  if (threads.mode() != GsThreads::Mode::kInline) Vif1Join("producing");
  return threads.Input();
}

// The two jobs that the EE thread posts instead of waiting. Without a worker they run at once.
struct GsPrivilegedOnWorker {
  u32 address;
  u64 value;

  void operator()() const { GetGsThreads().Input().WritePrivileged(address, value); }
};

// The most frames that may be handed on and not finished by the GS side. Beyond it the producer
// waits, and with it the EE: however slowly the frames are drawn (a slow GPU, or the fast EE of
// virtual time), the GS side stays a few frames behind, not a full ring's worth, which a stop would
// have to draw before the run could end.
constexpr u64 kMostUnfinishedFrames = 4;

struct GsFrameOnWorker {
  u64 frame;

  void operator()() const {
    if (GetVif1Worker() != nullptr) NoteFrameOnWorker(frame);
    GsThreads& threads = GetGsThreads();
    threads.Input().FrameEnd(frame);
    threads.WaitForUnfinishedFrames(kMostUnfinishedFrames);
  }
};

}  // namespace

void SendGifTag(u32 path, u64 low, u64 high) { ExclusiveInput().GifQuadword(path, {low, high}); }

void SendGifWord(u32 path, u32 word) { ExclusiveInput().GifWord(path, word); }

void SendGifData(u32 path, std::span<const u32> words, u32 address) {
  ExclusiveInput().GifData(path, words, address);
}

void SendGsRegister(gs::Reg reg, u64 value) { GetGsThreads().Input().WriteRegister(reg, value); }

void SendNativeCall(std::span<const u32> words) { ExclusiveInput().Native(words); }

void GsPrivileged(u32 address, u64 value) { Vif1Enqueue(GsPrivilegedOnWorker{address, value}); }

bool GsFrame(u64 frame) {
  if (!GsFrameHook) return false;
  NoteFrameSubmitted(frame, Vif1BusyMicros());
  Vif1RunFrame(GsFrameOnWorker{frame});
  return true;
}

void SyncGs(const char* label) {
  Vif1Join(label);
  GetGsThreads().Drain();
}

void StartGsThreads() { GetGsThreads().Start(GsThreads::ModeFromEnvironment()); }

void StopGsThreads() {
  GsThreads& threads = GetGsThreads();
  if (threads.mode() == GsThreads::Mode::kInline) return;
  try {
    Vif1Join("stop");
  } catch (...) {
    threads.Stop();
    throw;
  }
  threads.Stop();
}

}  // namespace ps2host
