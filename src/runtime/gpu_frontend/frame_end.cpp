#include "runtime/gpu_frontend/frame_end.h"

#include <cstdio>

#include "base/clock.h"
#include "base/profile.h"
#include "base/settings.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/window.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/device_loss.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gs/display.h"
#include "runtime/gs/ring/frame_timing.h"

namespace ps2host {
namespace {

using gpu_frontend::GpuTarget;
using gpu_frontend::TargetKind;

// The shown buffer's target, when the rows on screen are current.
GpuTarget* ShownTarget(GpuFrontEndState& fe, const gs::DispFb& shown) {
  GpuTarget* target =
      fe.targets.Find({shown.fbp, shown.fbw, static_cast<u32>(shown.psm), TargetKind::kColour});
  if (!target) return nullptr;
  const u32 height = std::min<u32>(gs::DisplayHeight(fe.model()), 448);
  if (target->needs_reload && target->stale_first_row < height) return nullptr;
  return target;
}

void ShowGpuFrame(GpuFrontEndState& fe, ps2gpu::Display& display, u64 target_ns) {
  if (const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe.model());
      shown && ShownTarget(fe, *shown)) {
    VkImage_T* image = nullptr;
    u32 layout = 0, width = 0, height = 0;
    if (fe.gpu().DisplayTarget(shown->fbp, shown->fbw, static_cast<u32>(shown->psm), image, layout,
                               width, height)) {
      const u32 scale = fe.gpu().GetScale();
      const u32 rows = std::min<u32>(gs::DisplayHeight(fe.model()), 448);
      width = std::min(scale * 640, width);
      height = std::min(scale * rows, height);
      if (target_ns != 0) {
        display.PresentImagePaced(image, layout, width, height, target_ns);
      } else {
        display.PresentImage(image, layout, width, height);
      }
      return;
    }
  }
  // Nothing of the GPU's to show: the software GS's picture of memory, written back first.
  MemoryForCpu(fe, 0, gpu_frontend::kBlocks, false, ~0u);
  std::vector<u32> pixels;
  u32 width = 0, height = 0;
  if (fe.model().ReadDisplay(pixels, width, height))
    display.PresentPicture(pixels.data(), width, height);
}

}  // namespace

u32 WantedInternalResolution() {
  const std::string resolution = Settings::Get("resolution", "original");
  u32 factor = 1;
  if (resolution == "display") {
    const ps2gpu::Display* display = CurrentDisplay();
    const i32 window = display ? display->WindowHeight() : 0;
    if (window + 224 > 895) factor = std::min<u32>(static_cast<u32>(window + 224) / 448, 6);
  } else if (resolution.size() == 2 && resolution[1] == 'x' && resolution[0] >= '2' &&
             resolution[0] <= '6') {
    factor = static_cast<u32>(resolution[0] - '0');
  }
  return std::min<u32>(factor * SupersamplingFactor(), 8);
}

void SetInternalResolution(GpuFrontEndState& fe, u32 factor) {
  for (auto& [key, target] : fe.targets.all())
    if (target.dirty) WriteBackTarget(fe, target);
  fe.gpu().SetScale(factor);
  for (auto& [key, target] : fe.targets.all()) {
    target.dirty = false;
    target.needs_reload = true;
    target.reason = gpu_frontend::ReloadReason::kNew;
    target.stale_first_row = 0;
    target.stale_end_row = gpu_frontend::kNoBlock;
    target.stale_pages.set();
    target.drawn_pages.reset();
    target.dirty_start = gpu_frontend::kNoBlock;
    target.dirty_end = 0;
    target.keep_detail = false;
    target.past_drawn_part = false;
    target.last_rect_valid = false;
    target.overlap_generation = 0;
  }
  ++fe.counters.generation;
  fe.NewMemoryGeneration();
  std::fprintf(stderr, "[gpu] internal resolution: %ux\n", factor);
}

void ShowPendingFrame(GpuFrontEndState& fe) {
  if (!fe.frame_pending) return;
  fe.frame_pending = false;
  ps2gpu::Display* display = CurrentDisplay();
  if (!display) return;
  const bool pacing = Settings::GetBool("frame_pacing", true);
  ShowGpuFrame(fe, *display, pacing ? FrameDueTime(fe.pending_frame) : 0);
}

void GpuFrameDone(GpuFrontEndState& fe, u64 frame) {
  static DeviceLossRecovery recovery;
  recovery.Check(fe, frame, MonotonicNanoseconds());
  ShowPendingFrame(fe);

  DumpFramePasses(fe);
  fe.frame_being_drawn = frame + 1;
  fe.frame_effect = false;
  {
    const ProfileZone zone(Zone::kGpuDrawing);
    fe.gpu().EndFrame();
  }
  if (const u32 wanted = WantedInternalResolution(); wanted != fe.gpu().GetScale())
    SetInternalResolution(fe, wanted);
  GpuFrameReport(fe, frame);

  fe.pending_frame = frame;
  fe.frame_pending = true;
  ShowPendingFrame(fe);
}

void GpuFrameDone(u64 frame) {
  if (GpuFrontEndState* fe = FrontEnd()) GpuFrameDone(*fe, frame);
}

bool ReadShownPicture(std::vector<u32>& pixels, u32& width, u32& height) {
  GpuFrontEndState* fe = FrontEnd();
  if (!fe) return false;
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe->model());
  if (!shown || (fe->gpu_instead && !ShownTarget(*fe, *shown))) return false;
  std::vector<u32> full;
  i32 w = 0, h = 0;
  if (!fe->gpu().ReadTarget(shown->fbp, shown->fbw, static_cast<u32>(shown->psm), full, w, h))
    return false;
  width = std::min<u32>(static_cast<u32>(w), 640);
  height = std::min<u32>(static_cast<u32>(h), 448);
  pixels.resize(size_t{width} * height);
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      const u32 pixel = full[size_t{y} * static_cast<u32>(w) + x];
      pixels[size_t{y} * width + x] =
          (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
    }
  }
  return true;
}

}  // namespace ps2host
