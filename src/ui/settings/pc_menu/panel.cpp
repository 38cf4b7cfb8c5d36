#include "ui/settings/pc_menu/panel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "audio/output/audio_output.h"
#include "base/log.h"
#include "base/text.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/overlay.h"
#include "gpu/display/window/window.h"
#include "runtime/services/pad/bindings.h"
#include "runtime/services/pad/input_hooks.h"
#include "runtime/services/pad/key_names.h"
#include "ui/settings/buttons.h"
#include "ui/settings/pc_menu/panel_model.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2::ui {
namespace {

constexpr u32 kF9 = 0x78, kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27;
constexpr u32 kEnter = 0x0D, kEscape = 0x1B, kPageUp = 0x21, kPageDown = 0x22;
constexpr u64 kCaptureTicks = 300;
constexpr u32 kLeftButton = 1, kRightButton = 4;

constexpr u16 Bit(int button) { return static_cast<u16>(1 << button); }

// Wrap-around for an index that may have gone below 0.
i32 Wrap(i32 value, i32 count) { return (count + value % count) % count; }

PcMenuInputs ReadInputs() {
  PcMenuInputs in;
  if (!MenuInputWanted()) return in;
  using ps2host::KeyDown;
  in.toggle = KeyDown(kF9);
  in.up = KeyDown(kUp);
  in.down = KeyDown(kDown);
  in.left = KeyDown(kLeft);
  in.right = KeyDown(kRight);
  in.activate = KeyDown(kEnter);
  in.back = KeyDown(kEscape);
  in.tab_previous = KeyDown(kPageUp) || KeyDown('Q');
  in.tab_next = KeyDown(kPageDown) || KeyDown('E');
  if (const std::optional<ps2gpu::PadState> pad = ReadMenuPad()) {
    const u16 b = pad->buttons;
    const auto has = [&](u16 bits) { return (b & bits) == bits; };
    in.toggle |= has(Bit(1) | Bit(2));
    in.up |= has(Bit(4));
    in.down |= has(Bit(6));
    in.left |= has(Bit(7));
    in.right |= has(Bit(5));
    in.activate |= has(Bit(14));
    in.back |= has(Bit(13));
    in.tab_previous |= has(Bit(10));
    in.tab_next |= has(Bit(11));
  }
  return in;
}

void ClosePanel() {
  PcMenuState& state = GetPcMenuState();
  state.open = false;
  state.capture_row = -1;
  state.dragging_volume = false;
  ps2host::ShowOverlayPanel({}, 0, 0, ps2host::PanelPlacement::kCentre);
}

std::string RowLabel(const RowRef& row) {
  RowView view;
  DescribeRow(view, row);
  return view.label;
}

const BindingPage* CurrentPage() {
  const TabRef tab = CurrentPcMenuTab();
  if (tab.kind != TabKind::Bindings) return nullptr;
  return &BindingPageList().at(static_cast<size_t>(tab.index));
}

void EndCapture(const RowRef& row, const std::string& value) {
  ps2host::Log("[pc menu] %s: %s", RowLabel(row).c_str(), value.c_str());
  GetPcMenuState().capture_row = -1;
}

void LeaveAsItWas(const RowRef& row) {
  ps2host::Log("[pc menu] %s: left as it was", RowLabel(row).c_str());
  GetPcMenuState().capture_row = -1;
}

void Bind(const RowRef& row, i32 code) {
  const BindingPage* page = CurrentPage();
  if (page == nullptr) return;
  ps2host::BindingTable table =
      ps2host::LoadBindingTable(page->device, page->profile, page->defaults, false);
  ps2host::SwapBinding(table, page->rows.at(static_cast<size_t>(row.index)).button, code);
  ps2host::SaveBindingTable(page->device, page->profile, table);
  if (page->on_change != nullptr) page->on_change();
}

void PcMenuCaptureTick(bool cancel) {
  PcMenuState& state = GetPcMenuState();
  const std::vector<RowRef> rows = ListPcMenuRows();
  if (state.capture_row < 0 || state.capture_row >= static_cast<i32>(rows.size())) {
    state.capture_row = -1;
    return;
  }
  const RowRef row = rows[static_cast<size_t>(state.capture_row)];
  if (cancel || state.frame > state.capture_deadline) return LeaveAsItWas(row);

  const BindingPage* page = row.kind == RowKind::Binding ? CurrentPage() : nullptr;
  const bool keyboard = row.kind == RowKind::PadKey ||
                        (page != nullptr && page->device == ps2host::BindingKind::kKeyboard);
  if (keyboard) {
    if (!MenuInputWanted()) return;
    if (!state.capture_armed) {
      state.capture_armed = !AnyCapturableKeyDown();
      return;
    }
    if (ps2host::KeyDown(kEscape)) return LeaveAsItWas(row);
    const std::span<const i32> keys = CapturableKeys();
    const auto key = std::ranges::find_if(
        keys, [](i32 code) { return ps2host::KeyDown(static_cast<u32>(code)); });
    if (key == keys.end()) return;
    if (row.kind == RowKind::PadKey) {
      ps2host::SetGameKeyBinding(row.index, *key);
    } else {
      Bind(row, *key);
    }
    return EndCapture(row, KeyDisplayName(*key));
  }

  const std::optional<ps2gpu::PadState> pad = ReadMenuPad();
  if (!pad) return;
  if (!state.capture_armed) {
    state.capture_armed = pad->buttons == 0;
    return;
  }
  if (pad->buttons == 0) return;
  const i32 button = std::countr_zero(static_cast<u32>(pad->buttons));
  Bind(row, button);
  EndCapture(row, ControllerButtonName(button));
}

void PcMenuMouse() {
  PcMenuState& state = GetPcMenuState();
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  if (display == nullptr || display->WindowWidth() == 0 || display->WindowHeight() == 0) return;
  ps2gpu::MouseInput mouse;
  if (!ps2host::ReadGameMouse(mouse) || !mouse.valid) return;

  if ((mouse.pressed & kRightButton) != 0) {
    if (state.capture_row >= 0) {
      PcMenuCaptureTick(true);
    } else {
      ClosePanel();
    }
    return;
  }
  if (state.capture_row >= 0) return;

  const PcMenuMetrics m = CurrentPcMenuMetrics();
  const float x = mouse.x - static_cast<float>(m.left);
  const float y = mouse.y - static_cast<float>(m.top);
  if (state.dragging_volume) {
    state.dragging_volume = (mouse.held & kLeftButton) != 0;
    if (state.dragging_volume) {
      SetVolumeFromBar(x, m.bar_left, m.bar_right);
      return;
    }
  }

  const std::vector<RowRef> rows = ListPcMenuRows();
  const i32 n = static_cast<i32>(rows.size());
  if (mouse.wheel != 0) {
    state.top =
        std::clamp(state.top - static_cast<i32>(mouse.wheel), 0, std::max(n - m.visible_rows, 0));
    const i32 last = std::min(state.top + m.visible_rows - 1, n - 1);
    state.selected = state.selected > last ? last : std::max(state.selected, state.top);
  }
  if (x < 0 || y < 0 || x >= static_cast<float>(m.width) || y >= static_cast<float>(m.height)) {
    return;
  }
  const bool pressed = (mouse.pressed & kLeftButton) != 0;
  if (x < static_cast<float>(m.tab_column)) {
    if (!pressed || y <= static_cast<float>(m.header)) return;
    const auto i = static_cast<i32>((y - static_cast<float>(m.header) - 12 * m.s) / (44 * m.s));
    if (i >= 0 && i < static_cast<i32>(ListPcMenuTabs().size()) && i != state.tab) {
      state.tab = i;
      state.top = state.selected = 0;
    }
    return;
  }
  if (y < static_cast<float>(m.list_top)) return;
  const i32 r = state.top + static_cast<i32>((y - static_cast<float>(m.list_top)) /
                                             static_cast<float>(m.row_height));
  if (r < 0 || r >= n || r >= state.top + m.visible_rows) return;
  if (mouse.moved) state.selected = r;
  if (!pressed) return;
  state.selected = r;
  RowView view;
  DescribeRow(view, rows[static_cast<size_t>(r)]);
  if (view.bar >= 0 && x >= static_cast<float>(m.bar_left) - 8 * m.s &&
      x <= static_cast<float>(m.bar_right) + 8 * m.s) {
    state.dragging_volume = true;
    SetVolumeFromBar(x, m.bar_left, m.bar_right);
    return;
  }
  const bool on_left_arrow = view.arrows == 1 && x >= static_cast<float>(m.value_left) &&
                             x < static_cast<float>(m.value_left) + 44 * m.s;
  ChangePcMenuRow(on_left_arrow ? -1 : 1);
}

}  // namespace

PcMenuState& GetPcMenuState() {
  static PcMenuState state;
  return state;
}

PcMenuMetrics PcMenuMetricsFor(i32 window_width, i32 window_height) {
  PcMenuMetrics m;
  m.window_width = window_width;
  m.window_height = window_height;
  m.s = std::clamp(static_cast<float>(window_height) / 1080.0f, 0.7f, 1.4f);
  m.width = std::min({1280, window_width - 32, m.T(1120)});
  m.height = std::min({720, window_height - 32, m.T(660)});
  m.left = (window_width - m.width) / 2;
  m.top = (window_height - m.height) / 2;
  m.header = m.T(72);
  m.list_top = m.T(72) + m.T(12);
  m.row_height = std::max(m.T(48), 1);
  m.footer = m.T(92);
  m.visible_rows = std::max(1, (m.height - m.list_top - m.footer) / m.row_height);
  m.tab_column = m.T(250);
  m.margin = m.T(24);
  m.value_left = m.width - m.T(24) - m.T(300);
  m.bar_left = m.value_left + m.T(44);
  m.bar_right = m.width - m.T(24) - m.T(100);
  return m;
}

PcMenuMetrics CurrentPcMenuMetrics() {
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  return display != nullptr ? PcMenuMetricsFor(display->WindowWidth(), display->WindowHeight())
                            : PcMenuMetricsFor(1920, 1080);
}

std::span<const i32> CapturableKeys() {
  static const std::vector<i32> keys = [] {
    std::vector<i32> codes;
    for (const ps2host::NamedKey& key : ps2host::KeyNameTable) codes.push_back(key.code);
    return codes;
  }();
  return keys;
}

bool AnyCapturableKeyDown() {
  for (const i32 code : CapturableKeys()) {
    if (ps2host::KeyDown(static_cast<u32>(code))) return true;
  }
  return ps2host::KeyDown(kEscape);
}

void SwitchPcMenuTab(i32 delta) {
  PcMenuState& state = GetPcMenuState();
  const i32 count = static_cast<i32>(ListPcMenuTabs().size());
  state.tab = Wrap(state.tab + delta, count);
  state.selected = state.top = 0;
  state.capture_row = -1;
  ps2host::Log("[pc menu] tab %s", CurrentPcMenuTab().name.c_str());
}

void ChangePcMenuRow(i32 delta) {
  PcMenuState& state = GetPcMenuState();
  const std::vector<RowRef> rows = ListPcMenuRows();
  if (rows.empty()) return;
  const i32 at = std::min(state.selected, static_cast<i32>(rows.size()) - 1);
  const RowRef row = rows[static_cast<size_t>(std::max(at, 0))];
  switch (row.kind) {
    case RowKind::Binding:
    case RowKind::PadKey:
      state.capture_row = state.selected;
      state.capture_armed = false;
      state.capture_deadline = state.frame + kCaptureTicks;
      ps2host::Log("[pc menu] %s: waiting for its key", RowLabel(row).c_str());
      return;
    case RowKind::Volume:
      ps2host::SetMasterVolume(ps2host::GetMasterVolume() + 5 * delta);
      ps2host::Log("[pc menu] AUDIO: master volume %d%%", ps2host::GetMasterVolume());
      return;
    case RowKind::Item: {
      const MenuItem& item = MenuItemList().at(static_cast<size_t>(row.index));
      const i32 n = static_cast<i32>(item.choices.size());
      if (item.get == nullptr || item.set == nullptr || n == 0) return;
      item.set(Wrap(delta + item.get(), n));
      const i32 now = item.get();
      ps2host::Log("[pc menu] %s: %s %s", item.tab.c_str(), item.label.c_str(),
                   now >= 0 && now < n ? item.choices[static_cast<size_t>(now)].c_str() : "?");
      return;
    }
    case RowKind::Defaults:
      if (const BindingPage* page = CurrentPage()) {
        ps2host::SaveBindingTable(page->device, page->profile, page->defaults);
        if (page->on_change != nullptr) page->on_change();
        ps2host::Log("[pc menu] %s: the defaults again", page->title.c_str());
      }
      return;
    case RowKind::Display: {
      BuildDisplayTab();
      const DisplayItem& item = DisplayItemList().at(static_cast<size_t>(row.index));
      const std::string current = item.get();
      i32 i = 0;
      for (i32 k = 0; k < static_cast<i32>(item.values.size()); ++k) {
        if (item.values[static_cast<size_t>(k)] == current) i = k;
      }
      const std::string& chosen =
          item.values[static_cast<size_t>(Wrap(i + delta, static_cast<i32>(item.values.size())))];
      item.set(chosen);
      ps2host::Log("[pc menu] %s: %s", item.label, chosen.c_str());
      return;
    }
  }
}

void SetVolumeFromBar(float x, i32 left, i32 right) {
  if (right <= left) return;
  const auto v = static_cast<i32>(
      std::lround((x - static_cast<float>(left)) * 100.0f / static_cast<float>(right - left)));
  if (std::clamp(v, 0, 100) == ps2host::GetMasterVolume()) return;
  ps2host::SetMasterVolume(v);
  ps2host::Log("[pc menu] AUDIO: master volume %d%%", ps2host::GetMasterVolume());
}

std::string PcMenuPictureKey(const PcMenuMetrics& metrics) {
  const PcMenuState& state = GetPcMenuState();
  std::string key = ps2host::Format("%d/%d/%d/%d/%dx%d", state.tab, state.selected, state.top,
                                    state.capture_row, metrics.width, metrics.height);
  for (const RowRef& row : ListPcMenuRows()) {
    RowView view;
    DescribeRow(view, row);
    key.append("|").append(view.value);
  }
  return key;
}

void PcMenuPanelTick() {
  PcMenuState& state = GetPcMenuState();
  ++state.frame;
  const PcMenuInputs in = ReadInputs();
  const PcMenuInputs& was = state.previous;
  const auto fired = [&](bool now, bool before) { return now && !before; };
  const bool toggle = fired(in.toggle, was.toggle);
  const bool was_open = state.open;

  if (state.open && state.capture_row >= 0 && !toggle) {
    PcMenuMouse();
    if (state.capture_row >= 0) PcMenuCaptureTick(false);
    state.previous = in;
    if (state.open) DrawPcMenuPanel(false);
    return;
  }
  state.capture_row = -1;

  if (toggle) {
    if (state.open) {
      ClosePanel();
    } else {
      state.open = true;
      state.top = state.selected = state.tab = 0;
      DrawPcMenuPanel(true);
    }
  } else if (state.open) {
    if (fired(in.back, was.back)) {
      ClosePanel();
    } else {
      const i32 n = static_cast<i32>(ListPcMenuRows().size());
      if (n > 0 && fired(in.up, was.up)) state.selected = Wrap(state.selected - 1, n);
      if (n > 0 && fired(in.down, was.down)) state.selected = Wrap(state.selected + 1, n);
      if (fired(in.left, was.left)) ChangePcMenuRow(-1);
      if (fired(in.right, was.right) || fired(in.activate, was.activate)) ChangePcMenuRow(1);
      if (fired(in.tab_previous, was.tab_previous)) SwitchPcMenuTab(-1);
      if (fired(in.tab_next, was.tab_next)) SwitchPcMenuTab(1);
      if (state.open) PcMenuMouse();
    }
  }
  state.previous = in;
  if (state.open != was_open) ps2host::Log("[pc menu] %s", state.open ? "open" : "closed");
  if ((was_open && !state.open) || state.held) state.held = in.Any() || (toggle && was_open);
  if (state.open) DrawPcMenuPanel(false);
}

}  // namespace gv2::ui
