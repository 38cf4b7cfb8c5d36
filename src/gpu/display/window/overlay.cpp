/*
 * Keeps the text lines and the panel flag in one static OverlayState and turns them into the
 * single image that the display lays over the picture. SetOverlayLines stores lines and calls
 * RefreshOverlay, which adds the counters, compares with what was last shown and paints when
 * something changed. A panel from ShowOverlayPanel takes the same image, so text refreshes stop
 * while it is up and its removal forces a repaint.
 */
#include "gpu/display/window/overlay.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/clock.h"
#include "base/settings.h"
#include "base/text.h"
#include "gpu/display/native.h"
#include "gpu/display/window/window.h"
#include "gpu/gpu_times.h"

namespace ps2host {
namespace {

using Lines = std::vector<std::string>;
using ps2gpu::Display;

constexpr char kHiddenHighlightMark = '\x01';
constexpr ps2gpu::Size kLargestText{1280, 720};
constexpr u32 kBackground = 0xFF101420;
constexpr u32 kHighlightColour = 0xFFFFD23C;
constexpr u32 kFirstLineColour = 0xFF78BEFF;
constexpr u32 kLineColour = 0xFFEBEBEB;

class GpuLoadMeter {
 public:
  // Per cent since the previous call; nothing without one to compare with.
  std::optional<int> Sample() {
    const u64 busy_ns = ps2gpu::GpuBusyTime();
    const u64 now_ns = MonotonicNanoseconds();
    const u64 previous_busy_ns = std::exchange(busy_ns_, busy_ns);
    const u64 elapsed_ns = now_ns - std::exchange(sampled_ns_, now_ns);
    // Both new readings are stored by now, so a call that answers nothing still gives the next one
    // its base. A previous 0 covers the first call.
    if (previous_busy_ns == 0 || busy_ns < previous_busy_ns || elapsed_ns == 0) return std::nullopt;
    // Half the elapsed time is added to round to the nearest: 11 ms busy in 16 ms is 68.75 and
    // gives 69.
    return static_cast<int>((100 * (busy_ns - previous_busy_ns) + elapsed_ns / 2) / elapsed_ns);
  }

 private:
  u64 busy_ns_ = 0;
  u64 sampled_ns_ = 0;
};

struct OverlayState {
  Lines overlayLines;
  Lines shownOverlayLines;  // With the FPS and GPU lines.
  bool panelShown = false;
  GpuLoadMeter gpu_load;
};

OverlayState& State() {
  static OverlayState state;
  return state;
}

void AppendCounters(Lines& lines, const Display& display) {
  if (!Settings::GetBool("fps_counter", false)) return;
  const double fps = display.GetShownFps();
  lines.push_back(fps > 0 ? Format("FPS %.1f", fps) : "FPS --");
  if (!Settings::GetBool("fps_detail", false)) return;
  if (const auto load = State().gpu_load.Sample()) lines.push_back(Format("GPU %d%%", *load));
}

ps2gpu::Picture PaintLines(const Lines& lines, i32 window_height) {
  // A window 1080 pixels high gives 22 pixel lines with an 18 pixel font; below 672 the minimum of
  // 14 holds.
  const i32 line_height = std::max(14, window_height / 48);
  const i32 font_height = line_height - 4;

  std::vector<ps2gpu::TextRun> runs;
  i32 widest = 0;
  i32 top = line_height / 4;
  for (std::string_view text : lines) {
    u32 colour = runs.empty() ? kFirstLineColour : kLineColour;
    if (text.starts_with('>') || text.starts_with(kHiddenHighlightMark)) colour = kHighlightColour;
    if (text.starts_with(kHiddenHighlightMark)) text.remove_prefix(1);
    runs.push_back({text, line_height / 2, top, colour});
    widest = std::max(widest, ps2gpu::MeasureText(text, font_height));
    top += line_height;
  }
  const i32 height = line_height * static_cast<i32>(lines.size()) + line_height / 2;
  // The line height added to the widest text makes a margin of half a line on both sides.
  const ps2gpu::Size size{std::min(widest + line_height, kLargestText.width),
                          std::min(height, kLargestText.height)};
  return ps2gpu::PaintText(runs, font_height, size, kBackground);
}

void PlacePanel(Display& display, std::optional<PanelPlacement> placement) {
  display.SetOverlayCentered(placement == PanelPlacement::kCentre);
  // An empty optional compares unequal to kCentre, so it needs its own test here; in the two other
  // calls it already gives false.
  display.SetOverlayAtEdge(placement && placement != PanelPlacement::kCentre);
  display.SetOverlayRightAligned(placement == PanelPlacement::kRightEdge);
}

}  // namespace

void SetOverlayLines(Lines lines) {
  State().overlayLines = std::move(lines);
  RefreshOverlay(false);
}

void RefreshOverlay(bool force) {
  OverlayState& state = State();
  if (state.panelShown) return;
  Display* display = CurrentDisplay();
  Lines lines = state.overlayLines;
  if (display) AppendCounters(lines, *display);
  if (!force && lines == state.shownOverlayLines) return;
  state.shownOverlayLines = lines;
  if (!display) return;

  display->SetOverlayRightAligned(false);
  auto picture = lines.empty() ? ps2gpu::Picture{} : PaintLines(lines, display->WindowHeight());
  display->SetOverlayImage(std::move(picture.pixels), picture.size.width, picture.size.height);
}

void ShowOverlayPanel(std::vector<u32> pixels, u32 width, u32 height, PanelPlacement placement) {
  Display* display = CurrentDisplay();
  if (!display) return;
  if (!pixels.empty()) {
    State().panelShown = true;
    PlacePanel(*display, placement);
    display->SetOverlayImage(std::move(pixels), static_cast<i32>(width), static_cast<i32>(height));
  } else if (std::exchange(State().panelShown, false)) {
    display->SetOverlayImage({}, 0, 0);
    PlacePanel(*display, std::nullopt);
    // The flag is already down, or RefreshOverlay would return at once. Forced, because the lines
    // may equal the last ones shown though the panel has replaced their image.
    RefreshOverlay(true);
  }
}

}  // namespace ps2host
