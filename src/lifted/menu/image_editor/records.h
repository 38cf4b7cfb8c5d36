// The records of the editor's tool panels, and the parts of the editor's guide bar and view panel
// that the panels use.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/list_overlays/records.h"

namespace lifted {

// ---- The held-button counters, by button: how many frames each has been down. A button is
// pressed in the frame in which its count is 1.

enum Menu2DButton : u8 {
  kMenu2DHeldUp,
  kMenu2DHeldDown,
  kMenu2DHeldLeft,
  kMenu2DHeldRight,
  kMenu2DHeldTriangle,
  kMenu2DHeldCross,
  kMenu2DHeldSquare,
  kMenu2DHeldCircle,
  kMenu2DHeldL1,
  kMenu2DHeldL2,
  kMenu2DHeldL3,
  kMenu2DHeldR1,
  kMenu2DHeldR2,
  kMenu2DHeldR3,
  kMenu2DHeldStart,
  kMenu2DHeldSelect,
};

inline constexpr u8 kMenu2DPressed = 1;

// The setup state of pad 0/0 at the last reading; 0xFF while it is not ready.
GLOBAL(0x496DFC, Menu2DPadSetupState, u8);
// Where the controller goes for each of the sixteen commands.
GLOBAL(0x4CFCA0, Menu2DCommandTable, u32[16]);

// ---- The tool panels: elements of list 0 whose fields lie from +16, where the routines that work
// for a panel are given them.

struct Menu2DToolPanel : Record {
  SIZE(0xF0);
  FIELD(0x00, guide, Ptr<Menu2DRowBar>);
  FIELD(0x04, messages, Ptr<CellDisplayElement>);  // Shows the panel's texts.
  FIELD(0x08, count_word, Ptr<i32>);               // How many edits the undo history holds.
  FIELD(0x0C, pending_word, Ptr<i32>);
  FIELD(0x10, panel, u16);  // Its number, and the row of its messages.
  FIELD(0x12, page, u16);   // The line: 1 once its start is placed.
  FIELD(0x14, state, u8);
  FIELD(0x15, close_request, u8);
  FIELD(0x16, own_flag, u8);      // The pen: the stroke has taken its undo snapshot.
  FIELD(0x17, suspendable, u8);   // The editor may suspend the panel for a colour pick.
  FIELD(0x18, undo_allowed, u8);  // The editor's undo step may act while the panel is open.
};

// What state a panel is in: waiting for its guide, then acting.
inline constexpr u8 kToolOpening = 0;
inline constexpr u8 kToolActive = 1;
inline constexpr u8 kToolClosed = 3;

// The bucket: the colour under the cursor at the last press is the one replaced.
struct Menu2DFillTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, colour_word, Ptr<i32>);  // The current colour, a palette index.
  FIELD(0x2C, target, i32);
};

// The pen, or with `erase_flag` the eraser: while Cross is held it paints the cells the cursor
// passes, joined by lines; the first change of a stroke takes the undo snapshot.
struct Menu2DPenTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, colour_word, Ptr<i32>);  // 0 for the eraser, which paints 0.
  FIELD(0x2C, last_column, F32);       // -1 while the stroke has no cell yet.
  FIELD(0x30, last_row, F32);
  FIELD(0x34, erase_flag, u32);
  FIELD(0x38, wait_release, u8);  // Cross was down at the opening: nothing until it is let go.
};

// The line: a first Cross fixes the start, the preview follows the cursor, and a second Cross
// paints the previewed cells.
struct Menu2DLineTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, mask, Ptr<Menu2DElement>);  // The preview; 0 once released.
  FIELD(0x2C, colour_word, Ptr<i32>);
  FIELD(0x30, start_column, i32);  // -1 while there is no start.
  FIELD(0x34, start_row, i32);
};

// The rectangle and ellipse panel, as far as its ellipse is drawn from it: a box from the anchor
// to the cursor.
struct Menu2DShapeTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, mask, Ptr<Menu2DElement>);             // The preview; 0 once released.
  FIELD(0x2C, command_panel, Ptr<GridCellElement>);  // The command's cell, which moves into place.
  FIELD(0x30, outline_window, Ptr<LabelledWindowElement>);
  FIELD(0x34, filled_window, Ptr<LabelledWindowElement>);
  FIELD(0x38, icon_row, Ptr<CornerFrameElement>);
  FIELD(0x3C, colour_word, Ptr<i32>);
  FIELD(0x40, anchor_column, i32);  // -1 while there is no anchor.
  FIELD(0x44, anchor_row, i32);
  FIELD(0x48, filled, u8);  // The style: 0 outline, 1 filled.
};

// The two choice windows' places, and the shape panels' window texts: outline and filled for
// the rectangle, then for the ellipse, 32 bytes each.
GLOBAL(0x4CFCE0, Menu2DChoiceWindowBlocks, Quadword[2]);
GLOBAL(0x496F38, Menu2DShapeWindowTexts, char[4 * 32]);

// Copy and stamp: two corners choose a rectangle of the image, which is then stamped wherever
// Cross is pressed.
struct Menu2DCopyTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, mask, Ptr<Menu2DElement>);  // The preview; 0 once the panel has closed.
  FIELD(0x2C, buffer, Ptr<u8>);           // The copy, row by row.
  FIELD(0x30, anchor_column, i16);
  FIELD(0x32, anchor_row, i16);
  FIELD(0x34, width, i16);
  FIELD(0x36, height, i16);
};

// Flip: two corners fix a rectangle, which the directions then mirror; Cross keeps the result and
// Circle restores the image as it was when the rectangle was fixed.
struct Menu2DFlipTool : Menu2DToolPanel {
  FIELD(0x30, left, i32);
  FIELD(0x34, top, i32);
  FIELD(0x38, right, i32);
  FIELD(0x3C, bottom, i32);
  FIELD(0x40, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x44, mask, Ptr<Menu2DElement>);             // 0 once the panel has closed.
  FIELD(0x48, arrows, Ptr<GlowCursorElement>[4]);    // Up, down, left, right.
  FIELD(0x58, open_copy, Ptr<Menu2DImageRecord>);    // The image at the opening.
  FIELD(0x5C, select_copy, Ptr<Menu2DImageRecord>);  // The image when the rectangle was fixed.
  FIELD(0x60, pulse, F32);
  FIELD(0x64, pulse_step, F32);
  FIELD(0x68, pulse_falling, u8);
  FIELD(0x69, highlight, u8);  // The arrow that glows; 4 for all of them.
  FIELD(0x6A, corner_x, i16);
  FIELD(0x6C, corner_y, i16);
  FIELD(0x6E, unk6E, i16);
  FIELD(0x70, unk70, i16);
};

GLOBAL(0x4D8E94, Menu2DFlipPulseStep, F32);

// The palette grid's state while it slides, and once a slide has ended.
inline constexpr i8 kMenu2DSliding = 6;
inline constexpr i8 kMenu2DSlid = 7;

// The palette panel: a choice between changing one colour and a gradient between two, each a page
// with its own routine. Of the tool panel's fields, `own_flag` is set once the palette changed and
// `suspendable` while the colour page's dialog is up.
struct Menu2DPaletteTool : Menu2DToolPanel {
  FIELD(0x30, mask_block, i32[4]);  // What the range mask draws of its bitmap.
  FIELD(0x40, choice_windows, Ptr<LabelledWindowElement>[2]);
  FIELD(0x48, popup, Ptr<GridCellElement>);     // The command's own element.
  FIELD(0x4C, slider, Ptr<Menu2DCanvasPanel>);  // Slid with the grid.
  FIELD(0x50, grid, Ptr<Menu2DPaletteGrid>);
  FIELD(0x54, colour_dialog, Ptr<PaletteColorPanel>);
  FIELD(0x58, range_mask, Ptr<Menu2DElement>);
  FIELD(0x5C, icon_row, Ptr<CornerFrameElement>);
  FIELD(0x60, colour_word, Ptr<i32>);  // The entry under the grid's cursor.
  FIELD(0x64, gradient_start, i32);
  FIELD(0x68, backup, Ptr<u32>);  // The palette at the opening.
  FIELD(0x6C, mask_bits, Ptr<u8>);
  FIELD(0x70, component, i32);  // 0 red, 1 green, 2 blue: the byte of the colour word.
  FIELD(0x74, saved_colour, u32);
  FIELD(0x78, choice, u8);  // 0 the colour page, 1 the gradient page.
  FIELD(0x79, colour_changed, u8);
};

GLOBAL(0x496EF8, Menu2DColourChoiceText, char[]);
GLOBAL(0x496F18, Menu2DGradientChoiceText, char[]);

// The colour pick: Cross takes the colour under the cursor as the current one.
struct Menu2DPickTool : Menu2DToolPanel {
  FIELD(0x24, view, Ptr<Menu2DImageEditorPanel>);
  FIELD(0x28, colour_word, Ptr<i32>);
};

// The shift: each direction rotates the whole image a pixel, with four arrows glowing; Cross keeps
// the result, Circle restores the image as it was at the opening. `own_flag` is set by each step.
struct Menu2DShiftTool : Menu2DToolPanel {
  FIELD(0x24, arrows, Ptr<GlowCursorElement>[4]);  // Up, down, left, right.
  FIELD(0x34, backup, Ptr<Menu2DImageRecord>);     // The image at the opening.
  FIELD(0x38, pulse, F32);
  FIELD(0x3C, pulse_step, F32);
  FIELD(0x40, pulse_falling, u8);
  FIELD(0x41, highlight, u8);  // The arrow that glows; 4 for all of them.
};

GLOBAL(0x4D8E98, Menu2DShiftPulseStep, F32);

struct Menu2DPictureElement;
struct Menu2DDialogWindow;

// The image gallery: the stored images of the gallery file in a grid of four columns, two rows of
// which show at a time, and a yes/no question before the chosen one replaces the edited image.
struct Menu2DImageGallery : Menu2DToolPanel {
  // Of the tool panel's fields: `messages` holds the help texts, `panel` the help message shown
  // once browsing starts, `page` the opening's step (and 1 while the question is up), and
  // `close_request` is set once the gallery has closed.
  FIELD(0x24, cells, Ptr<Menu2DPictureElement>[8]);    // Row 0, then row 1.
  FIELD(0x44, leaving, Ptr<Menu2DPictureElement>[4]);  // The row that a scroll takes away.
  FIELD(0x54, up_arrow, Ptr<GlowCursorElement>);
  FIELD(0x58, down_arrow, Ptr<GlowCursorElement>);
  FIELD(0x5C, cursor_frame, Ptr<CornerFrameElement>);
  FIELD(0x60, editor, Ptr<Menu2DEditor>);
  FIELD(0x64, question, Ptr<Menu2DDialogWindow>);
  FIELD(0x68, buffer_area, Ptr<u8>);
  FIELD(0x6C, file, Ptr<Menu2DImageRecord>);  // The gallery file, image after image.
  FIELD(0x70, pulse, F32);                    // The arrows' glow, 28 to 128.
  FIELD(0x74, pulse_step, F32);
  FIELD(0x78, alpha, i32);        // Of the thumbnails, 0 to 128.
  FIELD(0x7C, scroll_left, i32);  // Pixels of a row scroll still to go.
  FIELD(0x80, first_image, i32);  // The image in cell 0, a multiple of 4.
  FIELD(0x84, cursor, i32);       // The cell under the cursor frame, 0 to 7.
  FIELD(0x88, glowing, u8);       // The arrow that follows the pulse: 0 up, 1 down, 2 both.
  FIELD(0x89, pulse_falling, u8);
  FIELD(0x8A, scroll_down, u8);  // 1 while the view moves down a row, 0 up.
  FIELD(0x8B, choice, u8);       // The question's answer: 0 yes, 1 no.
};

// Which of the gallery's first 96 images may be shown whatever the profile says, and what unlocks
// image 65.
GLOBAL(0x4CFD10, Menu2DGalleryShownImages, u32[3]);
GLOBAL(0x4D8E9C, Menu2DGalleryPulseStep, F32);
GLOBAL(0x4D9980, Menu2DGalleryExtraImage, i8);

template <class Tool>
Ptr<Tool> ToolOf(Ptr<Menu2DElement> panel) {
  return panel->data.As<Tool>();
}

}  // namespace lifted
