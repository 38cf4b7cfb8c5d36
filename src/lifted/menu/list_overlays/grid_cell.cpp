// A grid cell: a picture button of a four-column grid, a box with one cell of a picture sheet in
// it. It opens, is shown and lit, glides to another place, and closes.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr i32 kColumns = 4;
constexpr i32 kPictureRow = 9;
constexpr u32 kWindowColour = 0x57D96, kWindowDepth = 0xF42C0, kPictureDepth = 0xF42C1;
constexpr i32 kOpeningStep = 18, kClosingStep = 25;
constexpr i32 kMovingDepth = 100;
constexpr u32 kLitColour = 250, kUnlitColour = 210;
constexpr i32 kSteps = 6;

i32 GridX(i32 index) { return 16 + 80 * (index % kColumns); }
i32 GridY(i32 index) { return 56 + 40 * (index / kColumns); }

// Moves one coordinate a step toward its target, never past it.
void Step(Ptr<i16> at, i16 speed, i16 target) {
  const i16 moved = static_cast<i16>(*at + speed);
  *at = moved;
  if ((speed < 0 && moved < target) || (speed >= 0 && moved > target)) *at = target;
}

}  // namespace

// A part that could not be made is treated as missing.
Ptr<GridCellElement> CreateGridCellElement::Body(i32 index, i32 lit) {
  const Ptr<GridCellElement> cell = AllocMenu2DElement(0).As<GridCellElement>();
  if (!cell) return cell;
  const i32 x = GridX(index), y = GridY(index);
  cell->update = UpdateGridCellOpening.As<void(Ptr<Menu2DElement>)>();
  cell->kind = 0;
  cell->index = static_cast<i8>(index);
  cell->lit = static_cast<u8>(lit);
  cell->speed_y = 0;
  cell->speed_x = 0;
  cell->x = static_cast<i16>(x);
  cell->target_x = static_cast<i16>(x);
  cell->y = static_cast<i16>(y);
  cell->target_y = static_cast<i16>(y);

  const Local<Menu2DBoxRect> rect;
  rect->x0 = ToFloat(x);
  rect->y0 = ToFloat(y);
  rect->x1 = ToFloat(x) + 72.0f;
  rect->y1 = ToFloat(y) + 32.0f;
  const Ptr<Menu2DBoxElement> window =
      CreateMenu2DBox(1, 0, 2, rect, kWindowColour, kWindowDepth, static_cast<u8>(lit));
  cell->window = window;
  if (window) OpenMenu2DBox(window);

  const Local<Menu2DSprite> picture;
  CopyTemplate(picture, SpriteTemplate(kPictureRow));
  const i32 column = index % kColumns, row = index / kColumns;
  picture->tex_left = 48 * column;
  picture->tex_top = 24 * row;
  picture->tex_right = 48 * column + 49;
  picture->tex_bottom = 24 * row + 25;
  picture->x = static_cast<u16>((cell->target_x + 12) * kPixel);
  picture->y = static_cast<u16>((cell->target_y + 4) * kPixel);
  picture->alpha = 0;
  picture->colour = kUnlitColour;
  picture->depth = kPictureDepth;
  picture->blend_mode = 0;
  cell->picture = CreateMenu2DSprite(1, picture);
  cell->level_step = kOpeningStep;
  cell->state = kPartOpening;
  cell->close_request = 0;
  return cell;
}

// While it moves, its parts lie above those of the cells at rest.
void MoveGridCellElement::Body(Ptr<GridCellElement> cell, i32 to_own_place) {
  const Ptr<Menu2DBoxElement> window = cell->window;
  const Ptr<Menu2DElement> picture = cell->picture;
  if (to_own_place != 0) {
    const i32 index = cell->index;
    cell->lit = 1;
    cell->target_y = static_cast<i16>(GridY(index));
    cell->target_x = static_cast<i16>(GridX(index));
  } else {
    cell->target_x = static_cast<i16>(GridX(0));
    cell->target_y = static_cast<i16>(GridY(0));
    cell->lit = 0;
  }
  cell->speed_x = static_cast<i16>((cell->target_x - cell->x) / kSteps);
  cell->speed_y = static_cast<i16>((cell->target_y - cell->y) / kSteps);
  if (window) window->depth = window->depth + kMovingDepth;
  if (picture) SpriteOf(picture)->depth = SpriteOf(picture)->depth + kMovingDepth;
  cell->state = kGridCellMoving;
}

// The picture's level is not reset: it rises from where it stands.
void OpenGridCellElement::Body(Ptr<GridCellElement> cell) {
  cell->state = kPartOpening;
  cell->level_step = kOpeningStep;
  const Ptr<Menu2DBoxElement> window = cell->window;
  if (window) OpenMenu2DBox(window);
  cell->update = UpdateGridCellOpening.As<void(Ptr<Menu2DElement>)>();
}

void CloseGridCellElement::Body(Ptr<GridCellElement> cell) {
  cell->state = kPartClosing;
  cell->level_step = kClosingStep;
  const Ptr<Menu2DBoxElement> window = cell->window;
  if (window) CloseMenu2DBox(window);
  cell->update = UpdateGridCellClosing.As<void(Ptr<Menu2DElement>)>();
}

// A missing part counts as done.
void UpdateGridCellOpening::Body(Ptr<GridCellElement> cell) {
  if (cell->state != kPartOpening) return;
  const Ptr<Menu2DElement> picture = cell->picture;
  const Ptr<Menu2DBoxElement> window = cell->window;
  bool risen = true;
  if (picture) {
    const i32 level = SpriteOf(picture)->alpha + cell->level_step;
    SpriteOf(picture)->alpha = level < 128 ? level : 128;
    risen = SpriteOf(picture)->alpha == 128;
  }
  if (risen && (!window || window->box_state == kBoxStanding)) {
    cell->state = kPartShown;
    cell->update = UpdateGridCellIdle.As<void(Ptr<Menu2DElement>)>();
  }
}

void UpdateGridCellIdle::Body(Ptr<GridCellElement> cell) {
  if (cell->close_request != 0) return CloseGridCellElement(cell);
  const Ptr<Menu2DBoxElement> window = cell->window;
  const Ptr<Menu2DElement> picture = cell->picture;
  if (cell->state == kGridCellMoving) {
    Step(&cell->x, cell->speed_x, cell->target_x);
    Step(&cell->y, cell->speed_y, cell->target_y);
    const i16 x = cell->x, y = cell->y;
    if (window) {
      window->rect->x0 = ToFloat(x);
      window->rect->x1 = ToFloat(x) + 72.0f;
    }
    if (picture) SpriteOf(picture)->x = static_cast<u16>((x + 12) * kPixel);
    if (window) {
      window->rect->y0 = ToFloat(y);
      window->rect->y1 = ToFloat(y) + 32.0f;
    }
    if (picture) SpriteOf(picture)->y = static_cast<u16>((y + 4) * kPixel);
    if (cell->target == cell->position) {
      cell->state = kPartShown;
      if (window) window->depth = window->depth - kMovingDepth;
      if (picture) SpriteOf(picture)->depth = SpriteOf(picture)->depth - kMovingDepth;
    }
  }
  if (window) window->selection = cell->lit;
  if (picture) SpriteOf(picture)->colour = cell->lit != 0 ? kLitColour : kUnlitColour;
}

// With its close request set, a closed cell lets its parts go but keeps itself.
void UpdateGridCellClosing::Body(Ptr<GridCellElement> cell) {
  if (cell->state != kPartClosing) return;
  const Ptr<Menu2DElement> picture = cell->picture;
  const Ptr<Menu2DBoxElement> window = cell->window;
  if (picture) {
    const i32 level = SpriteOf(picture)->alpha - cell->level_step;
    SpriteOf(picture)->alpha = level > 0 ? level : 0;
    if (SpriteOf(picture)->alpha != 0) return;
  }
  if (window && window->box_state != kBoxClosed) return;
  if (cell->close_request != 0) {
    Release(&cell->window);
    Release(&cell->picture);
  }
  cell->state = kPartClosed;
  cell->update = nullptr;
}

}  // namespace lifted
