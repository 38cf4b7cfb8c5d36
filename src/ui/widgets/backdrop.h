// What lies behind every page of the launcher. For the launcher's thread.
#pragma once

#include <vector>

#include "ui/canvas/canvas.h"

namespace gv2::ui {

struct LauncherBackdrop {
  i32 width = 0;
  i32 height = 0;
  std::vector<Pixel> pixels;
};

// The still picture, for copying into each frame. It is painted again only for another size.
const LauncherBackdrop& GetLauncherBackdrop(i32 width, i32 height);

// The hexagons over it. They move outwards by one ring as the phase grows by 1.
void DrawBackdropHexRings(UiCanvas& canvas, float phase);

}  // namespace gv2::ui
