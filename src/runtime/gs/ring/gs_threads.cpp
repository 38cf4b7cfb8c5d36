/*
 * Runs a GS model on no thread, on one, or on two in a chain, where the decoding thread consumes
 * the front ring and fills the back ring for the drawing thread. Data flows from front to back, so
 * starting goes against that direction, and draining and stopping go along it. A thread's failure
 * stays in its ring until a drain rethrows it.
 */
#include "runtime/gs/ring/gs_threads.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/threads.h"
#include "base/timing.h"
#include "platform/scheduling.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/core/diagnostics/stall_watch.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/decoders.h"

namespace ps2host {
namespace {

void PrepareThread(const char* name) {
  RegisterThread(name);
  platform::UnthrottleThisThread();
  if (ShouldSpin()) platform::SetThisThreadPriority(platform::ThreadPriority::kAboveNormal);
}

void PrepareDrawingThread() {
  PrepareThread("GS");
  if (SampleGsThread) StartSampler();
}

}  // namespace

GsThreads::Mode GsThreads::ModeFromEnvironment() {
  return SwitchForced("PS2HOST_GS_SPLIT").value_or(false) ? Mode::kSplit : Mode::kSingle;
}

GsThreads::GsThreads(gs::Gs& model) : model_(model) {}

GsThreads::~GsThreads() { EndThreads(); }

void GsThreads::Start(Mode mode) {
  if (mode_ != Mode::kInline || mode == Mode::kInline) return;
  if (!front_) front_ = std::make_unique<GsRing>();
  if (mode == Mode::kSplit) {
    if (!back_) back_ = std::make_unique<GsRing>();
    // The back ring has to exist before the decoding thread starts, because that thread
    // dereferences it at once.
    back_->StartThread([this] { GsRunThread(); });
    front_->StartThread([this] { GsDecodeThread(); });
    Log("[host] GS split: the GIF's decoding on a thread of its own");
  } else {
    StartStallWatch();
    front_->StartThread([this] { GsThread(); });
  }
  mode_ = mode;
}

void GsThreads::Drain() {
  // Executing the front ring's commands is what fills the back ring, so the back ring can only be
  // drained second.
  if (mode_ != Mode::kInline) front_->Drain();
  if (mode_ == Mode::kSplit) back_->Drain();
}

void GsThreads::WaitForUnfinishedFrames(u64 most) {
  if (mode_ == Mode::kInline) return;
  TimingControls& timing = GetTimingControls();
  for (;;) {
    // Read before the counts, so that a frame finished after them still shows as a change to the
    // wait below.
    const u32 seen = timing.wake.Read();
    const u64 finished = timing.frames_finished;  // First, so that it cannot be ahead of the other.
    const u64 handed = timing.frames_handed;
    if (handed <= finished + most) return;
    // A failure drops published commands, perhaps frame ends among them, so the count might never
    // be reached.
    if (front_->Failed() || (mode_ == Mode::kSplit && back_->Failed())) return;
    timing.wake.WaitForChange(seen, 1);
  }
}

void GsThreads::Stop() {
  try {
    Drain();
  } catch (...) {
    EndThreads();
    throw;
  }
  EndThreads();
}

void GsThreads::EndThreads() {
  // StopThread lets the decoding thread finish its input, which may still add to the back ring.
  if (front_) front_->StopThread();
  if (back_) back_->StopThread();
  mode_ = Mode::kInline;
}

void GsThreads::GsThread() {
  PrepareDrawingThread();
  front_->Consume([this](GsCommandReader& command) { ExecuteGsCommand(model_, command); }, true);
}

void GsThreads::GsDecodeThread() {
  PrepareThread("GS decode");
  BackRingWriter writer(model_, *back_);
  // Decoding is left out of the busy time, which in split mode counts the drawing thread alone.
  front_->Consume([&](GsCommandReader& command) { DecodeGsCommand(model_, writer, command); },
                  false);
}

void GsThreads::GsRunThread() {
  PrepareDrawingThread();
  back_->Consume([this](GsCommandReader& command) { ExecuteDecodedGsCommand(model_, command); },
                 true);
}

GsThreads& GetGsThreads() {
  // Never destroyed, so no destructor joins the threads at process exit.
  static GsThreads& threads = *new GsThreads(gs::GetGs());
  return threads;
}

}  // namespace ps2host
