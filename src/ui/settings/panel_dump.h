// PS2HOST_PANEL_DUMP: each picture that a settings panel paints, as a numbered BMP file in that
// folder, for looking at. Both panels count in one series. The thread that paints the panels only.
#pragma once

#include <span>

#include "base/types.h"

namespace gv2::ui {

// `pixels` holds `width` x `height` words, top row first, written as they are.
void DumpPanelPicture(std::span<const u32> pixels, i32 width, i32 height);

}  // namespace gv2::ui
