// The palette grid: the colour chooser of the editor, with its fade-in, its choice by d-pad and
// pointer, its slide to another place and its closing.
#include "lifted/menu/element_menus/parts.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

// The backing, sprite, lines and cursor box all go into this list, while the grid element that
// steers them is allocated from list 0.
constexpr u32 kPartsList = 5;
constexpr i32 kCellPixels = 8;
constexpr i32 kGridColumns = 16;
constexpr i32 kCursorPixels = 6;
// The first cell lies at (8, 24) from the grid's corner; the cells span 128 pixels each way.
constexpr i32 kCellsLeft = 8;
constexpr i32 kCellsTop = 24;
// Sixteen cells of 8 pixels. PlacePaletteGridCursor also subtracts it once per row, so it has to
// stay equal to kGridColumns * kCellPixels.
constexpr i32 kCellsSpan = 128;
constexpr i32 kBackdropWidth = 144;
constexpr i32 kBackdropHeight = 160;
constexpr i32 kSlideFrames = 12;

// The depths rise from backing to sprite to lines to cursor: 1005000 is 0xF55C8, which lies
// between 0xF5241 and 0xF6240. Keep that order when changing one of them.
constexpr u32 kBackingDepth = 0xF5240;
constexpr u32 kSpriteDepth = 0xF5241;
constexpr u32 kLinesDepth = 1005000;
constexpr u32 kCursorDepth = 0xF6240;
constexpr u32 kSpriteColour = 128;
constexpr i32 kCursorShade = 255;
constexpr i32 kLinesUnk28 = 32;
constexpr i32 kSpriteRow = 9;
constexpr i32 kStartPromptMode = 16;

constexpr i32 kFadeInStep = 16;
constexpr i32 kOpaque = 128;
constexpr i8 kFrameOpen = 1;

// The buttons as `Menu2DButtons` counts them.
constexpr i32 kUp = 0;
constexpr i32 kDown = 1;
constexpr i32 kLeft = 2;
constexpr i32 kRight = 3;
constexpr i32 kCross = 5;
constexpr i32 kCircle = 7;
constexpr u8 kRepeatStart = 24;
constexpr u8 kRepeatEvery = 6;

constexpr i32 kSoundLevel = 127;

constexpr i32 kNoCode = -1;

// True at a count of 1, then at 24, 30, 36 and so on; counts of 0 and of 2 to 23 do nothing.
bool DirectionActs(i32 button) {
  const u8 frames = Menu2DButtons[button];
  return frames == 1 || (frames >= kRepeatStart && (frames - kRepeatStart) % kRepeatEvery == 0);
}

// Only asks the backdrop to close and forgets it. The cleared pointer keeps the request from being
// repeated in later idle frames and lets the next choice make a new backdrop.
void CloseBackdrop(Ptr<Menu2DPaletteGrid> grid) {
  const Ptr<CornerFrameElement> backdrop = grid->backdrop;
  if (!backdrop) return;
  backdrop->close_request = 1;
  grid->backdrop = nullptr;
}

// Both halves of a colour index, truncated toward zero as the game divides.
void SetCursorFromIndex(Ptr<Menu2DPaletteGrid> grid, i32 index) {
  // Index 37 gives row 2 and column 5.
  const i32 row = index / kGridColumns;
  const i32 column = index - row * kGridColumns;
  grid->cursor_row = ToFloat(row);
  grid->cursor_column = ToFloat(column);
}

// The d-pad wraps round the grid; with `skip_zero` cell (0, 0) is jumped over in the direction of
// travel.
void StepCursor(Ptr<Menu2DPaletteGrid> grid) {
  // Compared with 1 and not with 0, because pointer motion leaves fractions in the cursor and
  // Choose truncates them: (0.9, 0.4) is still cell (0, 0).
  const auto at_zero = [grid] {
    return grid->cursor_row < 1.0f && grid->cursor_column < 1.0f && grid->skip_zero != 0;
  };
  if (DirectionActs(kUp)) {
    const F32 row = grid->cursor_row - 1.0f;
    grid->cursor_row = row;
    // Adding 16 keeps the fraction: from 0.25 a step up gives -0.75 and then 15.25, which is row
    // 15.
    if (row < 0.0f) grid->cursor_row = row + 16.0f;
    // Going up from row 1 in column 0 would land on the skipped cell, so the step carries on to
    // row 15; the step down from row 15 carries on to row 1 in the same way.
    if (at_zero()) grid->cursor_row = 15.0f;
  }
  if (DirectionActs(kDown)) {
    const F32 row = grid->cursor_row + 1.0f;
    grid->cursor_row = row;
    if (row >= 16.0f) grid->cursor_row = row - 16.0f;
    if (at_zero()) grid->cursor_row = 1.0f;
  }
  // The four directions are tested one after another, so a diagonal moves both axes in one frame,
  // and the column steps check for cell (0, 0) against the row already moved.
  if (DirectionActs(kLeft)) {
    const F32 column = grid->cursor_column - 1.0f;
    grid->cursor_column = column;
    if (column < 0.0f) grid->cursor_column = column + 16.0f;
    if (at_zero()) grid->cursor_column = 15.0f;
  }
  if (DirectionActs(kRight)) {
    const F32 column = grid->cursor_column + 1.0f;
    grid->cursor_column = column;
    if (column >= 16.0f) grid->cursor_column = column - 16.0f;
    if (at_zero()) grid->cursor_column = 1.0f;
  }
}

// The pointer's motion moves the cursor within the grid: it does not wrap.
void MoveAxis(Ptr<Menu2DPaletteGrid> grid, Ptr<F32> moved, Ptr<F32> other, u16 motion, F32 scale) {
  // The motion is stored unsigned but carries a sign: 0xFFFF is a move of -1. With no motion the
  // position is left as it is, without clamping.
  const i16 amount = static_cast<i16>(motion);
  if (amount == 0) return;
  *moved = *moved + ToFloat(amount) * scale;
  // Choose moves the column first and the row second, so the second call tests against the new
  // column. Whichever axis would complete the move into a skipped cell (0, 0) is held at 1.
  if (*moved < 1.0f) {
    if (grid->skip_zero != 0 && *other < 1.0f) {
      *moved = 1.0f;
    } else if (*moved < 0.0f) {
      *moved = 0.0f;
    }
  } else if (*moved > 15.0f) {
    *moved = 15.0f;
  }
}

// The prompts the owner's frame shows once the choice is over, by what the grid was started for.
void ShowEndPrompts(Ptr<Menu2DPaletteGrid> grid) {
  // Mode 16 looks at the flag alone and mode 0 at neither value. Modes 8 and 9 share a case only
  // while the flag is 0; with any other flag they get the last set, like the remaining modes.
  const i32 option = *grid->prompt_option;
  const i32 fifth = option > 0 ? 5 : kNoCode;
  // Marks that no choice is under way. Choose must have read the saved index for a cancel before
  // it calls this.
  grid->saved_index = -1;
  const Ptr<Menu2DRowBar> owner = grid->owner_frame;
  const i16 mode = grid->prompt_mode;
  const i16 flag = grid->prompt_flag;
  if (mode == 16) {
    SetRowBarEntries(owner, 6, 0, 3, kNoCode, flag != 0 ? 5 : kNoCode);
  } else if (mode == 0) {
    SetRowBarEntries(owner, 6, 0, 3, kNoCode, kNoCode);
  } else if ((mode == 8 || mode == 9) && flag == 0) {
    SetRowBarEntries(owner, 6, 0, 3, kNoCode, fifth);
  } else {
    SetRowBarEntries(owner, 6, 1, 3, 4, fifth);
  }
}

void Choose(Ptr<Menu2DPaletteGrid> grid) {
  // Until the owner's frame is in state 1 no input is read, no index is saved and no backdrop is
  // made.
  if (grid->owner_frame->frame_state != 1) return;
  const Ptr<i32> index = grid->index;
  const i32 current = *index;
  // Taken once per choice, before the cursor moves, because the edited index is overwritten in
  // every frame and a cancel needs the old value.
  if (grid->saved_index == -1) grid->saved_index = current;
  if (!grid->backdrop) {
    grid->backdrop = CreateCornerFrameElement(grid->x, grid->y, kBackdropWidth, kBackdropHeight, 0)
                         .As<CornerFrameElement>();
  }
  // The d-pad step comes first and the pointer's motion is added to its result, so both can act in
  // one frame.
  StepCursor(grid);
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  MoveAxis(grid, &grid->cursor_column, &grid->cursor_row, pointer->motion1,
           PaletteGridMotionScaleX);
  MoveAxis(grid, &grid->cursor_row, &grid->cursor_column, pointer->motion2,
           PaletteGridMotionScaleY);
  // Each half is truncated before they are joined: row 2.5 and column 5.9 give 2 * 16 + 5 = 37.
  // Multiplying the untruncated row would let its fraction shift the column.
  i32 chosen = Trunc(grid->cursor_row) * kGridColumns + Trunc(grid->cursor_column);
  // The cancel inputs are also part of the trigger below, so a cancel wins when both kinds arrive
  // in the same frame.
  const bool cancel = Menu2DButtons[kCircle] == 1 || pointer->held[1] == 1;
  const bool trigger = Menu2DButtons[kCross] == 1 || Menu2DButtons[kCircle] == 1 ||
                       pointer->held[0] == 1 || pointer->held[1] == 1;
  // With confirm 0 the buttons do not end the choice; it lasts until the state is changed from
  // elsewhere, as SlidePaletteGrid does.
  if (trigger && grid->confirm != 0) {
    if (cancel) {
      if (grid->saved_index != -1) chosen = grid->saved_index;
      PlaySoundEffect(kMenuCancelSound, kSoundLevel);
    } else {
      PlaySoundEffect(kMenuConfirmSound, kSoundLevel);
    }
    ShowEndPrompts(grid);
    grid->skip_zero = 0;
    // The backdrop is not closed here: UpdatePaletteGrid does that when it next runs and finds the
    // grid idle.
    grid->grid_state = kPaletteGridIdle;
  }
  // The edited index follows the cursor in every frame of the choice.
  if (*index != chosen) *index = chosen;
}

// One step toward the target, never past it.
i16 SlideStep(i16 position, i16 step, i16 target) {
  const i16 moved = static_cast<i16>(static_cast<u16>(position) + static_cast<u16>(step));
  // From 96 with a step of 8 and a target of 100, the sum 104 has passed the target, so 100 is
  // returned. The next test does the same for negative steps.
  if (step >= 0 && target < moved) return target;
  if (step < 0 && moved < target) return target;
  return moved;
}

// The grid's own position moves first, and every part is then placed from it, so the parts cannot
// drift apart through separate steps.
void Slide(Ptr<Menu2DPaletteGrid> grid) {
  grid->x = SlideStep(grid->x, grid->step_x, grid->target_x);
  grid->y = SlideStep(grid->y, grid->step_y, grid->target_y);
  const i32 x = grid->x;
  const i32 y = grid->y;
  const i32 index = *grid->index;
  const i32 row = index / kGridColumns;
  const i32 column = index - row * kGridColumns;
  const Ptr<Menu2DTitledBox> frame = grid->frame;
  const Ptr<Menu2DRectElement> backing = grid->backing;
  const Ptr<Menu2DSpriteElement> sprite = grid->sprite;
  frame->x = static_cast<u16>(x);
  frame->y = static_cast<u16>(y);
  backing->x0 = x + kCellsLeft;
  // Sixteenths of a pixel: 128 is 8 pixels across and the 384 below is 24 down, the same corner as
  // the backing's.
  sprite->x = static_cast<u16>((x << 4) + 128);
  grid->cursor_column = ToFloat(column);
  grid->cursor_row = ToFloat(row);
  backing->y0 = y + kCellsTop;
  backing->x1 = x + kCellsLeft + kCellsSpan;
  sprite->y = static_cast<u16>((y << 4) + 384);
  backing->y1 = y + kCellsTop + kCellsSpan;
  // The lines take the corners in whole pixels, so this has to come before the loop that
  // multiplies the backing's corners by 16.
  VectorFromInt(grid->lines->corners, backing->corners);
  for (i32 n = 0; n < 4; ++n) {
    // Relies on x0, y0, x1 and y1 lying one after another as 32-bit values.
    const Ptr<i32> corner = &backing->x0 + n;
    *corner = *corner << 4;
  }
  // Both coordinates must have arrived. The parts already stand at the final place by then, so no
  // further frame of sliding is needed.
  if (grid->position_xy == grid->target_xy) grid->grid_state = kPaletteGridIdle;
}

}  // namespace

// Round the titled box of the layout block: a backing square of 128 x 128 pixels, the palette's
// sprite on it, grid lines and the cursor box, all invisible until the fade-in.
Ptr<Menu2DPaletteGrid> CreatePaletteGrid::Body(Ptr<Menu2DRowBar> frame, Ptr<i32> index,
                                               Ptr<i32> prompt_option) {
  const Local<PaletteGridLayoutBlock> layout;
  MoveRecord<PaletteGridLayoutBlock>(layout, PaletteGridLayout);
  const Ptr<Menu2DPaletteGrid> grid = AllocMenu2DElement(0).As<Menu2DPaletteGrid>();
  if (!grid) return grid;
  grid->kind = 0;
  grid->owner_frame = frame;
  grid->index = index;
  grid->prompt_option = prompt_option;
  grid->backdrop = nullptr;
  grid->update = RoutineOf(FadeInPaletteGrid);
  grid->saved_index = -1;

  const Ptr<Menu2DTitledBox> titled = CreateTitledBox(layout->rect, layout->bar, PaletteGridTitle);
  const i32 top = Trunc(layout->rect->y0);
  const i32 left = Trunc(layout->rect->x0);
  const i32 grid_y = Trunc(layout->position[1]);
  const i32 grid_x = Trunc(layout->position[0]);
  grid->frame = titled;
  grid->x = static_cast<i16>(grid_x);
  grid->y = static_cast<i16>(grid_y);

  const Local<Menu2DRect> backing;
  // Placed here from the layout's rectangle, but by Slide from the grid's position, 8 across and
  // 24 down. The two agree only if the rectangle starts 16 below that position and level with its
  // left edge.
  backing->x0 = left + kCellPixels;
  backing->y0 = top + kCellPixels;
  backing->x1 = left + kCellPixels + kCellsSpan;
  backing->y1 = top + kCellPixels + kCellsSpan;
  grid->target_x = static_cast<i16>(grid_x);
  grid->target_y = static_cast<i16>(grid_y);
  backing->gradient = 0;
  for (i32 n = 0; n < 4; ++n) {
    const Ptr<i32> corner = &backing->x0 + n;
    *corner = *corner << 4;
  }
  backing->alpha = 0;
  backing->depth = kBackingDepth;
  backing->colour = 0;
  grid->backing = CreateMenu2DRect(kPartsList, backing).As<Menu2DRectElement>();

  const Local<Menu2DSprite> sprite;
  CopySpriteTemplate(sprite, PanelSpriteTable + kSpriteRow);
  sprite->depth = kSpriteDepth;
  sprite->colour = kSpriteColour;
  sprite->alpha = 0;
  sprite->blend_mode = 0;
  // For a left edge of 100 this is 1728, or 108 pixels in sixteenths: the sprite starts 8 pixels
  // inside the rectangle, where the backing does.
  sprite->x = static_cast<u16>(Trunc(layout->rect->x0) * 16 + 128);
  sprite->y = static_cast<u16>(Trunc(layout->rect->y0) * 16 + 128);
  grid->sprite = CreateMenu2DSprite(kPartsList, sprite).As<Menu2DSpriteElement>();

  const Local<Menu2DGridDesc> lines;
  VectorCopy(lines, layout);
  // The copied rectangle is drawn in by 8 on each side, so the lines cover the cells and not the
  // border around them.
  const F32 x0 = lines->x0 + 8.0f;
  const F32 y0 = lines->y0 + 8.0f;
  const F32 x1 = lines->x1 - 8.0f;
  const F32 y1 = lines->y1 - 8.0f;
  lines->x0 = x0;
  lines->y0 = y0;
  lines->x1 = x1;
  lines->y1 = y1;
  lines->cell_height = kCellPixels;
  lines->unk28 = kLinesUnk28;
  lines->depth = kLinesDepth;
  lines->spacing = 1;
  lines->cell_width = kCellPixels;
  lines->scale = 1;
  lines->offset_x = 0;
  lines->offset_y = 0;
  lines->alpha = 0;
  grid->lines = CreateMenu2DElementK7(kPartsList, lines.As<u64>()).As<Menu2DGridElement>();

  const Local<Menu2DOutlineDesc> cursor;
  cursor->shade = kCursorShade;
  cursor->depth = kCursorDepth;
  cursor->alpha = 0;
  grid->cursor = CreateMenu2DElementK8(kPartsList, cursor.As<u64>()).As<Menu2DOutlineElement>();
  // The description above gives the box no corners. This call sets them, and needs the grid's
  // index, position and cursor to be stored already.
  PlacePaletteGridCursor(grid);

  const Ptr<i32> edited = grid->index;
  grid->confirm = 1;
  grid->close_request = 0;
  grid->skip_zero = 0;
  grid->prompt_mode = kStartPromptMode;
  const i32 colour = *edited;
  grid->prompt_flag = -1;
  grid->grid_state = 0;
  SetCursorFromIndex(grid, colour);
  return grid;
}

// A 6 x 6 box inside the 8 x 8 cell of the edited index.
void PlacePaletteGridCursor::Body(Ptr<Menu2DPaletteGrid> grid) {
  const Ptr<i32> index = grid->index;
  const i32 x = grid->x;
  const i32 colour = *index;
  const Ptr<Menu2DOutlineElement> cursor = grid->cursor;
  if (!cursor) return;  // Its list was full: there is no box to place.
  const i32 row = colour / kGridColumns;
  // Eight pixels per index less 128 per row leaves 8 per column: for index 37 and x = 100 it is
  // 100 + 296 - 256 + 8 = 148.
  cursor->x0 = x + kCellPixels * colour - kCellsSpan * row + kCellsLeft;
  const i32 y = grid->y;
  const i32 top = y + kCellPixels * row + kCellsTop;
  cursor->y0 = top;
  cursor->y1 = top + kCursorPixels;
  cursor->x1 = cursor->x0 + kCursorPixels;
}

// The choice starts afresh: the index is saved again at its first frame.
void ActivatePaletteGrid::Body(Ptr<Menu2DPaletteGrid> grid, i32 prompt_mode, i32 prompt_flag,
                               i32 skip_zero, i32 confirm) {
  grid->grid_state = kPaletteGridChoosing;
  grid->prompt_mode = static_cast<i16>(prompt_mode);
  grid->prompt_flag = static_cast<i16>(prompt_flag);
  grid->skip_zero = static_cast<u8>(skip_zero);
  grid->saved_index = -1;
  grid->confirm = static_cast<u8>(confirm);
  // Without confirmation the owner's prompts stay as they were.
  if (confirm == 0) return;
  SetRowBarEntries(grid->owner_frame, kNoCode, 0, 3, kNoCode, kNoCode);
}

// Over twelve frames; the steps are truncated toward zero, and the last one stops on the target.
void SlidePaletteGrid::Body(Ptr<Menu2DPaletteGrid> grid, i32 dx, i32 dy) {
  const u16 x = static_cast<u16>(grid->x.Load());
  const u16 y = static_cast<u16>(grid->y.Load());
  const i16 target_x = static_cast<i16>(dx + x);
  const i16 target_y = static_cast<i16>(dy + y);
  grid->target_x = target_x;
  grid->target_y = target_y;
  // A distance of 120 gives 10 a frame. A distance of 100 gives 8, which reaches 96 after twelve
  // steps, and SlideStep cuts the next one to land on 100.
  grid->step_x = static_cast<i16>((target_x - static_cast<i16>(x)) / kSlideFrames);
  const Ptr<CornerFrameElement> backdrop = grid->backdrop;
  grid->grid_state = kPaletteGridSliding;
  grid->confirm = 0;
  grid->step_y = static_cast<i16>((target_y - static_cast<i16>(y)) / kSlideFrames);
  // Slide does not move the backdrop, so it is sent away before the grid leaves its place.
  if (backdrop) {
    backdrop->close_request = 1;
    grid->backdrop = nullptr;
  }
}

// The alphas rise by 16 a frame, past 128 while the frame is still opening, and are set to 128 in
// the frame that finds it open.
void FadeInPaletteGrid::Body(Ptr<Menu2DPaletteGrid> grid) {
  const Ptr<Menu2DTitledBox> frame = grid->frame;
  const Ptr<Menu2DRectElement> backing = grid->backing;
  const Ptr<Menu2DSpriteElement> sprite = grid->sprite;
  const Ptr<Menu2DGridElement> lines = grid->lines;
  const Ptr<Menu2DOutlineElement> cursor = grid->cursor;
  backing->alpha = backing->alpha + kFadeInStep;
  sprite->alpha = sprite->alpha + kFadeInStep;
  lines->alpha = lines->alpha + kFadeInStep;
  cursor->alpha = cursor->alpha + kFadeInStep;
  if (frame->box_state != kFrameOpen) return;
  backing->alpha = kOpaque;
  sprite->alpha = kOpaque;
  lines->alpha = kOpaque;
  cursor->alpha = kOpaque;
  // Set whatever the state was before, so an ActivatePaletteGrid made during the fade-in is lost;
  // activate the grid only after it.
  grid->grid_state = kPaletteGridIdle;
  grid->update = RoutineOf(UpdatePaletteGrid);
}

// The work of the grid's state, then the cursor box goes onto the edited index.
void UpdatePaletteGrid::Body(Ptr<Menu2DPaletteGrid> grid) {
  if (grid->close_request != 0) {
    grid->frame->close_request = 1;
    grid->grid_state = kPaletteGridClosing;
    grid->update = RoutineOf(StepPaletteGridClosing);
  }
  // Read after the close check, so a request to close ends a choice or slide at once: the closing
  // state falls to the last branch, which sends the backdrop away but leaves the cursor position
  // alone.
  const i8 state = grid->grid_state;
  if (state == kPaletteGridChoosing) {
    Choose(grid);
  } else if (state == kPaletteGridSliding) {
    Slide(grid);
  } else {
    CloseBackdrop(grid);
    // While idle the cursor follows the index, so a change made to it elsewhere shows up and the
    // next choice starts from there.
    if (state == kPaletteGridIdle) SetCursorFromIndex(grid, *grid->index);
  }
  // Last, so that the box uses the index and position as this frame left them.
  PlacePaletteGridCursor(grid);
}

// The four drawn parts fade out until the frame has closed; then all five go.
void StepPaletteGridClosing::Body(Ptr<Menu2DPaletteGrid> grid) {
  const Ptr<Menu2DTitledBox> frame = grid->frame;
  FadeOutAlpha(&grid->backing->alpha);
  FadeOutAlpha(&grid->sprite->alpha);
  FadeOutAlpha(&grid->lines->alpha);
  FadeOutAlpha(&grid->cursor->alpha);
  // The titled box, asked to close by UpdatePaletteGrid, sets the pace: no part is released before
  // it reports closed.
  if (frame->box_state != kPaletteGridClosed) return;
  ReleasePart(grid->frame);
  ReleasePart(grid->backing);
  ReleasePart(grid->sprite);
  ReleasePart(grid->lines);
  ReleasePart(grid->cursor);
  // The grid's own element is not released here. It stays with this state for its owner to read,
  // and without an update routine it does no more work.
  grid->grid_state = kPaletteGridClosed;
  grid->update = nullptr;
}

}  // namespace lifted
