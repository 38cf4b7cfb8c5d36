// The threads that execute a GS model, and the rings that feed them. They are started, drained and
// stopped by one thread, while no producer is at work.
#pragma once

#include <memory>

#include "runtime/gs/ring/gs_input.h"

namespace ps2host {

class GsThreads {
 public:
  enum class Mode {
    kInline,  // No threads: the producers call the model.
    kSingle,  // "GS" does everything.
    kSplit,   // "GS decode" decodes the GIF data and "GS" draws.
  };

  // `kSplit` under PS2HOST_GS_SPLIT, else `kSingle`.
  static Mode ModeFromEnvironment();

  explicit GsThreads(gs::Gs& model);
  // Ends the threads. A failure that nobody has collected is lost.
  ~GsThreads();

  Mode mode() const { return mode_; }

  // Does nothing while threads run.
  void Start(Mode mode);
  // Returns when the model has executed all input so far. Rethrows a thread's failure.
  void Drain();
  // Drains and ends the threads. They end even when that rethrows a failure.
  void Stop();
  // Returns once at most `most` of the frames handed to the GS side are unfinished, or at once when
  // a thread has failed or none runs. For the producer, after it has ended a frame.
  void WaitForUnfinishedFrames(u64 most);

  GsInput Input() { return {model_, mode_ == Mode::kInline ? nullptr : front_.get()}; }

 private:
  void GsThread();
  void GsDecodeThread();
  void GsRunThread();
  void EndThreads();

  gs::Gs& model_;
  Mode mode_ = Mode::kInline;
  // Made when first needed. The front ring's thread writes to the back ring, so it ends first.
  std::unique_ptr<GsRing> back_;
  std::unique_ptr<GsRing> front_;
};

// Those of `gs::GetGs()`.
GsThreads& GetGsThreads();

}  // namespace ps2host
