#include "ui/settings/overlay/tick.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "base/text.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/overlay.h"
#include "gpu/display/window/window.h"
#include "ui/prompts/selection.h"
#include "ui/settings/buttons.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/draw.h"
#include "ui/settings/overlay/input.h"
#include "ui/settings/values.h"

namespace gv2::ui {
namespace {

constexpr i32 kNoDisplayWidth = 1280, kNoDisplayHeight = 720;

struct GameOverlay {
  bool open = false;
  bool release_wait = false;
  SettingsOverlayState state;
  MenuButtonRepeat repeat;
};

GameOverlay& Overlay() {
  static GameOverlay overlay;
  return overlay;
}

void Close() {
  GameOverlay& overlay = Overlay();
  overlay.open = false;
  overlay.state.EndCaptureAndDrag();
  overlay.state.render_key.clear();
  ps2host::ShowOverlayPanel({}, 0, 0, ps2host::PanelPlacement::kLeftEdge);
}

// What the panel would show; a frame that would look the same is not drawn again.
std::string PanelSummary(const SettingsOverlayState& state, PanelSize size) {
  std::string key =
      ps2host::Format("%dx%d t%d r%d s%d c%d n%d %s|%d%d|%d", size.width, size.height, state.tab,
                      state.row, state.scroll, state.capture_row, state.NoticeShown() ? 1 : 0,
                      state.notice.c_str(), MissionLoopActive.load() ? 1 : 0,
                      MissionPausedForMenu.load() ? 1 : 0, static_cast<int>(CurrentPromptFamily()));
  for (const SettingsTabRows& tab : BuildSettingsTabRows(false)) {
    key += '|';
    for (const SettingItem* row : tab.rows) key.append(SettingValueText(*row, false)).append(",");
  }
  return key;
}

}  // namespace

SettingsOverlayState& GameOverlayState() { return Overlay().state; }

PanelSize SettingsPanelSize(i32 window_width, i32 window_height) {
  const i32 height = std::max(window_height, 240);
  const i32 natural = std::min(Nearest(0.75f * static_cast<float>(height)),
                               Nearest(0.45f * static_cast<float>(window_width)));
  const i32 least = std::min(std::max(window_width, 1), 320);
  i32 width = natural;
  if (std::max(least, window_width) < width) width = window_width;
  if (width <= least) width = least;
  return {width, height};
}

void RenderSettingsPanel(bool force) {
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  const PanelSize size = display
                             ? SettingsPanelSize(display->WindowWidth(), display->WindowHeight())
                             : SettingsPanelSize(kNoDisplayWidth, kNoDisplayHeight);
  SettingsOverlayState& state = Overlay().state;
  std::string summary = PanelSummary(state, size);
  if (!force && summary == state.render_key) return;
  state.render_key = std::move(summary);

  std::vector<Pixel> pixels(static_cast<size_t>(size.width) * size.height, 0xF0140C06);
  UiCanvas canvas{size.width, size.height, pixels};
  DrawSettingsOverlay(canvas, state, false);
  ps2host::ShowOverlayPanel(std::move(pixels), static_cast<u32>(size.width),
                            static_cast<u32>(size.height), ps2host::PanelPlacement::kLeftEdge);
}

void OpenSettingsOverlay() {
  GameOverlay& overlay = Overlay();
  if (overlay.open) return;
  if (const auto& release = GetSettingsHooks().release_mouse_camera) release();
  overlay.open = true;
  overlay.state.EndCaptureAndDrag();
  overlay.state.notice.clear();
  overlay.state.render_key.clear();
  ps2host::Log("[settings] open");
  RenderSettingsPanel(true);
}

bool IsSettingsOverlayOpen() { return Overlay().open || Overlay().release_wait; }

void SettingsOverlayTick() {
  GameOverlay& overlay = Overlay();
  ++overlay.state.frame_counter;
  const SettingsOverlayButtons down = PollSettingsOverlayButtons();
  const MenuButtonEvents events = overlay.repeat.Update(down, ps2host::MonotonicNanoseconds());
  const bool was_open = overlay.open;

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
      size = SettingsPanelSize(display->WindowWidth(), display->WindowHeight());
      if (display->WindowWidth() != 0 && display->WindowHeight() != 0) {
        if (!ps2host::ReadGameMouse(pointer) || !pointer.valid) pointer = {};
      }
    }
    if (HandleSettingsOverlayInput(overlay.state, false, events.went_down, events.fired, pointer,
                                   size.width, size.height)) {
      Close();
    }
  }

  if (was_open && !overlay.open) overlay.release_wait = true;
  if (overlay.release_wait) overlay.release_wait = down.Any();
  if (overlay.open) RenderSettingsPanel(false);
}

}  // namespace gv2::ui
