// The image editor panel: the part of the image that the editor shows in its 256 x 256 square,
// its frame and frame pieces, its opening and closing, the view point that moves over it and the
// scroll edges that appear when the view point leaves the square.
#include "lifted/menu/element_menus/parts.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u32 kFrameList = 0;
constexpr u32 kPiecesList = 3;
constexpr u32 kPartsList = 5;
constexpr i32 kSquareInset = 16;
constexpr i32 kSquareSide = 256;
constexpr i32 kHalfSquare = 128;

constexpr u32 kPieceColour = 210;
constexpr u32 kPieceDepth = 0xF5241;
constexpr u32 kBackingDepth = 0xF5240;
constexpr u32 kGridDepth = 0xF5244;
constexpr u32 kCursorDepth = 0xF6240;
constexpr u32 kPointerDepth = 0xF6241;
constexpr i32 kPointerRow = 19;
constexpr i32 kOpaque = 0x80;
constexpr i32 kCursorShadeDark = 224;
constexpr i32 kCursorShadeLight = 32;

// The image as a texture: 128 x 128 colour indices at GS 0x1FD0 with the shown palette at
// 0x3C9C, drawn twice its size.
constexpr u64 kImageTex0 = 0x80079385DD309FD0;
constexpr u16 kImageSpriteSize = 0x1000;
constexpr i32 kGridCellPixels = 2;
constexpr i32 kGridUnk28 = 32;

constexpr i32 kFadeInStep = 16;
constexpr i8 kFrameOpen = 1;
constexpr i8 kFrameClosed = 3;

constexpr i32 kImageSide = 128;
constexpr i32 kPieceSide = 16;
constexpr F32 kLimitInset = 12.0f;
constexpr i32 kCornerReach = 64;

// The backdrop window of the open panel.
constexpr i32 kBackdropLeft = 0x150;
constexpr i32 kBackdropTop = 0x38;
constexpr i32 kBackdropSide = 0x120;

// The buttons as `Menu2DButtons` counts them.
constexpr i32 kUp = 0;
constexpr i32 kDown = 1;
constexpr i32 kLeft = 2;
constexpr i32 kRight = 3;
constexpr i32 kCross = 5;

constexpr u8 kDirectionUp = 1;
constexpr u8 kDirectionLeft = 2;
constexpr u8 kDirectionDown = 4;
constexpr u8 kDirectionRight = 8;

// The places of the frame pieces, as the placement table names them.
constexpr u32 kTopLeftPiece = 0x26D3C0;
constexpr u32 kTopRightPiece = 0x26D3CC;
constexpr u32 kBottomLeftPiece = 0x26D3F0;
constexpr u32 kBottomRightPiece = 0x26D414;
constexpr u32 kTopPiece = 0x26D450;
constexpr u32 kBottomPiece = 0x26D478;
constexpr u32 kLeftPiece = 0x26D4AC;
constexpr u32 kRightPiece = 0x26D4D4;

// The steps of the open panel's scroll, as the step table names them.
struct ScrollStep {
  u32 entry;
  i32 x, y;
};
constexpr ScrollStep kScrollSteps[] = {
    {0x26EB08, -1, -1}, {0x26EB14, 1, -1}, {0x26EB20, -1, 1}, {0x26EB2C, 1, 1},
    {0x26EB38, 0, -1},  {0x26EB44, 0, 1},  {0x26EB50, -1, 0}, {0x26EB58, 1, 0},
};

// The scroll edge sprites: brackets round the corners and bars along the sides, cut from one
// texture of pieces at GS 0x2B40 and drawn additively.
constexpr u64 kEdgeTex0 = 0x8007910621312B40;
constexpr u32 kEdgeColour = 0xBA8038;
constexpr u32 kEdgeDepth = 0xF5244;

constexpr u32 kTopLeftBracket = 0x26DF9C;
constexpr u32 kTopRightBracket = 0x26E0FC;
constexpr u32 kBottomLeftBracket = 0x26E26C;
constexpr u32 kBottomRightBracket = 0x26E3E4;
constexpr u32 kTopBar = 0x26E558;
constexpr u32 kBottomBar = 0x26E644;
constexpr u32 kLeftBar = 0x26E730;
constexpr u32 kRightBar = 0x26E814;
constexpr u32 kPieceTableStride = 8;  // Words from one corner's piece table to the next.

// One piece: from the frame's left or right and top or bottom, its size in 1/16 pixel and its
// texels.
struct EdgePiece {
  u32 entry;
  bool from_right;
  i32 dx;
  bool from_bottom;
  i32 dy;
  u16 width, height;
  i32 u0, v0, u1, v1;
};
constexpr EdgePiece kEdgePieces[] = {
    {0x26DFBC, false, -4, false, -4, 0x180, 0x180, 120, 144, 144, 168},
    {0x26DFFC, false, 20, false, -4, 0x200, 0x180, 136, 192, 152, 216},
    {0x26E03C, false, 52, false, -4, 0x100, 0x180, 152, 192, 168, 216},
    {0x26E07C, false, -4, false, 20, 0x180, 0x200, 96, 160, 120, 176},
    {0x26E0BC, false, -4, false, 52, 0x180, 0x100, 96, 176, 120, 192},
    {0x26E11C, true, -20, false, -4, 0x180, 0x180, 144, 144, 168, 168},
    {0x26E16C, true, -52, false, -4, 0x200, 0x180, 136, 192, 152, 216},
    {0x26E1AC, true, -68, false, -4, 0x100, 0x180, 120, 192, 136, 216},
    {0x26E1EC, true, -20, false, 20, 0x180, 0x200, 96, 160, 120, 176},
    {0x26E22C, true, -20, false, 52, 0x180, 0x100, 96, 176, 120, 192},
    {0x26E28C, false, -4, true, -20, 0x180, 0x180, 120, 168, 144, 192},
    {0x26E2E4, false, 20, true, -20, 0x200, 0x180, 136, 192, 152, 216},
    {0x26E324, false, 52, true, -20, 0x100, 0x180, 152, 192, 168, 216},
    {0x26E364, false, -4, true, -52, 0x180, 0x200, 96, 160, 120, 176},
    {0x26E3A4, false, -4, true, -68, 0x180, 0x100, 96, 144, 120, 160},
    {0x26E404, true, -20, true, -20, 0x180, 0x180, 144, 168, 168, 192},
    {0x26E458, true, -52, true, -20, 0x200, 0x180, 136, 192, 152, 216},
    {0x26E498, true, -68, true, -20, 0x100, 0x180, 120, 192, 136, 216},
    {0x26E4D8, true, -20, true, -52, 0x180, 0x200, 96, 160, 120, 176},
    {0x26E518, true, -20, true, -68, 0x180, 0x100, 96, 144, 120, 160},
    {0x26E590, false, 60, false, -4, 0x100, 0x180, 120, 192, 136, 216},
    {0x26E5CC, false, 76, false, -4, 0x880, 0x180, 136, 192, 152, 216},
    {0x26E608, true, -76, false, -4, 0x100, 0x180, 152, 192, 168, 216},
    {0x26E67C, false, 60, true, -20, 0x100, 0x180, 120, 192, 136, 216},
    {0x26E6B8, false, 76, true, -20, 0x880, 0x180, 136, 192, 152, 216},
    {0x26E6F4, true, -76, true, -20, 0x100, 0x180, 152, 192, 168, 216},
    {0x26E768, false, -4, false, 60, 0x180, 0x100, 96, 144, 120, 160},
    {0x26E7A4, false, -4, false, 76, 0x180, 0x880, 96, 160, 120, 176},
    {0x26E7E0, false, -4, true, -76, 0x180, 0x100, 96, 176, 120, 192},
    {0x26E84C, true, -20, false, 60, 0x180, 0x100, 96, 144, 120, 160},
    {0x26E888, true, -20, false, 76, 0x180, 0x880, 96, 160, 120, 176},
    {0x26E8C4, true, -20, true, -76, 0x180, 0x100, 96, 176, 120, 192},
};
// The three pieces of each bar, in the order of the bars' layouts.
constexpr i32 kFirstBarPiece = 20;

// The panel as the scroll routines are given it: from its square on.
constexpr u32 kSquareOffset = 0x10;

Ptr<Menu2DImageEditorPanel> PanelOf(Ptr<Menu2DBoxRect> square) {
  return Ptr<Menu2DImageEditorPanel>(square.address - kSquareOffset);
}

void CopySpriteRow(Ptr<Menu2DSprite> sprite, i32 n) {
  CopySpriteTemplate(sprite, PanelSpriteTable + n);
}

void StorePiecePlace(Ptr<Menu2DSpriteElement> piece, F32 x, F32 y, bool y_first) {
  const u16 piece_x = static_cast<u16>(Trunc(x) << 4);
  const u16 piece_y = static_cast<u16>(Trunc(y) << 4);
  if (!piece) return;
  if (y_first) {
    piece->y = piece_y;
    piece->x = piece_x;
  } else {
    piece->x = piece_x;
    piece->y = piece_y;
  }
}

bool DirectionAt(i32 button) { return Menu2DButtons[button] != 0; }

// The colour of the image pixel (column, row), read as the game reads it: three times the same
// index, the palette entry of that index in the GS's order.
u32 SampleColour(i32 column, i32 row) {
  const u32 index = GetGridByte(column, row);
  const u32 swapped = GetGridByte(column, row);
  const Ptr<u32> palette = Menu2DPalettePtr;
  const u32 high = GetGridByte(column, row);
  const i32 offset =
      static_cast<i32>(4 * index + ((swapped << 2) & 0x20)) - ((high & 0x10) ? 32 : 0);
  return *(palette.As<u8>() + offset).As<u32>();
}

// The box is light on a bright pixel: for each of red, green and blue the five samples summed
// and divided by 4 pass 127.
i32 ShadeOver(Ptr<Menu2DImageEditorPanel> panel) {
  const Local<u32[5]> samples;
  const i32 column = *panel->column_word;
  const i32 row = *panel->row_word;
  samples[0] = SampleColour(column, row);
  for (i32 n = 0; n < 4; ++n) {
    LoopHead();
    i32 c = *panel->column_word;
    i32 r = *panel->row_word;
    if (n == 0 && r > 0) r -= 1;
    if (n == 1 && r < kImageSide - 1) r += 1;
    if (n == 2 && c > 0) c -= 1;
    if (n == 3 && c < kImageSide - 1) c += 1;
    samples[1 + n] = SampleColour(c, r);
  }
  u32 red = 0, green = 0, blue = 0;
  for (i32 n = 0; n < 5; ++n) {
    const u32 colour = samples[n];
    red += colour & 0xFF;
    green += (colour >> 8) & 0xFF;
    blue += (colour >> 16) & 0xFF;
    samples[n] = colour >> 16;
  }
  return (red >> 2 > 127 && green >> 2 > 127 && blue >> 2 > 127) ? kCursorShadeLight
                                                                 : kCursorShadeDark;
}

void MoveViewPoint(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  const F32 speed = panel->motion_speed;
  const i16 motion_x = static_cast<i16>(pointer->motion1.Load());
  const F32 x = panel->point_x;
  const F32 y = panel->point_y;
  const i8 free_move = panel->free_move;
  panel->point_x = x + ToFloat(motion_x) * speed;
  const i16 motion_y = static_cast<i16>(pointer->motion2.Load());
  panel->point_y = y + speed * ToFloat(motion_y);
  if (free_move != 0) {
    if (DirectionAt(kUp)) panel->point_y = panel->point_y - 2.0f;
    if (DirectionAt(kDown)) panel->point_y = panel->point_y + 2.0f;
    if (DirectionAt(kLeft)) panel->point_x = panel->point_x - 2.0f;
    if (DirectionAt(kRight)) panel->point_x = panel->point_x + 2.0f;
    return;
  }
  // Over the image a held direction steps a whole image pixel, once at first and then every
  // scale-th frame.
  panel->directions = 0;
  if (DirectionAt(kUp)) panel->directions = kDirectionUp;
  if (DirectionAt(kDown)) panel->directions = panel->directions | kDirectionDown;
  if (DirectionAt(kLeft)) panel->directions = panel->directions | kDirectionLeft;
  if (DirectionAt(kRight)) panel->directions = panel->directions | kDirectionRight;
  const i8 previous = static_cast<i8>(panel->previous_directions.Load());
  const i8 current = static_cast<i8>(panel->directions.Load());
  const i32 scale = panel->grid->scale;
  const u8 bits = panel->directions;
  if (previous == current && panel->repeat_count != 0 && scale != 1) {
    const u8 count = static_cast<u8>(panel->repeat_count + 1);
    panel->repeat_count = count;
    if (static_cast<i8>(count) >= panel->grid->scale) panel->repeat_count = 0;
    panel->previous_directions = bits;
    return;
  }
  panel->repeat_count = 1;
  const F32 step = ToFloat(scale) * 2.0f;
  if (bits & kDirectionUp) panel->point_y = panel->point_y - step;
  if (bits & kDirectionDown) panel->point_y = panel->point_y + step;
  if (bits & kDirectionLeft) panel->point_x = panel->point_x - step;
  if (bits & kDirectionRight) panel->point_x = panel->point_x + step;
  panel->previous_directions = bits;
}

// Within the frame, 12 short of its right and bottom.
void LimitViewPoint(Ptr<Menu2DImageEditorPanel> panel) {
  const F32 y = panel->point_y;
  const F32 top = panel->frame_rect->y0;
  if (top > y) {
    panel->point_y = top;
  } else if (y > panel->frame_rect->y1 - kLimitInset) {
    panel->point_y = panel->frame_rect->y1 - kLimitInset;
  }
  const F32 x = panel->point_x;
  const F32 left = panel->frame_rect->x0;
  if (left > x) {
    panel->point_x = left;
  } else if (x > panel->frame_rect->x1 - kLimitInset) {
    panel->point_x = panel->frame_rect->x1 - kLimitInset;
  }
}

// The zone round the square that the view point lies in; the corner zones reach 64 pixels in
// from the frame's corners. -1 inside the square.
i32 ZoneOf(Ptr<Menu2DImageEditorPanel> panel) {
  const F32 x = panel->point_x;
  const F32 y = panel->point_y;
  const F32 reach = ToFloat(kCornerReach);
  const auto horizontal = [&](i32 left, i32 right, i32 middle) {
    if (panel->frame_rect->x0 + reach > x) return left;
    if (x >= panel->frame_rect->x1 - reach) return right;
    return middle;
  };
  const auto vertical = [&](i32 top, i32 bottom, i32 middle) {
    if (panel->frame_rect->y0 + reach > y) return top;
    if (y >= panel->frame_rect->y1 - reach) return bottom;
    return middle;
  };
  if (panel->square->y0 > y) return horizontal(0, 1, 4);
  if (y >= panel->square->y1) return horizontal(2, 3, 5);
  if (panel->square->x0 > x) return vertical(0, 2, 6);
  if (x >= panel->square->x1) return vertical(1, 3, 7);
  return -1;
}

void ReleaseEdgeSprites(Ptr<Menu2DImageEditorPanel> panel) {
  for (i32 n = 0; n < kImageEditorEdgeSprites; ++n) {
    LoopHead();
    const Ptr<Menu2DSpriteElement> sprite = panel->edge_sprites[n];
    if (!sprite) continue;
    sprite->remove = 1;
    panel->edge_sprites[n] = nullptr;
  }
}

// The edge sprites pulse together between 64 and 128, one step a frame.
void PulseEdgeSprites(Ptr<Menu2DImageEditorPanel> panel) {
  const u8 falling = panel->pulse_falling;
  const Ptr<Menu2DSpriteElement> first = panel->edge_sprites[0];
  if (!first) return;  // No sprite to take the alpha from.
  const i32 alpha = first->alpha;
  i32 next = 0;
  if (falling != 0) {
    next = alpha - 1;
    if (!(next > 64)) {
      next = 64;
      panel->pulse_falling = 0;
    }
  } else {
    next = alpha + 1;
    if (next >= 128) {
      next = 128;
      panel->pulse_falling = 1;
    }
  }
  for (i32 n = 0; n < kImageEditorEdgeSprites; ++n) {
    LoopHead();
    const Ptr<Menu2DSpriteElement> sprite = panel->edge_sprites[n];
    if (sprite) sprite->alpha = next;
  }
}

const EdgePiece* FindEdgePiece(u32 entry) {
  for (const EdgePiece& piece : kEdgePieces) {
    if (piece.entry == entry) return &piece;
  }
  return nullptr;
}

void FillEdgePiece(Ptr<Menu2DSprite> sprite, Ptr<Menu2DImageEditorPanel> panel,
                   const EdgePiece& piece) {
  const F32 x = piece.from_right ? panel->frame_rect->x1.Load() : panel->frame_rect->x0.Load();
  const F32 y = piece.from_bottom ? panel->frame_rect->y1.Load() : panel->frame_rect->y0.Load();
  sprite->width = static_cast<i16>(piece.width);
  sprite->height = static_cast<i16>(piece.height);
  sprite->tex_left = piece.u0;
  sprite->tex_top = piece.v0;
  sprite->tex_right = piece.u1;
  sprite->tex_bottom = piece.v1;
  sprite->x = static_cast<u16>(Trunc(x) + piece.dx);
  sprite->y = static_cast<u16>(Trunc(y) + piece.dy);
}

}  // namespace

// The panel and all its parts at once: the frame with its eight pieces, the backing square, the
// image, the grid overlay, the cursor box and the pointer sprite; then the cursor is placed.
Ptr<Menu2DImageEditorPanel> CreateImageEditorPanel::Body(Ptr<i32> view, Ptr<i32> column,
                                                         Ptr<i32> row, i32 level, i32 mode) {
  const Local<Menu2DBoxRect> frame_rect;
  MoveRecord<Menu2DBoxRect>(frame_rect, ImageEditorFrameRect);
  const Ptr<Menu2DImageEditorPanel> panel = AllocMenu2DElement(1).As<Menu2DImageEditorPanel>();
  if (!panel) return panel;
  panel->kind = 0;
  panel->view = view;
  panel->column_word = column;
  panel->row_word = row;
  panel->backdrop = nullptr;
  panel->update = RoutineOf(StepImageEditorPanelOpening);
  const bool low_zoom = level < 3;
  VectorCopy(panel->frame_rect, frame_rect);
  const F32 left = frame_rect->x0 + ToFloat(kSquareInset);
  panel->square->x0 = left;
  const F32 top = frame_rect->y0 + ToFloat(kSquareInset);
  panel->square->y0 = top;
  panel->square->y1 = top + ToFloat(kSquareSide);
  panel->square->x1 = panel->square->x0 + ToFloat(kSquareSide);
  panel->frame = CreateMenu2DPopupBox(kFrameList, frame_rect, 0).As<Menu2DPopupFrame>();

  const Local<Menu2DSprite> sprite;
  sprite->colour = kPieceColour;
  sprite->depth = kPieceDepth;
  sprite->y = 0;
  sprite->x = 0;
  sprite->alpha = 0;
  sprite->blend_mode = 0;
  for (i32 n = 0; n < kImageEditorFramePieces; ++n) {
    LoopHead();
    CopySpriteRow(sprite, n);
    panel->pieces[n] = CreateMenu2DSprite(kPiecesList, sprite).As<Menu2DSpriteElement>();
  }

  const Local<Menu2DRect> backing;
  backing->gradient = 0;
  const Ptr<F32> square = &panel->square->x0;
  const Ptr<i32> corners = &backing->x0;
  for (i32 n = 0; n < 4; ++n) corners[n] = Trunc(square[n]) << 4;
  backing->alpha = 0;
  backing->depth = kBackingDepth;
  backing->colour = 0;
  const Ptr<Menu2DElement> backing_element = CreateMenu2DRect(kPartsList, backing);

  const Ptr<i32> words = panel->view;
  sprite->tex_left = words[0];
  panel->backing = backing_element.As<Menu2DRectElement>();
  sprite->tex0 = kImageTex0;
  sprite->tex_top = words[1];
  sprite->height = static_cast<i16>(kImageSpriteSize);
  sprite->x = static_cast<u16>(Trunc(frame_rect->x0) * 16 + 256);
  sprite->tex_right = words[2];
  sprite->y = static_cast<u16>(Trunc(frame_rect->y0) * 16 + 256);
  sprite->depth = kPieceDepth;
  sprite->tex_bottom = words[3];
  sprite->width = static_cast<i16>(kImageSpriteSize);
  sprite->colour = kOpaque;
  sprite->alpha = 0;
  sprite->blend_mode = 0;
  panel->image_sprite = CreateMenu2DSprite(kPartsList, sprite).As<Menu2DSpriteElement>();

  const Local<Menu2DGridDesc> grid;
  VectorCopy(grid, frame_rect);
  const F32 grid_left = frame_rect->x0 + ToFloat(kSquareInset);
  const F32 grid_top = frame_rect->y0 + ToFloat(kSquareInset);
  grid->cell_height = kGridCellPixels;
  grid->x1 = grid_left + ToFloat(kSquareSide);
  grid->scale = level;
  grid->y1 = grid_top + ToFloat(kSquareSide);
  grid->unk28 = kGridUnk28;
  grid->alpha = kHalfSquare;
  grid->depth = kGridDepth;
  grid->x0 = grid_left;
  grid->y0 = grid_top;
  grid->spacing = mode;
  grid->cell_width = kGridCellPixels;
  grid->offset_x = 0;
  grid->offset_y = 0;
  const Ptr<Menu2DGridElement> overlay =
      CreateMenu2DElementK7(kPartsList, grid.As<u64>()).As<Menu2DGridElement>();
  panel->grid = overlay;
  // The overlay starts hidden when the lines would be too close together to see.
  if (overlay && ((low_zoom && mode == 1) || mode == 0)) overlay->visible = 0;

  const Local<Menu2DOutlineDesc> cursor;
  cursor->shade = 255;
  cursor->depth = kCursorDepth;
  cursor->alpha = kOpaque;
  const Ptr<Menu2DElement> box = CreateMenu2DElementK8(kPartsList, cursor.As<u64>());
  const F32 square_left = panel->square->x0;
  const F32 square_top = panel->square->y0;
  panel->directions = 0;
  panel->previous_directions = 0;
  panel->repeat_count = 0;
  panel->cursor = box.As<Menu2DOutlineElement>();
  panel->point_x = square_left + ToFloat(kHalfSquare);
  panel->point_y = square_top + ToFloat(kHalfSquare);

  // The pointer sprite keeps the image sprite's place.
  CopySpriteRow(sprite, kPointerRow);
  sprite->colour = kPieceColour;
  sprite->alpha = kOpaque;
  sprite->depth = kPointerDepth;
  sprite->blend_mode = 0;
  panel->pointer_sprite = CreateMenu2DSprite(kPartsList, sprite).As<Menu2DSpriteElement>();
  for (i32 n = kImageEditorEdgeSprites - 1; n >= 0; --n) panel->edge_sprites[n] = nullptr;
  panel->panel_state = 0;
  panel->close_request = 0;
  panel->input_enable = 0;
  panel->free_move = 0;
  panel->motion_speed = 0.5f;
  panel->scroll_direction = -1;
  UpdateImageEditorCursor(panel);
  return panel;
}

// Four corners and four edge midpoints inside the frame's rectangle, for pieces 16 pixels square,
// at the frame's alpha.
void PlaceFramePieces::Body(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DPopupFrame> frame = panel->frame;
  const F32 x0 = frame->rect->x0;
  const F32 x1 = frame->rect->x1;
  const F32 y0 = frame->rect->y0;
  const F32 y1 = frame->rect->y1;
  const F32 middle_x = (x0 + x1) * 0.5f - 8.0f;
  const F32 middle_y = (y0 + y1) * 0.5f - 8.0f;
  const F32 side = ToFloat(kPieceSide);
  for (i32 n = 0; n < kImageEditorFramePieces; ++n) {
    LoopHead();
    const F32 alpha = frame->alpha;
    const Ptr<Menu2DSpriteElement> piece = panel->pieces[n];
    if (piece) piece->alpha = Trunc(alpha);
    const u32 place = PlacementTable[n];
    const Ptr<Menu2DBoxRect> rect = frame->rect;
    switch (place) {
      case kTopLeftPiece: StorePiecePlace(piece, rect->x0, rect->y0, false); break;
      case kTopRightPiece: StorePiecePlace(piece, rect->x1 - side, rect->y0, true); break;
      case kBottomLeftPiece: StorePiecePlace(piece, rect->x0, rect->y1 - side, false); break;
      case kBottomRightPiece:
        StorePiecePlace(piece, rect->x1 - side, rect->y1 - side, false);
        break;
      case kTopPiece: StorePiecePlace(piece, middle_x, rect->y0, false); break;
      case kBottomPiece: StorePiecePlace(piece, middle_x, rect->y1 - side, false); break;
      case kLeftPiece: StorePiecePlace(piece, rect->x0, middle_y, true); break;
      case kRightPiece: StorePiecePlace(piece, rect->x1 - side, middle_y, true); break;
      default: return Self.JumpTo(place, panel);
    }
  }
}

// Back onto the image pixel of the column and row words, at the new scale.
void PlaceImageEditorViewPoint::Body(Ptr<Menu2DImageEditorPanel> panel, i32 scale) {
  const F32 left = panel->square->x0;
  const Ptr<Menu2DGridElement> grid = panel->grid;
  const Ptr<i32> column_word = panel->column_word;
  const Ptr<i32> row_word = panel->row_word;
  grid->scale = scale;
  const Ptr<i32> view = panel->view;
  const i32 column = *column_word;
  const i32 row = *row_word;
  const i32 view_column = view[0];
  const i32 view_row = view[1];
  const i32 cell_height = grid->cell_height;
  const i32 cell_width = grid->cell_width;
  const F32 top = panel->square->y0;
  const i32 x = static_cast<i32>(static_cast<u32>(column - view_column) * static_cast<u32>(scale) *
                                 static_cast<u32>(cell_width));
  const i32 y = static_cast<i32>(static_cast<u32>(row - view_row) * static_cast<u32>(scale) *
                                 static_cast<u32>(cell_height));
  panel->point_x = left + ToFloat(x);
  panel->point_y = top + ToFloat(y);
}

// Moves the view point, finds the image pixel under it, places the cursor box or the pointer
// sprite and keeps the scroll edges in step.
void UpdateImageEditorCursor::Body(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DGridElement> grid = panel->grid;
  const Ptr<Menu2DOutlineElement> box = panel->cursor;
  const Ptr<Menu2DSpriteElement> pointer = panel->pointer_sprite;
  const i32 scale = grid->scale;
  const i32 cell_width = grid->cell_width;
  const i32 cell_height = grid->cell_height;
  const F32 pitch_x = ToFloat(cell_width * scale);
  const F32 pitch_y = ToFloat(scale * cell_height);
  if (panel->input_enable != 0) {
    MoveViewPoint(panel);
    LimitViewPoint(panel);
  }

  const F32 x = panel->point_x;
  const F32 y = panel->point_y;
  const F32 left = panel->square->x0;
  const F32 top = panel->square->y0;
  const Ptr<i32> view = panel->view;
  const i32 point_x = Trunc(x);
  const i32 point_y = Trunc(y);
  const i32 column = Trunc((x - left) / pitch_x + ToFloat(view[0]));
  const i32 row = Trunc((y - top) / pitch_y + ToFloat(view[1]));
  pointer->y = static_cast<u16>(point_y << 4);
  pointer->x = static_cast<u16>(point_x << 4);
  *panel->column_word = column;
  *panel->row_word = row;

  const bool inside = left <= x && x < panel->square->x1 && top <= y && y < panel->square->y1;
  if (inside) {
    panel->free_move = 0;
    const i32 at_column = *panel->column_word;
    const i32 at_row = *panel->row_word;
    const i32 s = grid->scale;
    const i32 w = grid->cell_width;
    const i32 h = grid->cell_height;
    const i32 box_left = Trunc(left) + s * (at_column - view[0]) * w;
    const i32 box_top = Trunc(top) + (at_row - view[1]) * s * h;
    box->x0 = box_left;
    box->y0 = box_top;
    box->x1 = box_left + s * w - 2;
    box->y1 = box_top + h * s - 2;
    // At scale 1 the box covers its whole pixel.
    if (s == 1) {
      box->x1 = box_left + s * w - 1;
      box->y1 = box_top + h * s - 1;
    }
    if (grid->spacing == 1 && s > 3) {
      box->shade = kCursorShadeDark;
    } else {
      box->shade = ShadeOver(panel);
    }
  } else {
    panel->free_move = 1;
    const i32 s = grid->scale;
    const i32 w = grid->cell_width;
    const i32 h = grid->cell_height;
    box->x0 = point_x;
    box->y0 = point_y;
    box->x1 = point_x + s * w - 1;
    box->y1 = point_y + s * h - 1;
  }
  UpdateScrollDirection(panel->square);
  pointer->visible = static_cast<u8>(panel->free_move.Load());
  box->visible = static_cast<u8>(1 - panel->free_move);
}

// Inside the square the edges go, once; outside, a change of zone rebuilds them and the same zone
// makes them pulse.
void UpdateScrollDirection::Body(Ptr<Menu2DBoxRect> square) {
  const Ptr<Menu2DImageEditorPanel> panel = PanelOf(square);
  const Ptr<Menu2DPopupFrame> frame = panel->frame;
  // A view point inside the square while it moves freely is taken as inside.
  const i32 zone = panel->free_move == 0 ? -1 : ZoneOf(panel);
  if (zone < 0) {
    if (panel->scroll_direction == -1) return;
    ReleaseEdgeSprites(panel);
    panel->scroll_direction = -1;
    frame->scroll_direction = -1;
    return;
  }
  if (zone != panel->scroll_direction) {
    panel->scroll_direction = static_cast<i8>(zone);
    frame->scroll_direction = static_cast<i8>(zone);
    BuildScrollEdgeSprites(square);
    panel->pulse_falling = 1;
    return;
  }
  PulseEdgeSprites(panel);
}

// The five slots are emptied and filled again for the scroll direction: a bracket of five pieces
// round a corner, or a bar of three along a side.
void BuildScrollEdgeSprites::Body(Ptr<Menu2DBoxRect> square) {
  const Ptr<Menu2DImageEditorPanel> panel = PanelOf(square);
  const Local<Menu2DSprite> sprite;
  sprite->tex0 = kEdgeTex0;
  sprite->colour = kEdgeColour;
  sprite->alpha = kOpaque;
  sprite->depth = kEdgeDepth;
  sprite->blend_mode = 0;
  bool stop = false;
  for (i32 n = 0; n < kImageEditorEdgeSprites; ++n) {
    LoopHead();
    if (const Ptr<Menu2DSpriteElement> old = panel->edge_sprites[n]; old) {
      old->remove = 1;
      panel->edge_sprites[n] = nullptr;
    }
    const i8 direction = panel->scroll_direction;
    // A direction out of range leaves the descriptor as it is.
    if (static_cast<u8>(direction) < 8) {
      const u32 layout = EdgeLayoutTable[direction];
      i32 corner = -1;
      i32 bar = -1;
      switch (layout) {
        case kTopLeftBracket: corner = 0; break;
        case kTopRightBracket: corner = 1; break;
        case kBottomLeftBracket: corner = 2; break;
        case kBottomRightBracket: corner = 3; break;
        case kTopBar: bar = 0; break;
        case kBottomBar: bar = 1; break;
        case kLeftBar: bar = 2; break;
        case kRightBar: bar = 3; break;
        default: return Self.JumpTo(layout, square);
      }
      if (corner >= 0) {
        const u32 body =
            EdgePieceTables[static_cast<u32>(corner) * kPieceTableStride + static_cast<u32>(n)];
        const EdgePiece* piece = FindEdgePiece(body);
        if (!piece) return Self.JumpTo(body, square);
        FillEdgePiece(sprite, panel, *piece);
      } else if (n <= 2) {
        FillEdgePiece(sprite, panel, kEdgePieces[kFirstBarPiece + 3 * bar + n]);
      } else {
        stop = true;
      }
    }
    if (stop) continue;
    sprite->x = static_cast<u16>(sprite->x << 4);
    sprite->y = static_cast<u16>(sprite->y << 4);
    const Ptr<Menu2DElement> made = CreateMenu2DSprite(kPartsList, sprite);
    panel->edge_sprites[n] = made.As<Menu2DSpriteElement>();
    if (made) {
      made->post = Menu2DElementRoutine(MenuBlendNormal.pc);
      made->update = Menu2DElementRoutine(MenuBlendAdditive.pc);
    }
  }
}

// The backing, the image and the grid fade in while the frame opens; then the panel is open.
void StepImageEditorPanelOpening::Body(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DRectElement> backing = panel->backing;
  const Ptr<Menu2DSpriteElement> image = panel->image_sprite;
  const Ptr<Menu2DPopupFrame> frame = panel->frame;
  const Ptr<Menu2DGridElement> grid = panel->grid;
  PlaceFramePieces(panel);
  backing->alpha = backing->alpha + kFadeInStep;
  image->alpha = image->alpha + kFadeInStep;
  grid->alpha = grid->alpha + kFadeInStep;
  if (frame->frame_state != kFrameOpen) return;
  backing->alpha = kOpaque;
  image->alpha = kOpaque;
  grid->alpha = kOpaque;
  panel->update = RoutineOf(StepImageEditorPanelOpen);
  panel->panel_state = 1;
}

// Scrolls the view at the edges, shows the view's part of the image, keeps the grid lines on the
// image's pixels and moves the cursor; the backdrop window stands while input is taken.
void StepImageEditorPanelOpen::Body(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DPopupFrame> frame = panel->frame;
  const Ptr<Menu2DSpriteElement> image = panel->image_sprite;
  const Ptr<Menu2DGridElement> grid = panel->grid;
  if (panel->close_request != 0) {
    frame->close_request = 1;
    panel->update = RoutineOf(StepImageEditorPanelClosing);
    panel->panel_state = 2;
    // The backdrop goes with the panel, as the palette grid's does.
    if (const Ptr<CornerFrameElement> backdrop = panel->backdrop; backdrop) {
      backdrop->close_request = 1;
      panel->backdrop = nullptr;
    }
    return;
  }
  const Ptr<i32> view = panel->view;
  const bool stepping = panel->free_move != 0 && panel->input_enable != 0 &&
                        (Menu2DButtons[kCross] != 0 || Menu2DPointerPtr->held[0] != 0);
  const u8 direction = static_cast<u8>(panel->scroll_direction.Load());
  // A direction out of range takes no step.
  if (stepping && direction < 8) {
    const u32 entry = ScrollStepTable[direction];
    const ScrollStep* step = nullptr;
    for (const ScrollStep& known : kScrollSteps) {
      if (known.entry == entry) step = &known;
    }
    if (!step) return Self.JumpTo(entry, panel);
    const i32 x = view[0] + step->x;
    if (x >= 0 && view[2] + x < kImageSide + 1) view[0] = x;
    const i32 y = view[1] + step->y;
    if (y >= 0 && view[3] + y < kImageSide + 1) view[1] = y;
  }
  image->tex_left = view[0];
  image->tex_top = view[1];
  image->tex_right = view[2] + view[0];
  image->tex_bottom = view[3] + view[1];
  const i32 spacing = grid->spacing;
  if (spacing != 0) {
    const i32 offset_x = Rem(view[0], spacing);
    grid->offset_x = offset_x;
    const i32 offset_y = Rem(view[1], spacing);
    grid->offset_y = offset_y;
    if (offset_x != 0) grid->offset_x = spacing - offset_x;
    const i32 stored_y = grid->offset_y;
    if (stored_y != 0) grid->offset_y = grid->spacing - stored_y;
  }
  UpdateImageEditorCursor(panel);
  const Ptr<CornerFrameElement> backdrop = panel->backdrop;
  if (panel->input_enable != 0) {
    if (backdrop) return;
    panel->backdrop =
        CreateCornerFrameElement(kBackdropLeft, kBackdropTop, kBackdropSide, kBackdropSide, 0)
            .As<CornerFrameElement>();
    return;
  }
  if (!backdrop) return;
  backdrop->close_request = 1;
  panel->backdrop = nullptr;
}

// Everything fades out with the frame and is let go once the frame has closed.
void StepImageEditorPanelClosing::Body(Ptr<Menu2DImageEditorPanel> panel) {
  const Ptr<Menu2DPopupFrame> frame = panel->frame;
  const Ptr<Menu2DSpriteElement> image = panel->image_sprite;
  const Ptr<Menu2DRectElement> backing = panel->backing;
  const Ptr<Menu2DGridElement> grid = panel->grid;
  const Ptr<Menu2DOutlineElement> cursor = panel->cursor;
  const Ptr<Menu2DSpriteElement> pointer = panel->pointer_sprite;
  PlaceFramePieces(panel);
  if (backing) FadeOutAlpha(&backing->alpha);
  if (image) FadeOutAlpha(&image->alpha);
  if (grid) FadeOutAlpha(&grid->alpha);
  if (cursor) FadeOutAlpha(&cursor->alpha);
  if (pointer) FadeOutAlpha(&pointer->alpha);
  for (i32 n = 0; n < kImageEditorEdgeSprites; ++n) {
    LoopHead();
    const Ptr<Menu2DSpriteElement> sprite = panel->edge_sprites[n];
    if (sprite) FadeOutAlpha(&sprite->alpha);
  }
  if (frame->frame_state != kFrameClosed) return;
  ReleasePart(panel->frame);
  ReleasePart(panel->backing);
  ReleasePart(panel->image_sprite);
  ReleasePart(panel->grid);
  ReleasePart(panel->cursor);
  ReleasePart(panel->pointer_sprite);
  for (i32 n = 0; n < kImageEditorFramePieces; ++n) {
    LoopHead();
    const Ptr<Menu2DSpriteElement> piece = panel->pieces[n];
    if (!piece) continue;
    piece->remove = 1;
    panel->pieces[n] = nullptr;
  }
  ReleaseEdgeSprites(panel);
  panel->update = nullptr;
  panel->panel_state = 3;
}

}  // namespace lifted
