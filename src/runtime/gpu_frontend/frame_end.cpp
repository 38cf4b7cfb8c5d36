/*
 * Shows finished game frames and prepares the renderer for the next one. GpuFrameDone shows a
 * frame still pending, then, when pictures between frames are on, a blend of the last two frames,
 * and then closes the renderer's frame, applies a changed resolution and shows the new frame. The
 * steps share state in the front end: `queued_presentation` carries a picture queued before the
 * blend was drawn, and `last_target_ns` the time from which the blend is placed. ReadShownPicture
 * stands apart and copies the shown target to the CPU.
 */
#include "runtime/gpu_frontend/frame_end.h"

#include <cstdio>

#include "base/clock.h"
#include "base/profile.h"
#include "base/settings.h"
#include "base/timing.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/device_loss.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gs/between/blend.h"
#include "runtime/gs/between/recordings.h"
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
  // Stale rows below the visible part do no harm: with 448 rows shown, a first stale row of 448 is
  // accepted and one of 447 is not.
  if (target->needs_reload && target->stale_first_row < height) return nullptr;
  return target;
}

// The GPU image of the shown buffer, cut to the picture's size at the renderer's scale.
struct ShownImage {
  VkImage_T* image = nullptr;
  u32 layout = 0;
  u32 width = 0;
  u32 height = 0;
};

std::optional<ShownImage> FindShownImage(GpuFrontEndState& fe) {
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe.model());
  if (!shown || !ShownTarget(fe, *shown)) return std::nullopt;
  ShownImage found;
  if (!fe.gpu().DisplayTarget(shown->fbp, shown->fbw, static_cast<u32>(shown->psm), found.image,
                              found.layout, found.width, found.height)) {
    return std::nullopt;
  }
  const u32 scale = fe.gpu().GetScale();
  const u32 rows = std::min<u32>(gs::DisplayHeight(fe.model()), 448);
  // At scale 2 the picture is at most 1280 by 896. The minimum also keeps the cut inside a smaller
  // image.
  found.width = std::min(scale * 640, found.width);
  found.height = std::min(scale * rows, found.height);
  return found;
}

void ShowGpuFrame(GpuFrontEndState& fe, ps2gpu::Display& display, u64 target_ns) {
  // A message, then a movie that the host decodes, stand in for the game's picture.
  static ps2gpu::Picture message;  // Kept for its capacity.
  if (DrawMessageOverlay(message)) {
    display.PresentPicture(message.pixels.data(), static_cast<u32>(message.size.width),
                           static_cast<u32>(message.size.height));
    return;
  }
  if (const auto& video = GetWindowHooks().present_native_video; video && video(display)) return;

  if (const std::optional<ShownImage> shown = FindShownImage(fe)) {
    // A target time of zero means the picture is shown without pacing.
    if (target_ns != 0) {
      display.PresentImagePaced(shown->image, shown->layout, shown->width, shown->height,
                                target_ns);
    } else {
      display.PresentImage(shown->image, shown->layout, shown->width, shown->height);
    }
    return;
  }
  // Nothing of the GPU's to show: the software GS's picture of memory, written back first.
  MemoryForCpu(fe, 0, gpu_frontend::kBlocks, false, ~0u);
  std::vector<u32> pixels;
  u32 width = 0, height = 0;
  if (fe.model().ReadDisplay(pixels, width, height)) {
    display.PresentPicture(pixels.data(), width, height);
  } else {
    PresentBlankPicture(display);
  }
}

bool MessageShown() {
  MessageScreen& screen = GetMessageScreen();
  const std::lock_guard lock(screen.messageScreenMutex);
  return !screen.messageScreenPicture.empty() || !screen.messageScreenLines.empty();
}

// The time from one game frame to the next.
u64 FramePeriodNs() {
  const TimingControls& timing = GetTimingControls();
  // A multiplier of 2 or more comes before the refresh lock, and a locked period that is not
  // positive falls back to the vblank period.
  if (const u32 multiplier = timing.frame_rate.multiplier.load(); multiplier >= 2)
    return kVblankPeriodNs / multiplier;
  if (timing.refresh_lock.locked.load()) {
    if (const double period = timing.refresh_lock.period_ns.load(); period > 0)
      return static_cast<u64>(period);
  }
  return kVblankPeriodNs;
}

// Runs the frame's input again from the state it left, queues its picture with the display, and
// shows a picture blended half way from the frame before, half a frame after the last one shown.
// The model is left as it was; the GPU's targets hold the frame as the game drew it.
void ShowPictureBetween(GpuFrontEndState& fe, ps2gpu::Display& display) {
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe.model());
  if (!shown || shown->fbw == 0) return;
  gs::Gs& model = fe.model();
  const gs::GifRecording& current = fe.between.recordings[fe.between.current];
  // There are two recordings, so flipping the low bit of the index gives the other one, the frame
  // before.
  const gs::GifRecording& previous = fe.between.recordings[fe.between.current ^ 1];
  // The replays below must not be recorded into `current` while it is being read. NextRecording
  // attaches a recorder again afterwards.
  model.SetRecorder(nullptr);
  const std::unique_ptr<gs::Gs::State> saved = model.SaveState();
  gs::ReplayRecordedInput(model, current);

  if (const std::optional<ShownImage> image = FindShownImage(fe)) {
    // The real frame is queued now, because the blended replay below draws over its target.
    // ShowPendingFrame presents the slot later; a negative slot means nothing was queued, and the
    // frame is then shown from its target.
    const i32 slot =
        display.TryPresentImage(image->image, image->layout, image->width, image->height);
    if (slot >= 0) fe.queued_presentation = slot;
  }

  gs::GifRecording blended;
  const gs::BlendWindow window =
      gs::BlendWindow::Around(gs::XyOffset::Decode(model.registers().contexts[0].xyoffset));
  gs::BlendPass(previous, current, 0.5f, blended, window);
  gs::ReplayRecordedInput(model, blended);
  // `last_target_ns` still belongs to the frame before. With a period of 16,000,000 ns, the blend
  // is due 8,000,000 ns after that frame; if that frame was not paced, neither is the blend.
  ShowGpuFrame(fe, display, fe.last_target_ns != 0 ? fe.last_target_ns + FramePeriodNs() / 2 : 0);
  // This replay draws the real frame over the blend in the GPU's targets. It changes the model
  // too, so the saved state is restored last.
  gs::ReplayRecordedInput(model, current);
  model.RestoreState(*saved);
}

// The recording just filled becomes the previous one, and the older is emptied for reuse. It must
// therefore run after ShowPictureBetween, which reads both.
void NextRecording(GpuFrontEndState& fe) {
  fe.between.current ^= 1;
  gs::GifRecording& next = fe.between.recordings[fe.between.current];
  next.Clear();
  fe.model().SetRecorder(&next);
}

}  // namespace

u32 WantedInternalResolution() {
  const std::string resolution = Settings::Get("resolution", "original");
  u32 factor = 1;
  if (resolution == "display") {
    const ps2gpu::Display* display = CurrentDisplay();
    const i32 window = display ? display->WindowHeight() : 0;
    // Rounds the window height to the nearest multiple of 448, from 2 up to 6: 671 rows stay at 1,
    // 672 give 896 / 448 = 2, and 1440 give 1664 / 448 = 3.
    if (window + 224 > 895) factor = std::min<u32>(static_cast<u32>(window + 224) / 448, 6);
  } else if (resolution.size() == 2 && resolution[1] == 'x' && resolution[0] >= '2' &&
             resolution[0] <= '6') {
    factor = static_cast<u32>(resolution[0] - '0');
  }
  // The cap applies after supersampling: "6x" with a supersampling factor of 2 gives 8, not 12.
  return std::min<u32>(factor * SupersamplingFactor(), 8);
}

void SetInternalResolution(GpuFrontEndState& fe, u32 factor) {
  // Pixels that exist only on the GPU go to memory before the scale changes, since the loop below
  // marks every target for reload and clears its dirty flag. Without this step they would be lost.
  for (auto& [key, target] : fe.targets.all())
    if (target.dirty) WriteBackTarget(fe, target);
  fe.gpu().SetScale(factor);
  for (auto& [key, target] : fe.targets.all()) {
    target.dirty = false;
    target.needs_reload = true;
    target.reason = gpu_frontend::ReloadReason::kNew;
    // The whole target counts as stale from row 0 on, while the dirty range is made empty by a
    // start of kNoBlock and an end of 0.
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
  // Cleared before the display is looked up, so a frame that finishes without a display is
  // dropped, not shown late.
  fe.frame_pending = false;
  ps2gpu::Display* display = CurrentDisplay();
  if (!display) return;
  u64 target = 0;
  const bool unpaced = VirtualClockActive() || GetTimingControls().frame_rate.unlocked.load();
  // Pictures between frames are paced even when the setting is off, as their times are derived
  // from the target stored below.
  if (!unpaced && (fe.between.on || Settings::GetBool("frame_pacing", true))) {
    target = FrameDueTime(fe.pending_frame);
  } else {
    display->SetPacingTarget(0);
  }
  // A message takes precedence over a queued picture, because PresentQueued would show the game's
  // frame without it.
  if (fe.queued_presentation < 0 || MessageShown()) {
    ShowGpuFrame(fe, *display, target);
  } else {
    display->PresentQueued(static_cast<u32>(fe.queued_presentation), target);
  }
  // A queued slot serves one frame only; the next has to queue its own.
  fe.queued_presentation = -1;
  fe.last_target_ns = target;
}

void StartPicturesBetween(GpuFrontEndState& fe) {
  fe.between.on = true;
  fe.between.current = 0;
  fe.between.recordings[0].Clear();
  fe.between.recordings[1].Clear();
  // Recording starts in slot 0, matching `current`. The other slot stays empty until the next
  // frame, which holds back the first blend.
  fe.model().SetRecorder(&fe.between.recordings[0]);
}

void EndRendererFrame(GpuFrontEndState& fe, u64 frame) {
  DumpFramePasses(fe);
  fe.frame_being_drawn = frame + 1;
  fe.frame_effect = false;
  const ProfileZone zone(Zone::kGpuDrawing);
  fe.gpu().EndFrame();
}

void GpuFrameDone(GpuFrontEndState& fe, u64 frame) {
  // Static, so that what the recovery has noted carries over from one frame to the next.
  static DeviceLossRecovery recovery;
  recovery.Check(fe, frame, MonotonicNanoseconds());
  ShowPendingFrame(fe);
  if (fe.between.on) {
    ps2gpu::Display* display = CurrentDisplay();
    const auto holds_input = [](const gs::GifRecording& recording) {
      return !recording.records.empty();
    };
    // Blending needs input from two frames, so no picture is made until both recordings hold
    // records.
    if (display && fe.gpu_instead && !VirtualClockActive() &&
        std::ranges::all_of(fe.between.recordings, holds_input)) {
      ShowPictureBetween(fe, *display);
    }
    // Runs even when no blend was shown, so that each recording holds the input of a single frame.
    NextRecording(fe);
  }

  EndRendererFrame(fe, frame);
  // Compared at every frame end, after the renderer's frame is closed, so a changed setting or
  // window height takes effect between frames.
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
  // Stale rows rule the picture out only when the GPU draws instead of the software GS.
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
      // Source rows are `w` pixels apart, while the output is packed at the cut width.
      const u32 pixel = full[size_t{y} * static_cast<u32>(w) + x];
      // Swaps the first and third bytes and keeps the other two: 0xFF112233 becomes 0xFF332211.
      pixels[size_t{y} * width + x] =
          (pixel & 0xFF00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
    }
  }
  return true;
}

}  // namespace ps2host
