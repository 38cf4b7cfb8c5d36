// A click of the launcher window's pointer on a point of its 1280x720 page grid.
#pragma once

#include <algorithm>

#include "gpu/display/window/window.h"

namespace gv2::launcher {

inline ps2gpu::MouseLook ClickAt(float design_x, float design_y) {
  const ps2gpu::Display& display = *ps2host::CurrentDisplay();
  const auto w = static_cast<float>(display.WindowWidth());
  const auto h = static_cast<float>(display.WindowHeight());
  const float fit_w = std::min(h * 16 / 9, w);
  const float fit_h = h * 16 / 9 < w ? h : w * 9 / 16;
  return {.valid = true,
          .u = ((w - fit_w) / 2 + design_x * fit_w / 1280) / w,
          .v = ((h - fit_h) / 2 + design_y * fit_h / 720) / h,
          .pressed = 1,
          .moved = true};
}

}  // namespace gv2::launcher
