// Gauge windows: a label box with a column at its right in which marks count up to a target once
// the window is open. The box and the column follow the animated rectangle, the label, the shadow
// bar and the marks the target.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/fold_animation.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"

namespace lifted {

using namespace submenus;

namespace {

constexpr i32 kLabelLimit = 31;  // characters, before the NUL
constexpr i32 kCountStep = 2;

void SetUpOpening(Ptr<GaugeWindow> window) {
  const F32 half_width = window->target_width * 0.5f;
  const F32 step = half_width / 6.0f;
  window->state = kSubmenuOpening;
  window->settled = 0;
  window->colour->a = 0;
  window->mark_colour->a = 0;
  window->x = window->target_x + window->target_width * 0.5f;
  window->y = window->target_y - window->target_height * 0.5f;
  window->width = 0.0f;
  window->height = 0.0f;
  window->shown = 0;
  window->overshoot_numerator = step * 50.0f;
  window->delay = 0;
  window->travel = 0.0f;
  window->opening_step = step;
  window->closing_frames = 0;
}

// The marks count while the window is about as wide as its target, during the opening too.
void CountUp(Ptr<GaugeWindow> window) {
  F32 off = window->width - window->target_width;
  F32 limit;
  if (off >= 0.0f) {
    limit = GaugeCountLimitWide;
  } else {
    off = -off;
    limit = GaugeCountLimitNarrow;
  }
  if (off < limit)
    ApproachWordPercent.From(0x291F08, window->count.Load(), &window->shown, 0, kCountStep);
}

void Open(Ptr<GaugeWindow> window) {
  if (WaitOutDelay(window)) return;
  if (window->settled == 0) OpeningStep(window, 0x291E4C);
  TestArrival(window);
  CountUp(window);
}

void Close(Ptr<GaugeWindow> window) {
  if (WaitOutDelay(window)) return;
  ClosingStep(window, {GaugeWidenFactor, GaugeFallAcceleration, GaugeFadeOutStep, 0x2920B0});
}

}  // namespace

// The game copied the label unbounded over the colour words behind its 32 bytes: a longer label
// is cut to 31 characters.
void SubmenuInitGaugeWindow::Body(Ptr<GaugeWindow> window, i32 count, i32 group, Ptr<char> label,
                                  F32 x, F32 y, F32 width, F32 height) {
  window->count = count;
  window->width = 0.0f;
  window->height = 0.0f;
  window->shown = 0;
  window->delay = 0;
  window->mark_mode = 0;
  window->target_x = x;
  window->target_y = y;
  window->target_width = width;
  window->target_height = height;
  window->colour->r = 5;
  window->colour->g = 99;
  window->colour->b = 119;
  window->mark_colour->r = 211;
  window->mark_colour->g = 148;
  window->mark_colour->b = 76;
  window->mark_colour->a = kFadedIn;
  window->group = group;
  window->colour->a = kFadedIn;
  StringCopyN.From(0x291C1C, window->label, label, kLabelLimit);
  window->label[kLabelLimit] = 0;
  window->state = kSubmenuNew;
}

// The owner starts the closing by storing kSubmenuClosing; states above it are left alone.
void SubmenuUpdateGaugeWindow::Body(Ptr<GaugeWindow> window) {
  switch (window->state) {
    case kSubmenuNew:
      SetUpOpening(window);
      Open(window);
      return;
    case kSubmenuOpening: Open(window); return;
    case kSubmenuClosing: Close(window); return;
    default: return;
  }
}

namespace {

constexpr F32 kBoxHeight = 14.0f;
constexpr F32 kColumnWidth = 23.0f;
constexpr i32 kLabelCharacters = 255;
constexpr i32 kNormalPass = 0, kShadowPass = 1;
constexpr u64 kSkipClearPixels = 0x3000F;  // alpha test NOTEQUAL 0, depth test ALWAYS
constexpr i32 kGroupWithOwnMark = 20;

F32 Width(Ptr<SubmenuSpriteDef> sprite) { return ToFloat(sprite->width); }
F32 Height(Ptr<SubmenuSpriteDef> sprite) { return ToFloat(sprite->height); }
// A mark keeps its distance to the next where an icon keeps its anchor.
F32 Step(Ptr<SubmenuSpriteDef> sprite) { return ToFloat(sprite->anchor_x); }

void SetColour(Ptr<FlatColourWords> colour, Ptr<FlatColourWords> from) {
  colour->r = from->r, colour->g = from->g, colour->b = from->b, colour->a = from->a;
}

Ptr<void> CurrentHalf() { return Packet2dBuffers[Packet2dBufferIndex]; }

void DrawLabelBox(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour, bool animating) {
  F32 top, height;
  if (window->height > kBoxHeight) {
    top = (window->y + window->height) - kBoxHeight;
    height = kBoxHeight;
  } else {
    top = window->y;
    height = window->height;
  }
  PacketWriter packet(CurrentHalf());
  WriteSpriteHead(packet, animating ? kAdditive : kNoBlend, kSubmenuPage, animating, 5);
  SetColour(colour, window->colour);
  const F32 edges = GaugeDepths->box_edges;
  Ptr<void> cursor = packet.cursor();
  cursor = SubmenuEmitPrimitive.From(0x292348, cursor, WindowSprites->top_line, colour, window->x,
                                     top, window->width - 24.0f, 1.0f, edges);
  cursor = SubmenuEmitPrimitive.From(0x292380, cursor, WindowSprites->bottom_line, colour,
                                     window->x, (top + height) - 1.0f, window->width, 1.0f, edges);
  cursor = SubmenuEmitPrimitive.From(0x2923A4, cursor, WindowSprites->left_line, colour, window->x,
                                     top + 1.0f, 1.0f, height - 2.0f, edges);
  cursor = SubmenuEmitPrimitive.From(0x2923D4, cursor, WindowSprites->right_line, colour,
                                     (window->x + window->width) - 1.0f, top + 1.0f, 1.0f,
                                     height - 2.0f, edges);
  cursor = SubmenuEmitPrimitive.From(0x292400, cursor, WindowSprites->fill, colour,
                                     window->x + 1.0f, top + 1.0f, window->width - 2.0f,
                                     height - 2.0f, GaugeDepths->box_fill);
  Submenu2DGifPath3.From(0x292408, cursor);
}

// The column rises from the label box to the window's top: a cap of up to 16, then the body.
void DrawColumn(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour, bool animating) {
  PacketWriter packet(CurrentHalf());
  packet.Gif({.nloop = 1, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  packet.Register(gs::Reg::kTex0_1, kSubmenuPage);
  WriteSpriteTag(packet, animating, 2);
  SetColour(colour, window->colour);
  F32 cap = 0.0f;
  if (window->height > 13.0f) cap = window->height - 13.0f;
  if (cap > 16.0f) cap = 16.0f;
  F32 body = 0.0f;
  if (window->height > 29.0f) body = window->height - 29.0f;
  const F32 left = (window->x + window->width) - 24.0f;
  Ptr<void> cursor =
      SubmenuEmitPrimitive.From(0x292540, packet.cursor(), GaugeWindowSprites->column_cap, colour,
                                left, window->y, kColumnWidth, cap, GaugeDepths->column);
  cursor =
      SubmenuEmitPrimitive.From(0x2925B4, cursor, GaugeWindowSprites->column_body, colour, left,
                                window->y + 16.0f, kColumnWidth, body, GaugeDepths->column);
  Submenu2DGifPath3.From(0x2925BC, cursor);
}

void DrawLabel(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour) {
  colour->r = TextBoxCaptionColour[0], colour->g = TextBoxCaptionColour[1];
  colour->b = TextBoxCaptionColour[2], colour->a = window->colour->a;
  const F32 x = window->target_x + 8.0f;
  const F32 base = (window->target_y + window->target_height) - 12.0f;
  SubmenuDrawString.From(0x292620, window->label, kLabelCharacters, kShadowPass, colour, 1.0f + x,
                         1.0f + (base + 1.0f), GaugeDepths->label);
  SubmenuDrawString.From(
      0x292654, window->label, kLabelCharacters, kNormalPass, colour, window->target_x + 8.0f,
      1.0f + ((window->target_y + window->target_height) - 12.0f), GaugeDepths->label);
}

// Pixels of alpha 0 are left alone, and what is drawn blends normally.
void WriteMarkState(PacketWriter& packet) {
  packet.Gif({.nloop = 2, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  packet.Register(gs::Reg::kTest_1, kSkipClearPixels);
  packet.Register(gs::Reg::kAlpha_1, kNormalBlend);
}

// A translucent black bar behind the marks, two units long for each shown beyond the first.
void DrawShadowBar(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour) {
  PacketWriter packet(CurrentHalf());
  WriteMarkState(packet);
  WriteSpriteTag(packet, true, 3);
  colour->r = 0, colour->g = 0, colour->b = 0, colour->a = window->mark_colour->a / 4;
  const Ptr<GaugeSprites> sprites = GaugeWindowSprites;
  const F32 x =
      (((window->target_x + window->target_width) - 4.0f) - Width(sprites->bar_base)) + 1.0f;
  const F32 y = ((window->target_y + window->target_height) - 1.0f) - Height(sprites->bar_base);
  F32 length = 0.0f;
  const i32 shown = window->shown;
  if (shown > 1) {
    const F32 units = ToFloat(shown - 1);
    length = units + units;
  }
  Ptr<void> cursor = SubmenuEmitPrimitive.From(0x292768, packet.cursor(), sprites->bar_base, colour,
                                               x, y, Width(sprites->bar_base),
                                               Height(sprites->bar_base), GaugeDepths->column);
  cursor = SubmenuEmitPrimitive.From(0x2927C8, cursor, sprites->bar_middle, colour, x, y - length,
                                     Width(sprites->bar_middle), length, GaugeDepths->bar);
  cursor = SubmenuEmitPrimitive.From(
      0x2927F8, cursor, sprites->bar_top, colour, x, (y - length) - Height(sprites->bar_top),
      Width(sprites->bar_top), Height(sprites->bar_top), GaugeDepths->bar);
  Submenu2DGifPath3.From(0x292800, cursor);
}

// `top` is the top edge of the next mark, running upward.
struct MarkColumn {
  F32 x, top;
};

// One large mark for each full group, in one packet, from the column's foot upward.
void DrawLargeMarks(Ptr<FlatColourWords> colour, Ptr<SubmenuSpriteDef> mark, i32 marks,
                    MarkColumn& column) {
  PacketWriter packet(CurrentHalf());
  WriteSpriteTag(packet, true, static_cast<u32>(marks));
  column.top = column.top - Height(mark);
  Ptr<void> cursor = packet.cursor();
  for (i32 i = 0; i < marks; ++i) {
    LoopHead();
    cursor = SubmenuEmitPrimitive.From(0x2929C4, cursor, mark, colour, column.x, column.top,
                                       Width(mark), Height(mark), GaugeDepths->large_marks);
    column.top = column.top - Step(mark);
  }
  column.top = column.top + Step(mark);
  Submenu2DGifPath3.From(0x2929FC, cursor);
}

// Two small marks for each unit, each its own packet; the last unit of every group is a gap. In
// the ramp mode the marks shade from green to orange as they rise, and an end piece caps them.
void DrawSmallMarks(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour, i32 units,
                    MarkColumn column) {
  const bool ramp = window->mark_mode != 0;
  Ptr<SubmenuSpriteDef> mark = GaugeWindowSprites->small_mark;
  // Where the end piece goes when no mark was drawn: the first mark's place.
  MarkColumn last = column;
  for (i32 i = 0; i < 2 * units; ++i) {
    LoopHead();
    const i32 passes = 2 * window->group;
    if (passes == 0) return;
    if (RemNoTrap(i, passes) < passes - 2) {
      PacketWriter packet(CurrentHalf());
      WriteSpriteTag(packet, true, 1);
      if (ramp) {
        colour->r = 68 + 160 * i / 199;
        colour->g = 154 + (-16 * i) / 199;
        colour->b = 128 + (-86 * i) / 199;
        mark = GaugeWindowSprites->ramp_mark;
      }
      const Ptr<void> cursor =
          SubmenuEmitPrimitive.From(0x292B68, packet.cursor(), mark, colour, column.x, column.top,
                                    Width(mark), Height(mark), GaugeDepths->small_marks);
      last = column;
      column.top = column.top - Step(mark);
      Submenu2DGifPath3.From(0x292B94, cursor);
    } else {
      column.top = column.top - Step(mark);
    }
  }
  if (!ramp) return;
  PacketWriter packet(CurrentHalf());
  WriteSpriteTag(packet, true, 1);
  const Ptr<SubmenuSpriteDef> end = GaugeWindowSprites->small_mark;
  const Ptr<void> cursor =
      SubmenuEmitPrimitive.From(0x292C10, packet.cursor(), end, colour, last.x, last.top,
                                Width(end), Height(end), GaugeDepths->end_piece);
  Submenu2DGifPath3.From(0x292C18, cursor);
}

void DrawMarks(Ptr<GaugeWindow> window, Ptr<FlatColourWords> colour) {
  SetColour(colour, window->mark_colour);
  const i32 shown = window->shown;
  const i32 group = window->group;
  i32 large = 0, small = shown;
  if (window->mark_mode == 0) {
    if (group == 0) return;
    const i32 groups = DivNoTrap(shown, group);
    large = RemNoTrap(shown, group) == 0 ? groups - 1 : groups;
    small = shown - group * large;
  }
  const Ptr<SubmenuSpriteDef> large_mark = group == kGroupWithOwnMark
                                               ? &GaugeWindowSprites->large_mark_of_twenty
                                               : &GaugeWindowSprites->large_mark;
  MarkColumn column{((window->target_x + window->target_width) - 7.0f) - Width(large_mark),
                    (window->target_y + window->target_height) - 3.0f};
  if (large > 0) DrawLargeMarks(colour, large_mark, large, column);
  if (small <= 0) return;
  if (large == 0) {
    column.top = column.top - (Height(GaugeWindowSprites->small_mark) - 2.0f);
  } else if (large > 0) {
    column.top = column.top - 1.0f;
    if (window->group != kGroupWithOwnMark) column.top = column.top - 1.0f;
  }
  DrawSmallMarks(window, colour, small, column);
}

}  // namespace

// The game divided by the units to a group unguarded, so a window of no group stopped the game:
// it shows no marks.
void SubmenuDrawGaugeWindow::Body(Ptr<GaugeWindow> window) {
  const u8 state = window->state;
  if (state == kSubmenuNew) return;
  if (state == kSubmenuOpening && window->delay != 0) return;
  if (window->width == 0.0f) return;
  if (window->height == 0.0f) return;
  const u16 look = window->state_and_settled;
  const bool animating = static_cast<u16>(look - 1) < 2;

  const Local<FlatColourWords> colour;
  DrawLabelBox(window, colour, animating);
  DrawColumn(window, colour, animating);
  DrawLabel(window, colour);
  DrawShadowBar(window, colour);
  // The marks wait for the window to come to rest.
  if (window->state_and_settled == 1) return;
  if (state == kSubmenuClosing) return;

  PacketWriter registers(CurrentHalf());
  WriteMarkState(registers);
  Submenu2DGifPath3.From(0x29287C, registers.cursor());
  DrawMarks(window, colour);
}

}  // namespace lifted
