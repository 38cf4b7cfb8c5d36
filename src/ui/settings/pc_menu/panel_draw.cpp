#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/switches.h"
#include "base/text.h"
#include "gpu/display/window/overlay.h"
#include "ui/settings/panel_dump.h"
#include "ui/settings/pc_menu/panel.h"
#include "ui/settings/pc_menu/panel_model.h"
#include "ui/settings/pc_menu/panel_paint.h"

namespace gv2::ui {
namespace {

constexpr PanelRgb kBackground{22, 24, 29};
constexpr PanelRgb kHeader{15, 16, 20};
constexpr PanelRgb kAccent{206, 44, 48};
constexpr PanelRgb kBright{232, 233, 237};
constexpr PanelRgb kHint{108, 114, 126};
constexpr PanelRgb kTabColumn{18, 20, 24};
constexpr PanelRgb kTabBox{40, 44, 54};
constexpr PanelRgb kDim{150, 156, 168};
constexpr PanelRgb kRowBox{37, 41, 50};
constexpr PanelRgb kLabel{205, 207, 214};
constexpr PanelRgb kValueBox{48, 53, 64};
constexpr PanelRgb kSelectedValueBox{62, 68, 82};
constexpr PanelRgb kWaitingBox{84, 64, 24};
constexpr PanelRgb kWaitingText{255, 196, 70};

std::string& StoredKey() {
  static std::string key;
  return key;
}

void Paint(PanelPainter& p, const PcMenuMetrics& m, const std::vector<RowRef>& rows) {
  const PcMenuState& state = GetPcMenuState();
  const auto t = [&](i32 k) { return m.T(k); };
  const i32 w = m.width, h = m.height;
  const i32 cl = m.tab_column + m.margin, cr = w - m.margin, vl = cr - t(300);
  const i32 n = static_cast<i32>(rows.size());

  p.FillPanelRect(0, 0, w, h, kBackground, 0);
  p.FillPanelRect(0, 0, w, m.header, kHeader, 0);
  p.FillPanelRect(0, m.header - t(3), w, t(3), kAccent, 0);
  p.DrawPanelText(PanelFont::Title, kBright, "PC SETTINGS", t(24), 0, w / 2, m.header,
                  kPanelSingleLine);
  p.DrawPanelText(PanelFont::Hint, kHint, "F9 or Esc closes", w / 2, 0, w / 2 - t(24), m.header,
                  kPanelRight);
  p.FillPanelRect(0, m.header, m.tab_column, h - m.header, kTabColumn, 0);

  const std::vector<TabRef> tabs = ListPcMenuTabs();
  for (size_t i = 0; i < tabs.size(); ++i) {
    const i32 y = m.list_top + static_cast<i32>(i) * t(44);
    if (y + t(44) > h - t(40)) break;
    const bool current = static_cast<i32>(i) == state.tab;
    if (current) {
      p.FillPanelRect(t(10), y, m.tab_column - t(20), t(38), kTabBox, t(10));
      p.FillPanelRect(t(10), y + t(8), t(4), t(22), kAccent, 0);
    }
    p.DrawPanelText(PanelFont::Tab, current ? kBright : kDim, tabs[i].name, t(26), y,
                    m.tab_column - t(36), t(38), kPanelSingleLine | kPanelEllipsis);
  }
  p.DrawPanelText(PanelFont::Hint, kHint, "PgUp / PgDn: tabs", t(18), h - t(36),
                  m.tab_column - t(24), t(28), kPanelSingleLine);

  std::string description;
  for (i32 i = state.top; i < std::min(n, state.top + m.visible_rows); ++i) {
    RowView view;
    DescribeRow(view, rows[static_cast<size_t>(i)]);
    const i32 y = m.list_top + (i - state.top) * m.row_height;
    const bool selected = i == state.selected;
    const bool waiting = i == state.capture_row;
    if (selected) {
      p.FillPanelRect(cl - t(10), y + t(3), cr - cl + t(20), m.row_height - t(6), kRowBox, t(12));
      p.FillPanelRect(cl - t(10), y + t(12), t(4), m.row_height - t(24), kAccent, 0);
      description = view.description;
    }
    p.DrawPanelText(PanelFont::Label, selected ? kBright : kLabel, view.label, cl + t(8), y,
                    cr - t(300) - t(24) - cl, m.row_height, kPanelSingleLine | kPanelEllipsis);
    p.FillPanelRect(vl, y + t(8), t(300), m.row_height - t(16),
                    waiting    ? kWaitingBox
                    : selected ? kSelectedValueBox
                               : kValueBox,
                    t(16));
    if (view.arrows == 1) {
      const PanelRgb arrow = selected ? kAccent : kHint;
      p.DrawPanelText(PanelFont::Value, arrow, "<", vl + t(8), y + t(8), t(28),
                      m.row_height - t(16), kPanelCentred);
      p.DrawPanelText(PanelFont::Value, arrow, ">", cr - t(36), y + t(8), t(28),
                      m.row_height - t(16), kPanelCentred);
    }
    if (view.bar < 0) {
      p.DrawPanelText(PanelFont::Value, waiting ? kWaitingText : kBright, view.value, vl + t(36),
                      y + t(8), t(300) - t(72), m.row_height - t(16),
                      kPanelCentred | kPanelEllipsis);
    } else {
      const i32 bar = t(300) - t(100) - t(44), x = vl + t(44), inner = m.row_height - t(16);
      p.FillPanelRect(x, y + t(8) + (inner - t(6)) / 2, bar, t(6), kBackground, t(6));
      p.FillPanelRect(x, y + t(8) + (inner - t(6)) / 2, view.bar * bar / 100, t(6),
                      selected ? kAccent : kDim, t(6));
      p.FillPanelRect(x - t(16) / 2 + view.bar * bar / 100, y + t(8) + (inner - t(16)) / 2, t(16),
                      t(16), selected ? kBright : kDim, t(16));
      p.DrawPanelText(PanelFont::Value, kBright, view.value, cr - t(100) + t(8), y + t(8),
                      t(100) - t(36) - t(8), inner, kPanelCentred);
    }
  }

  if (n > m.visible_rows) {
    const i32 track = m.visible_rows * m.row_height;
    const i32 thumb = std::max(t(24), m.visible_rows * track / n);
    p.FillPanelRect(w - t(10), m.list_top, t(4), track, kValueBox, t(4));
    p.FillPanelRect(w - t(10), m.list_top + (track - thumb) * state.top / (n - m.visible_rows),
                    t(4), thumb, kDim, t(4));
  }
  p.FillPanelRect(m.tab_column, h - m.footer, w - m.tab_column, static_cast<i32>(m.s), kValueBox,
                  0);
  p.DrawPanelText(PanelFont::Label, kDim, description, cl + t(8), h - m.footer + t(10),
                  cr - cl - t(8), t(46), kPanelWrapped);
  p.DrawPanelText(
      PanelFont::Hint, kHint,
      "Up/Down choose    Left/Right change    Enter select    Esc close    the mouse: point, "
      "click, scroll",
      cl + t(8), h - t(34), cr - cl, t(28), kPanelSingleLine | kPanelEllipsis);
}

}  // namespace

void DrawPcMenuPanel(bool force) {
  const PcMenuMetrics m = CurrentPcMenuMetrics();
  const std::vector<RowRef> rows = ListPcMenuRows();
  PcMenuState& state = GetPcMenuState();
  const i32 n = static_cast<i32>(rows.size());
  state.selected = std::clamp(state.selected, 0, std::max(n - 1, 0));
  state.top = std::min(state.top, state.selected);
  if (state.selected >= state.top + m.visible_rows) state.top = state.selected - m.visible_rows + 1;
  state.top = std::clamp(state.top, 0, std::max(n - m.visible_rows, 0));

  std::string key = PcMenuPictureKey(m);
  if (!force && key == StoredKey()) return;
  StoredKey() = std::move(key);
  if (m.width <= 0 || m.height <= 0) return;

  const std::unique_ptr<PanelPainter> painter = MakePanelPainter(m.width, m.height, m.s);
  if (painter == nullptr) return;
  Paint(*painter, m, rows);
  std::vector<u32> pixels = painter->Finish();
  DumpPanelPicture(pixels, m.width, m.height);
  ps2host::ShowOverlayPanel(std::move(pixels), static_cast<u32>(m.width),
                            static_cast<u32>(m.height), ps2host::PanelPlacement::kCentre);
}

}  // namespace gv2::ui
