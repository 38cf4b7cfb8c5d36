// Text in stb_easy_font's built-in font, which needs no file and no system service. Characters
// outside printable ASCII are drawn as '?'. Any thread may call.
#pragma once

#include <string_view>

#include "base/types.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

// Of the widest line, in font units. A line is 12 units high.
i32 SegmentTextWidth(std::string_view text);

// One font unit becomes `scale` pixels.
void DrawSegmentText(Picture& picture, std::string_view text, i32 left, i32 top, i32 scale,
                     u32 colour);

}  // namespace ps2gpu
