/*
 * Runs the settings panel that opens over the game. Each tick polls the buttons, opens or closes
 * the panel or passes the input on, and repaints last, so a change shows in the same tick. A
 * repaint compares a text key of what would be seen with the last one and stops there if they
 * match; otherwise it draws over a copy of a cached background and hands the picture to the
 * window. One static GameOverlay holds the state between ticks.
 */
#include "ui/settings/overlay/tick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/overlay.h"
#include "gpu/display/window/window.h"
#include "ui/prompts/selection.h"
#include "ui/settings/buttons.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/draw.h"
#include "ui/settings/overlay/input.h"
#include "ui/settings/panel_dump.h"
#include "ui/settings/values.h"

namespace gv2::ui {
namespace {

constexpr i32 kNoDisplayWidth = 1280, kNoDisplayHeight = 720;
constexpr i32 kNarrowestPanel = 240;

struct GameOverlay {
  bool open = false;
  // Set by the tick that closes the panel and kept until no button is down; meanwhile the overlay
  // still reports itself open.
  bool release_wait = false;
  SettingsOverlayState state;
  MenuButtonRepeat repeat;
};

GameOverlay& Overlay() {
  static GameOverlay overlay;
  return overlay;
}

// Tab, row and scroll are kept, so the panel opens again where it was left. A capture or drag is
// dropped, and an empty picture replaces the panel's last one.
void Close() {
  GameOverlay& overlay = Overlay();
  overlay.open = false;
  overlay.state.EndCaptureAndDrag();
  overlay.state.render_key.clear();
  ps2host::ShowOverlayPanel({}, 0, 0, ps2host::PanelPlacement::kLeftEdge);
}

// What the panel would show; a frame that would look the same is not drawn again. Every row's
// value counts, so a change made by a hotkey or a capture still shows.
std::string PanelKey(const SettingsOverlayState& state, std::span<const SettingsTabRows> tabs,
                     i32 window_width, i32 window_height) {
  const i32 hold = MissionLoopActive && MissionPausedForMenu ? 1 : 0;
  // The text drops out of the key once the notice has expired, and that change alone causes the
  // repaint that removes it.
  const std::string notice = state.NoticeShown() ? state.notice : "";
  std::string key = ps2host::Format(
      "%d/%d/%d/%d/%d/%d/%dx%d/%s", state.tab, state.row, state.scroll, state.capture_row,
      static_cast<int>(CurrentPromptFamily()), hold, window_width, window_height, notice.c_str());
  // state.tab must already be in range here; RenderSettingsPanel clamps it first.
  for (const SettingItem* row : tabs[static_cast<size_t>(state.tab)].rows) {
    key.append("|").append(SettingValueText(*row, false));
  }
  return key;
}

struct OverlayBackground {
  i32 width = 0;
  i32 height = 0;
  std::vector<Pixel> pixels;
};

// Dark amber, lighter toward the upper right, with the scan lines of a 720-line raster, four faint
// rays and a lit right edge. Made again only for another size.
void PaintBackground(OverlayBackground& background, i32 q, i32 p) {
  background.pixels.assign(static_cast<size_t>(q) * p, 0);
  const auto fq = static_cast<float>(q), fp = static_cast<float>(p);
  for (i32 y = 0; y < p; ++y) {
    const float fy = static_cast<float>(y);
    const float dy = (fy - 0.36f * fp) / std::max(0.72f * fp, 1.0f);
    // Maps each row to a 720-line raster and darkens every third line of that. At a height of
    // 1440, two rows share a line, so rows 0 and 1 are dark and 2 to 5 are not. The small addition
    // keeps a rounding error from dropping a row to the line before.
    const bool dark_line = static_cast<i64>(std::floor(fy * (720 / fp) + 0.0001f)) % 3 == 0;
    for (i32 x = 0; x < q; ++x) {
      const float fx = static_cast<float>(x);
      const float dx = (fx - 0.85f * fq) / std::max(1.15f * fq, 1.0f);
      const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      float r = 0, g = 0, b = 0;
      // Two straight runs of colour that meet at 0.55 of the distance: the first ends at 28, 13,
      // 5, just where the second begins, so no seam shows. Changing one end means changing the
      // other.
      if (d < 0.55f) {
        const float u = d / 0.55f;
        r = 66 - 38 * u, g = 33 - 20 * u, b = 11 - 6 * u;
      } else {
        const float u = (d - 0.55f) / 0.45f;
        r = 28 - 13 * u, g = 13 - 6 * u, b = 5 - 2 * u;
      }
      // Scan lines lose 12%, and the left quarter darkens further, by 16% at the very edge and by
      // nothing from a quarter of the width on.
      const float fade = (dark_line ? 0.88f : 1.0f) *
                         (1 - 0.16f * std::max(1 - fx / std::max(0.25f * fq, 1.0f), 0.0f));
      const auto channel = [&](float v) {
        return static_cast<u32>(std::clamp(v * fade, 0.0f, 255.0f));
      };
      background.pixels[static_cast<size_t>(y) * q + x] =
          ToPixel(Rgba(channel(r), channel(g), channel(b)));
    }
  }
  // Draws straight into background.pixels, so the rays and the edge become part of the cached
  // picture.
  UiCanvas canvas{q, p, background.pixels};
  const float k = std::min(fp / 720, fq / 540);
  for (const UiPoint end : {UiPoint{-0.40f * fq, 1.15f * fp}, UiPoint{-0.50f * fq, 0.55f * fp},
                            UiPoint{-0.50f * fq, -0.05f * fp}, UiPoint{0.25f * fq, -0.35f * fp}}) {
    canvas.DrawLine(1.12f * fq, 0.34f * fp, end.x, end.y, 0x28D86F1D, std::max(k, 1.0f));
  }
  const i32 a = std::max(Nearest(6 * k), 4), b = std::max(Nearest(2 * k), 2);
  if (q - a - b > 0) canvas.FillGradientRect(q - a - b, 0, a, p, 0x00FFB43F, 0x40FFB43F);
  for (i32 y = 0; y < p; ++y) {
    Pixel* row = &background.pixels[static_cast<size_t>(y) * q];
    for (i32 x = std::max(q - b, 0); x < q; ++x) row[x] = ToPixel(0xFFC49F2C);
    const Pixel edge = row[q - 1];
    // Moves a channel 220/255 of the way to its target, with 127 added to round: 196 toward 255
    // gives 63087 / 255 = 247.
    const auto blend = [](u32 c, u32 target) { return (c * 35 + target * 220 + 127) / 255; };
    row[q - 1] = ToPixel(
        Rgba(blend(edge >> 16 & 0xFF, 255), blend(edge >> 8 & 0xFF, 224), blend(edge & 0xFF, 95)));
  }
  background.width = q;
  background.height = p;
}

}  // namespace

SettingsOverlayState& GameOverlayState() { return Overlay().state; }

PanelSize SettingsPanelSize(i32 window_width, i32 window_height) {
  const i32 height = std::max(window_height, 240);
  // Three quarters of the height is the 540 by 720 shape that the in-game layout is made for; 45%
  // of the window's width caps it. A 1920 by 1080 window gives the smaller of 810 and 864.
  const i32 natural = std::min(Nearest(0.75f * static_cast<float>(height)),
                               Nearest(0.45f * static_cast<float>(window_width)));
  // The panel is at least 320 wide, or as wide as a window narrower than that: a 600 by 1000
  // window wants 270 and gets 320, a 200 wide one gets 200.
  const i32 least = std::min(std::max(window_width, 1), 320);
  i32 width = natural;
  if (std::max(least, window_width) < width) width = window_width;
  if (width <= least) width = least;
  return {width, height};
}

void RenderSettingsPanel(bool force) {
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  const i32 window_width = display ? display->WindowWidth() : kNoDisplayWidth;
  const i32 window_height = display ? display->WindowHeight() : kNoDisplayHeight;
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(false);
  if (tabs.empty()) return;
  SettingsOverlayState& state = Overlay().state;
  state.tab = std::clamp(state.tab, 0, static_cast<i32>(tabs.size()) - 1);
  std::string key = PanelKey(state, tabs, window_width, window_height);
  if (!force && key == state.render_key) return;
  // Stored before drawing, which may still move the row or the scroll into range; the next tick
  // then sees another key and paints once more.
  state.render_key = std::move(key);

  const PanelSize size = SettingsPanelSize(window_width, window_height);
  // Only a window narrower than this gives such a size, and nothing is drawn for it.
  if (size.width < kNarrowestPanel) return;
  static OverlayBackground background;
  if (background.width != size.width || background.height != size.height ||
      background.pixels.size() != static_cast<size_t>(size.width) * size.height) {
    PaintBackground(background, size.width, size.height);
  }
  // A copy, so the text and rows drawn next do not end up in the cached background.
  std::vector<Pixel> pixels = background.pixels;
  UiCanvas canvas{size.width, size.height, pixels};
  DrawSettingsOverlay(canvas, state, false);
  // Must come before the call below, which moves the pixels away.
  DumpPanelPicture(pixels, size.width, size.height);
  ps2host::ShowOverlayPanel(std::move(pixels), static_cast<u32>(size.width),
                            static_cast<u32>(size.height), ps2host::PanelPlacement::kLeftEdge);
}

void OpenSettingsOverlay() {
  GameOverlay& overlay = Overlay();
  if (overlay.open) return;
  if (const auto& release = GetSettingsHooks().release_mouse_camera) release();
  overlay.open = true;
  overlay.state.EndCaptureAndDrag();
  // A notice from the last time the panel was open could still be running, because frame_counter
  // also advances while it is closed.
  overlay.state.notice.clear();
  overlay.state.render_key.clear();
  ps2host::Log("[settings] open");
  RenderSettingsPanel(true);
}

bool IsSettingsOverlayOpen() { return Overlay().open || Overlay().release_wait; }

void SettingsOverlayTick() {
  GameOverlay& overlay = Overlay();
  // Advances on every tick, open or not, as deadlines are compared with it; the button repeat
  // below goes by the clock instead.
  ++overlay.state.frame_counter;
  const SettingsOverlayButtons down = PollSettingsOverlayButtons();
  const MenuButtonEvents events = overlay.repeat.Update(down, ps2host::MonotonicNanoseconds());
  const bool was_open = overlay.open;

  // The tick that toggles the panel passes no other input on, so buttons pressed along with the
  // toggle do not act on a setting.
  if (events.went_down[MenuButton::Toggle]) {
    if (overlay.open) {
      Close();
    } else {
      OpenSettingsOverlay();
    }
  } else if (overlay.open) {
    const ps2gpu::Display* display = ps2host::CurrentDisplay();
    PanelSize size = SettingsPanelSize(kNoDisplayWidth, kNoDisplayHeight);
    ps2gpu::MouseInput pointer;
    if (display != nullptr) {
      // The same size that RenderSettingsPanel works out, so the layout used for clicks matches
      // the picture.
      size = SettingsPanelSize(display->WindowWidth(), display->WindowHeight());
      if (display->WindowWidth() != 0 && display->WindowHeight() != 0) {
        // A failed or invalid reading is replaced by a default one, so no half-filled values reach
        // the input code.
        if (!ps2host::ReadGameMouse(pointer) || !pointer.valid) pointer = {};
      }
    }
    if (HandleSettingsOverlayInput(overlay.state, false, events.went_down, events.fired, pointer,
                                   size.width, size.height)) {
      Close();
    }
  }

  // Comparing with the start of the tick catches both ways of closing, the toggle and the input.
  // If no button is down by then, the wait ends in this same tick.
  if (was_open && !overlay.open) overlay.release_wait = true;
  if (overlay.release_wait) overlay.release_wait = down.Any();
  if (overlay.open) RenderSettingsPanel(false);
}

}  // namespace gv2::ui
