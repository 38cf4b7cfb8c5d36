// The PC menu panel's controller: once a frame it reads the keyboard, the first controller and the
// mouse, opens and closes the panel, moves the selection, changes values and captures a key or a
// button for a binding. It runs only while the game port has put no overlay in the PC menu's place.
// For the main thread.
#pragma once

#include <span>
#include <string>

#include "base/types.h"

namespace gv2::ui {

struct PcMenuInputs {
  bool toggle = false;
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool activate = false;
  bool back = false;
  bool tab_previous = false;
  bool tab_next = false;

  bool Any() const {
    return toggle || up || down || left || right || activate || back || tab_previous || tab_next;
  }
};

struct PcMenuState {
  bool open = false;
  bool held = false;  // Closed, but an input that closed it is still down.
  i32 top = 0;
  i32 selected = 0;
  i32 tab = 0;
  u64 frame = 0;
  PcMenuInputs previous;
  i32 capture_row = -1;  // The row that waits for its key or button.
  bool capture_armed = false;
  u64 capture_deadline = 0;
  bool dragging_volume = false;
};

PcMenuState& GetPcMenuState();

// Sizes in window pixels, scaled with the window's height.
struct PcMenuMetrics {
  float s = 1;
  i32 window_width = 1920;
  i32 window_height = 1080;
  i32 width = 0;
  i32 height = 0;
  i32 left = 0;
  i32 top = 0;
  i32 header = 0;
  i32 list_top = 0;
  i32 row_height = 0;
  i32 footer = 0;
  i32 visible_rows = 1;
  i32 tab_column = 0;
  i32 margin = 0;
  i32 value_left = 0;
  i32 bar_left = 0;
  i32 bar_right = 0;

  i32 T(i32 k) const { return static_cast<i32>(s * static_cast<float>(k)); }
};

PcMenuMetrics PcMenuMetricsFor(i32 window_width, i32 window_height);
// Of the current window, or of a 1920 x 1080 one without a display.
PcMenuMetrics CurrentPcMenuMetrics();

// Once per run of the window's per-frame work while no overlay holds the PC menu's place.
void PcMenuPanelTick();

void SwitchPcMenuTab(i32 delta);
void ChangePcMenuRow(i32 delta);
void SetVolumeFromBar(float x, i32 left, i32 right);

// The keys that a binding can take, in the order in which a capture looks for one.
std::span<const i32> CapturableKeys();
bool AnyCapturableKeyDown();

// Paints the open panel and hands it to the display; an unchanged picture is not painted again.
void DrawPcMenuPanel(bool force);
// What the picture shows; a repaint happens only when it changes.
std::string PcMenuPictureKey(const PcMenuMetrics& metrics);

}  // namespace gv2::ui
