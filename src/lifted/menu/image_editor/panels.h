// What the tool panels share: their buttons, the guide's undo entry, and the preview mask that the
// line, shape, copy and flip panels lay over the view.
#pragma once

#include "lifted/menu/image_editor/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted::panels {

inline constexpr i32 kEmpty = -1;
inline constexpr i32 kUndoEntry = 5;
inline constexpr i32 kLoudest = 127;

// The glow of arrow buttons swings between these.
inline constexpr F32 kDim = 28.0f;
inline constexpr F32 kBright = 128.0f;

// An arrow button: its picture and where it stands, in whole pixels.
struct ArrowButton {
  i32 sprite, x, y;
};

// The four arrows that the flip and shift panels put round the view, and their directions.
inline constexpr ArrowButton kArrows[4] = {
    {36, 472, 52}, {37, 472, 331}, {38, 333, 192}, {39, 611, 192}};
inline constexpr Menu2DButton kArrowButtons[4] = {kMenu2DHeldUp, kMenu2DHeldDown, kMenu2DHeldLeft,
                                                  kMenu2DHeldRight};

// The guide's undo entry shows only while there is an edit to undo.
inline i32 UndoEntryIf(Ptr<i32> count_word) { return *count_word > 0 ? kUndoEntry : kEmpty; }

inline bool Pressed(Menu2DButton button) { return Menu2DButtons[button] == kMenu2DPressed; }

// A held direction acts on its first frame, its 24th and every 6th after.
inline bool Repeats(Menu2DButton button) {
  const i32 held = Menu2DButtons[button];
  return held == 1 || (held >= 24 && (held - 24) % 6 == 0);
}

// Cross or the left button, Circle or the right button, newly pressed.
inline bool Confirmed() {
  return Pressed(kMenu2DHeldCross) || Menu2DPointerPtr.Load()->held[0] == kMenu2DPressed;
}
inline bool Backed() {
  return Pressed(kMenu2DHeldCircle) || Menu2DPointerPtr.Load()->held[1] == kMenu2DPressed;
}

// A whole image record, written back from the data cache at once.
inline void CopyImage(Ptr<Menu2DImageRecord> to, Ptr<Menu2DImageRecord> from) {
  MoveRecord<Menu2DImageRecord>(to, from);
  FlushCache(0);
}

// A 128 x 128 mask of list 5 over the view, its cells the view's at its zoom.
inline Ptr<Menu2DElement> CreatePreviewMask(Ptr<Menu2DImageEditorPanel> view) {
  constexpr u32 kPreviewList = 5;
  constexpr i32 kSide = 128;
  const Ptr<Menu2DGridElement> picture = view->grid;
  return CreateMenu2DMaskElement(
      kPreviewList, Menu2DMaskPtr, view->view, Trunc(view->square->x0), Trunc(view->square->y0),
      kSide, kSide, picture->cell_width * picture->scale, picture->cell_height * picture->scale);
}

}  // namespace lifted::panels
