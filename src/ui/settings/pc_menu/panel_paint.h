// What the PC menu panel's picture is painted with: GDI on Windows, the UI canvas elsewhere. The
// picture's pixels are 0xAARRGGBB words, as the UI canvas keeps them. For the main thread.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace gv2::ui {

enum class PanelFont { Title, Tab, Label, Value, Hint };

// Where a text goes in its box.
enum PanelTextFormat : u32 {
  kPanelSingleLine = 1,  // left, centred vertically
  kPanelEllipsis = 2,
  kPanelCentred = 4,
  kPanelRight = 8,
  kPanelWrapped = 16,
};

struct PanelRgb {
  u8 r, g, b;
};

class PanelPainter {
 public:
  virtual ~PanelPainter() = default;
  // Right and bottom exclusive; a radius of 1 or more rounds the corners.
  virtual void FillPanelRect(i32 x, i32 y, i32 w, i32 h, PanelRgb colour, i32 radius) = 0;
  virtual void DrawPanelText(PanelFont font, PanelRgb colour, std::string_view text, i32 x, i32 y,
                             i32 w, i32 h, u32 format) = 0;
  // The finished picture, every pixel opaque.
  virtual std::vector<u32> Finish() = 0;
};

// Null when the picture cannot be made. `s` scales the fonts.
std::unique_ptr<PanelPainter> MakePanelPainter(i32 width, i32 height, float s);

}  // namespace gv2::ui
