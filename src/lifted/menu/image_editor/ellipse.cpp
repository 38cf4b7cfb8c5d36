// The shape panel's ellipse, drawn into its preview mask: a box from the anchor to the cursor,
// two cells thick where it is under three, else a midpoint ellipse about a centre of one or two
// cells each way, outlined or filled.
#include "lifted/menu/image_editor/routines.h"

namespace lifted {
namespace {

// Marks a shape's cells by setting mask bits only, so what was drawn before stays until a caller
// clears it. The box's size picks a bar or the curve; the curve's loop walks one quarter from the
// side towards the top and mirrors each point into the other three.
constexpr i32 kThinBox = 3;

}  // namespace

void DrawMaskEllipse::Body(Ptr<Menu2DShapeTool> shape) {
  const Ptr<Menu2DImageEditorPanel> view = shape->view;
  const Ptr<Menu2DMask> mask = shape->mask.Load()->data.As<Menu2DMask>();
  const i32 x1 = shape->anchor_column;
  const i32 y1 = shape->anchor_row;
  const i32 x2 = *view->column_word;
  const i32 y2 = *view->row_word;
  const i32 dx = Abs(x2 - x1);
  const i32 dy = Abs(y2 - y1);
  const i32 width = dx + 1;
  const i32 height = dy + 1;
  const i32 cx = (x1 + x2) / 2;
  const i32 cy = (y1 + y2) / 2;
  if (height < kThinBox) {
    for (i32 i = 0; i <= width; ++i) {
      LoopHead();
      SetMaskBit(mask, cx - width / 2 + i, cy);
      SetMaskBit(mask, cx - width / 2 + i, cy + 1);
    }
    return;
  }
  if (width < kThinBox) {
    for (i32 i = 0; i <= height; ++i) {
      LoopHead();
      SetMaskBit(mask, cx, cy - height / 2 + i);
      SetMaskBit(mask, cx + 1, cy - height / 2 + i);
    }
    return;
  }
  const bool filled = shape->filled != 0;
  const i32 a = dx / 2;
  const i32 b = dy / 2;
  // An odd distance has no middle cell, so the right half gets its own centre: columns 10 to 15
  // give dx 5, a 2, cx 12 and cxr 13.
  const i32 cxr = (width & 1) == 0 ? cx + 1 : cx;
  const i32 cyb = (dy & 1) != 0 ? cy + 1 : cy;
  const i32 top = cy - b;
  const i32 bottom = cyb + b;
  // The loop below stops once xo is 0, so the centre columns have to be drawn here.
  SetMaskBit(mask, cx, top);
  SetMaskBit(mask, cx, bottom);
  SetMaskBit(mask, cxr, top);
  SetMaskBit(mask, cxr, bottom);
  if (filled) {
    for (i32 k = 1; k <= b; ++k) {
      LoopHead();
      SetMaskBit(mask, cx, top + k);
      SetMaskBit(mask, cx, bottom - k);
      SetMaskBit(mask, cxr, top + k);
      SetMaskBit(mask, cxr, bottom - k);
    }
  }
  const i32 a2 = a * a;
  const i32 b2 = b * b;
  // The signs choose the step: e1 below 0 moves yo alone, else e2 below 0 moves both, else xo
  // alone. With a = b = 2 they start at -4 and -20, and the offsets drawn are (2,0), (2,1) and
  // (1,2).
  i32 e1 = 2 * a2 + b2 * (1 - 2 * a);
  i32 e2 = a2 + 2 * b2 * (1 - 2 * a);
  i32 xo = a;
  i32 yo = 0;
  do {
    LoopHead();
    const i32 right = cxr + xo;
    const i32 left = cx - xo;
    const i32 lower = cyb + yo;
    const i32 upper = cy - yo;
    SetMaskBit(mask, right, lower);
    SetMaskBit(mask, left, lower);
    SetMaskBit(mask, right, upper);
    SetMaskBit(mask, left, upper);
    if (filled) {
      for (i32 k = 1; k <= yo; ++k) {
        LoopHead();
        SetMaskBit(mask, right, lower - k);
        SetMaskBit(mask, left, lower - k);
        SetMaskBit(mask, right, upper + k);
        SetMaskBit(mask, left, upper + k);
      }
    }
    if (e1 < 0) {
      ++yo;
      e1 += 2 * a2 + 4 * a2 * yo;
      e2 += 4 * a2 * yo;
    } else if (e2 < 0) {
      ++yo;
      --xo;
      e1 += 2 * a2 + 4 * a2 * yo - 4 * b2 * xo;
      e2 += 2 * b2 + 4 * a2 * yo - 4 * b2 * xo;
    } else {
      --xo;
      e1 -= 4 * b2 * xo;
      e2 += 2 * b2 - 4 * b2 * xo;
    }
    // Keeps the curve from passing the box's top and bottom.
    yo = Min(yo, b);
  } while (xo > 0);
}

}  // namespace lifted
