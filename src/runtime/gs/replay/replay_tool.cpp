/*
 * Replays a captured GS stream on the process's model. The file is read, checked and, if asked
 * for, widened by blended pictures; then one pass over the records writes the pictures and a
 * trace, and further passes may repeat it for timing only. The commands go through the same
 * producer calls whether or not the GS threads run, so the code has to synchronise before it looks
 * at the model's results.
 */
#include "runtime/gs/replay/replay_tool.h"

#include <algorithm>
#include <cstdlib>

#include "base/files.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/file.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/replay/blend_stream.h"
#include "runtime/gs/replay/pass_timer.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/gs/ring/producers.h"

namespace ps2host {
namespace {

using gs::RecordTag;

// Recordings count their words in 32 bits.
constexpr u64 kMaxStreamBytes = u64{16} << 30;

struct ReplayOptions {
  // kGsWork means whichever thread does the GS work: a GS thread in split mode, otherwise the
  // calling thread.
  enum class Sample { kNothing, kGsWork, kRenderer };

  std::optional<float> blend;
  bool gpu = SwitchPresent("PS2HOST_REPLAY_GPU");
  std::optional<i64> scale = SwitchNumber("PS2HOST_REPLAY_SCALE");
  i64 repeat = SwitchNumber("PS2HOST_REPLAY_REPEAT").value_or(0);
  Sample sample = Sample::kNothing;
  std::optional<i64> stop_prim = SwitchNumber("PS2HOST_REPLAY_STOP_PRIM");
  bool natives = !SwitchPresent("PS2HOST_REPLAY_NO_NATIVE");
  bool split = GsThreads::ModeFromEnvironment() == GsThreads::Mode::kSplit;

  ReplayOptions() {
    if (const auto factor = SwitchText("PS2HOST_REPLAY_BLEND")) {
      // A switch that is present but empty asks for the midpoint.
      blend = factor->empty() ? 0.5f : std::strtof(factor->c_str(), nullptr);
    }
    if (const auto whom = SwitchText("PS2HOST_REPLAY_SAMPLE")) {
      // Any text but "renderer" selects the GS work.
      sample = whom == "renderer" ? Sample::kRenderer : Sample::kGsWork;
    }
  }
};

bool MakeOutputDirectory(const std::string& path) {
  if (MakeDirectories(path)) return true;
  Log("gs-replay: cannot create %s", path.c_str());
  return false;
}

// While it lives, the model traces into a file, provided that the file opens.
class TraceFile {
 public:
  TraceFile(gs::Trace& trace, const std::string& path)
      : trace_(trace), file_(platform::OpenStream(path, "w")) {
    // If the file does not open, the trace keeps its settings, and the destructor leaves them
    // alone too.
    if (file_ == nullptr) return;
    trace_.output = file_;
    trace_.enabled = true;
  }

  ~TraceFile() {
    if (file_ == nullptr) return;
    // Tracing ends before the file is closed. Whoever still executes commands must have been
    // waited for by then.
    trace_.enabled = false;
    trace_.output = stderr;
    std::fclose(file_);
  }

  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

 private:
  gs::Trace& trace_;
  std::FILE* file_;
};

// Keeps references to the stream, the options and the directory, which must outlive it.
class Replay {
 public:
  Replay(const gs::ReplayStream& stream, const ReplayOptions& options, const std::string& out_dir)
      : stream_(stream), options_(options), out_dir_(out_dir) {}

  int Run() {
    // Local memory is restored only here. Each timed pass therefore starts from what the pass
    // before it left behind.
    std::ranges::copy(stream_.memory(), model_.memory().bytes().begin());
    // The sampling flags are set before any thread starts, because the renderer's thread looks at
    // its flag to decide whether to sample itself.
    SampleRendererThread = options_.sample == ReplayOptions::Sample::kRenderer;
    SampleGsThread = options_.sample == ReplayOptions::Sample::kGsWork && options_.split;
    if (options_.gpu && !StartGpu()) return kReplayNoGpu;
    if (options_.split) StartGsThreads();

    WritingPass();
    if (options_.repeat > 0) TimedPasses();
    Settle();

    // Saving reads all of local memory, so the GPU side is told of a read of every block first.
    SyncGpuMemory(gs::kMemoryBlocks, false);
    all_written_ &= model_.SaveMemory(out_dir_ + "/gsmem.bin");
    if (!all_written_) return kReplayCannotWrite;
    Log("gs-replay: %d pictures to %s", pictures_, out_dir_.c_str());
    return kReplayDone;
  }

 private:
  bool StartGpu() {
    std::string error = "no renderer";
    // An empty hook means that no front end has been installed, and the message keeps its first
    // text.
    if (!gpu_.start || !gpu_.start(error)) {
      Log("gs-replay: no GPU (%s)", error.c_str());
      return false;
    }
    // A scale of 0 or below becomes 1. Without the switch the renderer keeps its own.
    if (options_.scale) gpu_.set_scale(std::max(static_cast<int>(*options_.scale), 1));
    // Run copied the captured memory straight into the model, so the GPU side has to hear that
    // every block was written.
    SyncGpuMemory(gs::kMemoryBlocks, true);
    return true;
  }

  void SyncGpuMemory(u32 end_block, bool written) {
    if (options_.gpu && model_.hooks.on_memory_access)
      model_.hooks.on_memory_access(0, end_block, written);
  }

  // The threads stop first because they can still hand the model work; after that, the remaining
  // jobs can be waited for.
  void Settle() {
    StopGsThreads();
    model_.FinishJobs();
  }

  void WritingPass() {
    const TraceFile trace(model_.trace(), JoinPath(out_dir_, "trace.txt"));
    try {
      Pass(true);
      // In split mode the GS threads may lag behind the pass. They have to catch up while the
      // trace file is still open.
      SyncGs("syncgs");
    } catch (...) {
      StopGsThreads();  // They must not go on tracing into a closed file.
      throw;
    }
  }

  void TimedPasses() {
    const bool sampled = options_.sample != ReplayOptions::Sample::kNothing;
    // Neither flag is set when the GS work is to be sampled without split mode. The calling thread
    // does that work, so the sampler starts on it.
    if (sampled && !SampleRendererThread && !SampleGsThread) StartSampler();
    SamplingActive = sampled;
    gs::PassTimer timer;
    for (i64 pass = 0; pass < options_.repeat; ++pass) timer.Time([this] { Pass(false); });
    // The averages run up to the report, so work that is still queued has to be finished to count
    // in them.
    Settle();
    SyncGpuMemory(1, false);  // Reading anything back waits until the GPU has done its part.
    timer.Report(pictures_);
    if (sampled) std::fputs(SampleReport(SampleTopFromEnvironment()).c_str(), stdout);
  }

  // Sends the records in stream order and numbers the pictures from 0 in every pass. When the stop
  // draw is reached it returns at once, so the current picture is not ended and the later ones are
  // not begun.
  void Pass(bool writes) {
    int picture = 0;
    for (const gs::StreamRecord& record : stream_.records()) {
      const std::span<const u32> words = stream_.WordsOf(record);
      switch (record.tag) {
        case RecordTag::kMesh:
          // One upload is enough, since the front end keeps its meshes by key; the timed passes go
          // without.
          if (writes && options_.gpu) UploadMesh(record.value, words);
          break;
        case RecordTag::kNative:
          if (options_.natives) SendNativeCall(words);
          break;
        case RecordTag::kPrivileged: GsPrivileged(record.target, record.value); break;
        case RecordTag::kRegister:
          SendGsRegister(static_cast<gs::Reg>(record.target), record.value);
          break;
        case RecordTag::kGifData:
          if (!FeedUntilStop(record.target, words)) return;
          break;
        case RecordTag::kPictureEnd: EndPicture(picture++, writes); break;
      }
    }
  }

  void UploadMesh(u64 key, std::span<const u32> words) {
    SyncGs("syncgs");  // The front end serves one thread at a time.
    gpu_.upload_mesh(key, words);
  }

  // Returns false once the draws have reached PS2HOST_REPLAY_STOP_PRIM.
  bool FeedUntilStop(u32 path, std::span<const u32> words) {
    // In split mode the draws are counted on another thread and lag behind the data sent, so the
    // stop switch has no effect there.
    if (!options_.stop_prim || options_.split) {
      SendGifData(path, words);
      return true;
    }
    while (!words.empty()) {
      // Sent a quadword at a time so that the count is checked after each: ten words go as 4, 4
      // and 2.
      const size_t count = std::min<size_t>(words.size(), gs::kWordsPerQuadword);
      SendGifData(path, words.first(count));
      if (model_.counters().draws >= static_cast<u64>(*options_.stop_prim)) return false;
      words = words.subspan(count);
    }
    return true;
  }

  void EndPicture(int picture, bool writes) {
    // The order matters: first the queued commands are executed, then the jobs that they started
    // are finished. Only then is the picture complete.
    SyncGs("syncgs");
    model_.FinishJobs();
    if (writes) {
      WritePicture(picture);
    } else if (options_.gpu) {
      gpu_.finish_picture(picture, nullptr);
    }
  }

  void WritePicture(int picture) {
    if (model_.trace().enabled)
      model_.trace().Write(Format("[gs] ---- vertical blank %d\n", picture));
    if (options_.gpu) {
      const std::string directory = JoinPath(out_dir_, Format("gpu_%d", picture));
      const bool made = MakeOutputDirectory(directory);
      // The renderer finishes the picture even when the directory could not be made; it just dumps
      // nothing, and the failure is remembered for the exit code.
      gpu_.finish_picture(picture, made ? &directory : nullptr);
      all_written_ &= made;
    } else if (ShownFrameBuffer(model_)) {
      // A picture that shows no frame buffer writes no file and is no failure, yet it is counted
      // below.
      all_written_ &= model_.SaveDisplayBmp(JoinPath(out_dir_, Format("replay_%d.bmp", picture)));
    }
    // Counted in the writing pass alone, so this is also the number of pictures in one timed pass.
    ++pictures_;
  }

  gs::Gs& model_ = gs::GetGs();
  const ReplayGpuHooks& gpu_ = GetReplayGpuHooks();
  const gs::ReplayStream& stream_;
  const ReplayOptions& options_;
  const std::string& out_dir_;
  int pictures_ = 0;
  // One failure makes this false for good, but the later files are still attempted.
  bool all_written_ = true;
};

}  // namespace

// One instance for the process. Its functions are empty until a front end sets them, which must
// happen before a replay that asks for the GPU.
ReplayGpuHooks& GetReplayGpuHooks() {
  static ReplayGpuHooks hooks;
  return hooks;
}

int ReplayGsStream(const std::string& file, const std::string& out_dir) {
  std::string error;
  const auto bytes = ReadWholeFile(file, kMaxStreamBytes, error);
  if (!bytes) {
    Log("gs-replay: cannot open %s", file.c_str());
    return kReplayCannotOpen;
  }
  gs::StreamError refusal;
  std::optional<gs::ReplayStream> stream = gs::ReplayStream::Parse(*bytes, refusal);
  if (!stream) {
    if (refusal.not_a_stream) {
      Log("gs-replay: not a replay stream");
    } else {
      Log("gs-replay: bad record at %zu%s", refusal.record_offset,
          refusal.cut_short ? " (the file ends inside it)" : "");
    }
    return kReplayBadStream;
  }
  // Made only after the stream has been accepted, so that a bad file leaves no directory behind.
  if (!MakeOutputDirectory(out_dir)) return kReplayCannotWrite;

  const ReplayOptions options;
  if (options.blend) stream = WithBlendedPictures(*stream, *options.blend);
  return Replay(*stream, options, out_dir).Run();
}

}  // namespace ps2host
