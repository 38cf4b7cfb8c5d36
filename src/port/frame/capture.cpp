/*
 * A request is only a flag, which the EE thread takes at the next frame end. Starting opens the
 * streams and lends them to the GS model, which fills them during the following frames; finishing
 * takes them back, closes them and adds the pictures, the GS memory and the description.
 * `last_frame_` marks a running capture and says when it ends. One file that fails does not stop
 * the others: the log names those that are missing.
 */
#include "port/frame/capture.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/log.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/file.h"
#include "platform/machine.h"
#include "port/frame/dumps.h"
#include "port/frame/hooks.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/producers.h"

namespace ps2host {
namespace {

constexpr i64 kLeastFrames = 2;
// Must not exceed kLeastFrames, or a short capture would end before the last frame whose passes
// are saved.
constexpr u64 kFramesWithPasses = 2;

constexpr char kGuideToFiles[] =
    "files: screen.bmp (as drawn, at the internal resolution), screen_1x.bmp (the PS2's 640x448), "
    "passes/ (each target as a pass left it, at 1x), gsmem.bin (GS local memory after the frame), "
    "trace.txt (the frame's GS packets and primitives), replay.bin (the "
    "frames' GS stream: --gs-replay, PS2HOST_REPLAY_GPU, PS2HOST_REPLAY_SCALE, "
    "PS2HOST_REPLAY_STOP_PRIM)\n";

std::atomic<bool> requested{false};

u64 CaptureLength() {
  static const i64 frames = SwitchNumber("PS2HOST_CAPTURE_FRAMES").value_or(kLeastFrames);
  // The maximum is taken while the number is signed, so a negative setting becomes 2 and not a
  // huge count.
  return static_cast<u64>(std::max(frames, kLeastFrames));
}

std::string NewFolderName(u64 first_frame) {
  const std::tm now = platform::LocalTimeNow();
  const std::string name =
      Format("%04d%02d%02d-%02d%02d%02d-frame%" PRIu64, now.tm_year + 1900, now.tm_mon + 1,
             now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, first_frame);
  return JoinPath(JoinPath(GetGameIdentity().data_dir, "captures"), name);
}

bool WriteInfo(const std::string& path, u64 frame, const std::string& shown) {
  const std::string text = Format("frame %" PRIu64 "\n%s\nresolution setting: %s\n", frame,
                                  shown.c_str(), Settings::Get("resolution", "original").c_str());
  std::string error;
  return WriteWholeFile(path, AsBytes(text + kGuideToFiles), error);
}

}  // namespace

void RequestCapture() { requested = true; }

void FrameCapture::StartIfRequested(u64 frame) {
  static const std::optional<i64> chosen_frame = SwitchNumber("PS2HOST_CAPTURE_FRAME");
  // The exchange stands first so that a request is always used up, even when the chosen frame
  // matches or a capture is running. Without the switch the optional is empty and equals no frame.
  const bool wanted = requested.exchange(false) || chosen_frame == static_cast<i64>(frame);
  const FrameHooks& hooks = GetFrameHooks();
  if (wanted && !last_frame_ && hooks.save_passes && hooks.save_shown_frame) Start(frame);
}

void FrameCapture::Start(u64 frame) {
  // This runs at the end of `frame`, so the first frame captured is the next one.
  folder_ = NewFolderName(frame + 1);
  std::error_code error;
  std::filesystem::create_directories(ToPath(PathOf("passes")), error);
  if (error) {
    Log("[capture] no directory %s: %s", folder_.c_str(), error.message().c_str());
    // `last_frame_` is still unset here, so no capture counts as running and a later request can
    // try again.
    return;
  }
  // With the default length, a start at the end of frame 120 captures 121 and 122, and EndsAt(122)
  // is then true.
  last_frame_ = frame + CaptureLength();

  SyncGs("syncgs");
  GetFrameHooks().save_passes(PathOf("passes"), frame + 1, frame + kFramesWithPasses);
  gs::Gs& model = UpToDateGs();
  replay_.reset(platform::OpenStream(PathOf("replay.bin"), "wb"));
  // The model borrows the stream, so `replay_` must stay open until FinishCapture. If it could not
  // be opened, CloseReplay reports the file as failed.
  model.StartCapture(replay_.get());
  trace_.reset(platform::OpenStream(PathOf("trace.txt"), "w"));
  if (trace_) {
    model.trace().output = trace_.get();
    model.trace().enabled = true;
    std::fprintf(trace_.get(), "[gs] ---- frame %" PRIu64 " (a capture)\n", frame + 1);
  }
  Log("[capture] frame %" PRIu64 " to %s", frame + 1, folder_.c_str());
}

void FrameCapture::Finish(u64 frame) {
  last_frame_.reset();
  std::string failed;
  // Joins the names of the files that failed, as in "trace.txt, gsmem.bin".
  const auto expect = [&failed](const char* name, bool written) {
    if (!written) failed += (failed.empty() ? "" : ", ") + std::string(name);
  };

  expect("replay.bin", CloseReplay());
  expect("trace.txt", CloseTrace());
  const std::string shown = GetFrameHooks().save_shown_frame(folder_);
  // The hook returns a text and no result for each picture, so the files themselves are looked
  // for.
  for (const char* name : {"screen.bmp", "screen_1x.bmp"}) expect(name, IsFile(PathOf(name)));
  expect("gsmem.bin", UpToDateGs().SaveMemory(PathOf("gsmem.bin")));
  expect("info.txt", WriteInfo(PathOf("info.txt"), frame, shown));

  if (failed.empty()) {
    Log("[capture] saved %s", folder_.c_str());
  } else {
    Log("[capture] %s is incomplete: could not write %s", folder_.c_str(), failed.c_str());
  }
}

std::string FrameCapture::PathOf(const char* name) const { return JoinPath(folder_, name); }

bool FrameCapture::CloseReplay() {
  if (!replay_) return false;
  const bool complete = gs::GetGs().FinishCapture();
  // fclose comes first so that the stream is closed even when the capture is incomplete. Its
  // result counts because buffered data may fail to be written only now, and release() prevents a
  // second close.
  return std::fclose(replay_.release()) == 0 && complete;
}

bool FrameCapture::CloseTrace() {
  if (!trace_) return false;
  gs::Trace& trace = gs::GetGs().trace();
  // The trace is switched off and pointed back to stderr before the close, or the model would keep
  // a pointer to a closed stream. The error flag, too, can be read only while the stream is open.
  trace.enabled = false;
  trace.output = stderr;
  const bool complete = std::ferror(trace_.get()) == 0;
  return std::fclose(trace_.release()) == 0 && complete;
}

}  // namespace ps2host
