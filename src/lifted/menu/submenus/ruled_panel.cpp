// Ruled panels: a framed rectangle of rows of one height in two alternating colours. It opens
// from a tall strip on its centre in six steps while fading in, and closes flattening onto its
// centre line while fading out; each row drawn is a packet of its own.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/fold_animation.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"

namespace lifted {

using namespace submenus;

namespace {

void SetUpOpening(Ptr<RuledPanel> panel) {
  const F32 half_width = panel->target_width * 0.5f;
  const F32 half_height = panel->target_height * 0.5f;
  const F32 step = half_width / 6.0f;
  panel->state = kSubmenuOpening;
  panel->settled = 0;
  panel->colour->a = 0;
  panel->odd_colour->a = 0;
  panel->x = panel->target_x + half_width;
  panel->y = panel->target_y - half_height;
  panel->width = 0.0f;
  panel->height = 0.0f;
  panel->travel = 0.0f;
  panel->overshoot_numerator = step * 50.0f;
  panel->opening_step = step;
  panel->closing_frames = 0;
}

void Open(Ptr<RuledPanel> panel) {
  if (WaitOutDelay(panel)) return;
  if (panel->settled == 0) OpeningStep(panel, 0x29147C);
  TestArrival(panel);
}

void Close(Ptr<RuledPanel> panel) {
  if (WaitOutDelay(panel)) return;
  ClosingStep(panel,
              {RuledPanelWidenFactor, RuledPanelFallAcceleration, RuledPanelFadeOutStep, 0x291668});
}

}  // namespace

// The panel starts of no size and transparent, in its two blues; the first update sets up its
// opening.
void SubmenuInitRuledPanel::Body(Ptr<RuledPanel> panel, i32 mode, F32 x, F32 y, F32 width,
                                 F32 height, F32 row_height) {
  panel->target_x = x;
  panel->target_y = y;
  panel->target_width = width;
  panel->target_height = height;
  panel->row_height = row_height;
  panel->colour->r = 5;
  panel->colour->b = 119;
  panel->odd_colour->r = 2;
  panel->odd_colour->g = 77;
  panel->odd_colour->b = 99;
  panel->mode = static_cast<u8>(mode);
  panel->state = kSubmenuNew;
  panel->width = 0.0f;
  panel->height = 0.0f;
  panel->colour->g = 99;
  panel->colour->a = 0;
  panel->odd_colour->a = 0;
  panel->delay = 0;
}

// The owner starts the closing by storing kSubmenuClosing; states above it are left alone.
void SubmenuUpdateRuledPanel::Body(Ptr<RuledPanel> panel) {
  switch (panel->state) {
    case kSubmenuNew:
      SetUpOpening(panel);
      Open(panel);
      return;
    case kSubmenuOpening: Open(panel); return;
    case kSubmenuClosing: Close(panel); return;
    default: return;
  }
}

namespace {

enum class RowKind { kFirst, kMiddle, kLast };

// The first row carries the top line, the last the bottom line; a row's sides and fill stand
// below the top line or above the bottom line.
Ptr<void> DrawRow(Ptr<RuledPanel> panel, RowKind kind, Ptr<void> cursor, Ptr<void> colour, F32 top,
                  F32 panel_top, F32 height, F32 z) {
  F32 y = top, side = height;
  if (kind == RowKind::kFirst) {
    cursor = SubmenuEmitPrimitive.From(0x291950, cursor, WindowSprites->top_line, colour, panel->x,
                                       top, panel->width, 1.0f, z);
    y = top + 1.0f;
    side = height - 1.0f;
    cursor = SubmenuEmitPrimitive.From(0x291974, cursor, WindowSprites->left_line, colour, panel->x,
                                       y, 1.0f, side, z);
    cursor = SubmenuEmitPrimitive.From(0x2919A4, cursor, WindowSprites->right_line, colour,
                                       (panel->x + panel->width) - 1.0f, y, 1.0f, side, z);
  } else {
    if (kind == RowKind::kLast) {
      cursor =
          SubmenuEmitPrimitive.From(0x291A38, cursor, WindowSprites->bottom_line, colour, panel->x,
                                    (panel_top + panel->height) - 1.0f, panel->width, 1.0f, z);
      side = height - 1.0f;
    }
    cursor = SubmenuEmitPrimitive.From(0x291AB4, cursor, WindowSprites->left_line, colour, panel->x,
                                       y, 1.0f, side, z);
    cursor = SubmenuEmitPrimitive.From(0x291AE8, cursor, WindowSprites->right_line, colour,
                                       (panel->x + panel->width) - 1.0f, y, 1.0f, side, z);
  }
  return SubmenuEmitPrimitive.From(0x291B18, cursor, WindowSprites->fill, colour, 1.0f + panel->x,
                                   y, panel->width - 2.0f, side, z);
}

// The height of row `row` of `rows`: the first and the middle ones a row's height unless the
// panel ends sooner, the last what is left.
F32 RowHeight(Ptr<RuledPanel> panel, i32 row, i32 rows) {
  if (row == 0) {
    const F32 height = panel->height;
    return height > panel->row_height ? panel->row_height.Load() : height;
  }
  const F32 above = panel->row_height * ToFloat(row);
  if (row == rows - 1) return panel->height - above;
  if (panel->height > above) return panel->row_height;
  return panel->height - panel->row_height * ToFloat(row);
}

}  // namespace

// The game divided by the truncated row height unguarded, so a row height below 1 stopped the
// game: such a panel has no rows and, as one of no height, sends nothing.
void SubmenuDrawRuledPanel::Body(Ptr<RuledPanel> panel) {
  if (panel->state == kSubmenuNew) return;
  if (panel->state == kSubmenuOpening && panel->delay != 0) return;
  if (panel->width == 0.0f) return;
  if (panel->height == 0.0f) return;

  PacketWriter head(Packet2dBuffers[Packet2dBufferIndex]);
  const u16 look = panel->state_and_settled;
  const bool animating = static_cast<u16>(look - 1) < 2;
  WritePageState(head, animating ? kAdditive : kNoBlend, kSubmenuPage);

  const i32 panel_rows = Trunc(panel->height);
  const i32 row_units = Trunc(panel->row_height);
  if (row_units == 0) return;
  const i32 rows =
      DivNoTrap(panel_rows, row_units) + (RemNoTrap(panel_rows, row_units) != 0 ? 1 : 0);
  if (rows <= 0) return;

  Ptr<void> cursor = head.cursor();
  F32 top = panel->y;
  const F32 panel_top = top;
  const F32 z = RuledPanelDepth;
  const Local<FlatColourWords> colour;
  for (i32 row = 0; row < rows; ++row) {
    LoopHead();
    const Ptr<FlatColourWords> row_colour = row % 2 == 0 ? &panel->colour : &panel->odd_colour;
    MoveQuad(colour, row_colour);
    const RowKind kind = row == 0          ? RowKind::kFirst
                         : row == rows - 1 ? RowKind::kLast
                                           : RowKind::kMiddle;
    const F32 height = RowHeight(panel, row, rows);
    if (height > 0.0f) {
      PacketWriter tag(cursor);
      const u32 pieces = kind == RowKind::kMiddle ? 3 : 4;
      WriteSpriteTag(tag, animating, pieces);
      const Ptr<void> end = DrawRow(panel, kind, tag.cursor(), colour, top, panel_top, height, z);
      Submenu2DGifPath3.From(0x291B20, end);
      cursor = Packet2dBuffers[Packet2dBufferIndex];
    }
    top = top + panel->row_height;
  }
}

}  // namespace lifted
