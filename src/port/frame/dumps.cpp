/*
 * Saves what the options chose of a frame, in two separate steps. DumpDue says whether a frame's
 * picture is wanted and WriteDump writes it, together with VU1's memories, and counts it against
 * the limit. RunGsSteps checks its own frames and needs no picture folder. A picture comes from
 * the first hook that has one, and from the GS's display otherwise.
 */
#include "port/frame/dumps.h"

#include <algorithm>
#include <cinttypes>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "port/frame/hooks.h"
#include "runtime/gs/display.h"
#include "runtime/gs/gs.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// With a trace frame of 100, the trace goes on at the end of frame 99 and off at the end of 105,
// so it covers frames 100 to 105.
constexpr u64 kTracedFramesAfter = 5;

std::optional<u64> FrameOrNone(i64 frame) {
  return frame >= 0 ? std::optional(static_cast<u64>(frame)) : std::nullopt;
}

bool Write(const std::string& path, std::span<const u8> bytes) {
  std::string ignored;
  return WriteWholeFile(path, bytes, ignored);
}

// The picture that the player sees.
bool WritePicture(const std::string& path) {
  const FrameHooks& hooks = GetFrameHooks();
  std::vector<u32> pixels;
  u32 width = 0;
  u32 height = 0;
  for (const FramePictureSource* source : {&hooks.message_picture, &hooks.video_picture}) {
    if (*source && (*source)(pixels, width, height)) {
      return Write(path, gs::EncodeBmp(pixels, width, height));
    }
  }
  return gs::GetGs().SaveDisplayBmp(path);
}

}  // namespace

// The queued jobs have to finish before the hook is told of an access to the whole of memory, or
// what they draw could come after it.
gs::Gs& UpToDateGs() {
  gs::Gs& model = gs::GetGs();
  model.FinishJobs();
  if (model.hooks.on_memory_access) model.hooks.on_memory_access(0, gs::kMemoryBlocks, false);
  return model;
}

FrameDumps::FrameDumps(const HostOptions& options)
    : folder_(options.frames),
      every_(static_cast<u64>(std::max(options.frames_every, 1))),
      from_(static_cast<u64>(options.frames_from)),
      dumps_left_(static_cast<u32>(options.frames_limit)),
      memory_frame_(FrameOrNone(options.gs_dump_frame)),
      trace_frame_(FrameOrNone(options.gs_trace_frame)) {}

// Multiples are counted from frame 0, not from from_: every 10 frames from 25 on gives 30, 40 and
// so on.
bool FrameDumps::DumpDue(u64 frame) const {
  return !folder_.empty() && dumps_left_ > 0 && frame >= from_ && frame % every_ == 0;
}

// Call it only when DumpDue holds, since the count must not go below 0. A picture that could not
// be written does not use up the limit. The VU1 files have fixed names, so a later dump goes to
// the same two files.
void FrameDumps::WriteDump(u64 frame) {
  if (WritePicture(folder_ + Format("/frame_%06" PRIu64 ".bmp", frame))) --dumps_left_;
  const std::span<const VuVector> data = Vu1().Data();
  Write(folder_ + "/vu1_micro.bin", Vu1().micro);
  Write(folder_ + "/vu1_data.bin", {reinterpret_cast<const u8*>(data.data()), data.size_bytes()});
}

void FrameDumps::RunGsSteps(u64 frame) const {
  if (memory_frame_ == frame) DumpGsMemory(frame);
  if (trace_frame_) MoveTraceWindow(frame);
}

void FrameDumps::DumpGsMemory(u64 frame) const {
  const std::string path =
      (folder_.empty() ? "." : folder_) + Format("/gsmem_%" PRIu64 ".bin", frame);
  if (UpToDateGs().SaveMemory(path)) {
    Log("[gs] local memory after frame %" PRIu64 " written to %s", frame, path.c_str());
  }
}

void FrameDumps::MoveTraceWindow(u64 frame) const {
  gs::Trace& trace = gs::GetGs().trace();
  if (frame + 1 == *trace_frame_) trace.enabled = true;
  if (frame == *trace_frame_ + kTracedFramesAfter) trace.enabled = false;
  // This runs at the end of a frame, so the heading names the one that follows.
  if (trace.enabled) trace.Write(Format("[gs] ---- frame %" PRIu64 "\n", frame + 1));
}

}  // namespace ps2host
