// The top and the bottom of a launcher page. For the thread that draws text; `s` is the page's
// scale.
#pragma once

#include <string_view>

#include "ui/canvas/canvas.h"

namespace gv2::ui {

// On the reference frame.
inline constexpr UiRect kStatusArea = {36, 622, 1208, 38};
inline constexpr UiRect kFooterArea = {36, 672, 1208, 30};

// The title at the left and the subtitle, in capitals, at the right.
void DrawPageHeader(UiCanvas& canvas, std::string_view title, std::string_view subtitle, float s);

// The box of a status line.
void DrawFramedLabel(UiCanvas& canvas, const UiRect& rect, std::string_view text, bool warning,
                     float s);

// A note at the left, and at the right the hint SELECT, followed by BACK if asked for.
void DrawLauncherFooter(UiCanvas& canvas, float s, std::string_view note, bool with_back);

}  // namespace gv2::ui
