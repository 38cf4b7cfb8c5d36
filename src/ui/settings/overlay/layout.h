// Where everything of the settings overlay lies, in canvas pixels. Drawing and input each work it
// out afresh from the same arguments, so what is clicked is what was drawn. For the thread that
// draws text.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "ui/canvas/geometry.h"
#include "ui/settings/catalogue.h"
#include "ui/widgets/hints.h"

namespace gv2::ui {

inline constexpr std::array<ButtonHint, 3> kSettingsHints = {{
    {HintButton::Default, "DEFAULT"},
    {HintButton::Confirm, "SELECT"},
    {HintButton::Back, "BACK"},
}};

struct SettingsOverlayLayout {
  i32 width = 0;
  i32 height = 0;
  float scale = 1;
  bool in_game = false;

  UiRect panel;   // Holds the tabs and the rows.
  UiRect info;    // Describes the selected row.
  UiRect status;  // Only on the launcher.
  UiRect footer;
  UiRect prev_tab_prompt;
  UiRect next_tab_prompt;
  std::vector<UiRect> tabs;

  UiRect rows;
  float row_height = 44;
  i32 visible_rows = 9;
  float value_x = 0;
  float value_width = 290;
  float arrow_width = 34;
  float slider_x0 = 0;
  float slider_x1 = 0;

  UiRect reset_tab_button;
  UiRect default_hint;
  UiRect back_hint;

  float HintScale() const { return in_game ? 0.88f * scale : scale; }

  std::optional<i32> TabAt(float x, float y) const;
  // Among `count` settings, of which `scroll` is the first visible.
  std::optional<i32> RowAt(float x, float y, i32 scroll, i32 count) const;
  bool InSliderZone(float x) const;
  bool InPreviousValueZone(float x) const;
};

SettingsOverlayLayout LayoutSettingsOverlay(i32 width, i32 height,
                                            std::span<const SettingsTabRows> tabs,
                                            PromptFamily family, bool in_game);

}  // namespace gv2::ui
