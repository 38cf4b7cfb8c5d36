// The palette panel: a choice page, a page that changes one colour's red, green and blue, and a
// page that lays a gradient between two colours. Leaving the panel puts a changed palette into the
// undo history, with the palette from before the opening as the earlier image's.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

// These are values of the page field. The colour page also uses 2, for its component step, because
// it gets there by adding 1 to kEntryStep; what 2 means therefore depends on which update routine
// is installed.
constexpr u16 kChoicePage = 0;
constexpr u16 kEntryStep = 1;
constexpr u16 kFirstEntry = 2;
constexpr u16 kSecondEntry = 3;

// The three update routines share one state field and these values, so whoever swaps the routine
// must also leave a state that the next one can start from.
constexpr i8 kWaiting = 0;
constexpr i8 kActive = 1;
constexpr i8 kLeaving = 2;
constexpr i8 kRestore = 7;  // Set by the editor when it suspends the colour page.

constexpr u8 kColourPage = 0;
constexpr i8 kShown = 1;
constexpr i8 kOpen = 1;

constexpr u32 kBackupArea = 2;    // The work area's buffer for the palette at the opening.
constexpr u32 kMaskBitsArea = 3;  // And for the range mask's bits.
// 256 entries of 4 bytes.
constexpr u32 kPaletteBytes = 1024;
// Both slides are applied negative on the way in and positive on the way out. The component step
// adds its 30 to the page's 96, and leaving undoes 30 and then 96, so the grid and slider end
// where they began.
constexpr i32 kPageSlide = 96;
constexpr i32 kDialogSlide = 30;
// Components run from 0 to 2, the low three bytes of a colour; the top byte is never selected for
// editing.
constexpr i32 kLastComponent = 2;
constexpr u32 kOpaque = 0x80u << 24;

// Message 0's variants: the choice, then each page's steps.
constexpr i32 kColourChoiceText = 1;
constexpr i32 kGradientChoiceText = 2;
constexpr i32 kEntryText = 3;
constexpr i32 kComponentText = 4;
constexpr i32 kFirstEntryText = 5;
constexpr i32 kSecondEntryText = 6;

// Palette entry i stands at i with bits 3 and 4 exchanged.
i32 ClutIndex(i32 entry) { return entry ^ ((((entry >> 3) ^ (entry >> 4)) & 1) * 0x18); }

// The element's update field has its own routine type, so the routine's address is wrapped anew in
// it.
Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

void Sound(i32 effect) { PlaySoundEffect(effect, kLoudest); }

i8 StateOf(Ptr<Menu2DPaletteTool> tool) { return static_cast<i8>(tool->state.Load()); }
void SetState(Ptr<Menu2DPaletteTool> tool, i8 state) { tool->state = static_cast<u8>(state); }

void ShowChoiceText(Ptr<Menu2DPaletteTool> tool) {
  ShowCellEntry(tool->messages, 0, tool->choice != 0 ? kGradientChoiceText : kColourChoiceText);
}

// Both of a page's elements slide together, the grid first.
void SlideBoth(Ptr<Menu2DPaletteTool> tool, i32 dy) {
  SlidePaletteGrid(tool->grid, 0, dy);
  MoveCanvasPanel(tool->slider, 0, dy);
}

// A window or row that could not be made is passed over.
void CloseIconRow(Ptr<Menu2DPaletteTool> tool) {
  if (const Ptr<CornerFrameElement> row = tool->icon_row) row->close_request = 1;
  tool->icon_row = nullptr;
}

// Back to the choice page, which opens again from the next frame.
void BackToChoice(Ptr<Menu2DElement> panel, Ptr<Menu2DPaletteTool> tool) {
  // The waiting state makes OpenChoice build the windows and the icon row again, which it does
  // because EnterPage cleared their pointers.
  SetState(tool, kWaiting);
  SlidePaletteGrid(tool->grid, 0, kPageSlide);
  MoveCanvasPanel(tool->slider, 0, kPageSlide);
  OpenGridCellElement(tool->popup);
  panel->update = RoutineOf(UpdateMenu2DPalettePanel);
}

// ---- The choice page

void OpenChoice(Ptr<Menu2DPaletteTool> tool, Ptr<Quadword> blocks) {
  // The page opens in stages over several frames: the popup stops sliding, the two windows are
  // made, the first of them opens, the icon row is made, and once that is shown the page takes
  // input. Each call does what the current stage allows and returns.
  if (tool->popup->state == kMenu2DSliding) return;
  if (!tool->choice_windows[0]) {
    tool->choice_windows[0] =
        CreateLabelledWindow(0, blocks.As<Menu2DBoxRect>(), 1, 8, 5, Menu2DColourChoiceText, 0,
                             tool->choice == 0 ? 1 : 0);
    tool->choice_windows[1] =
        CreateLabelledWindow(0, (blocks + 1).As<Menu2DBoxRect>(), 1, 8, 5, Menu2DGradientChoiceText,
                             0, tool->choice == 1 ? 1 : 0);
    ShowLabelledWindow(tool->choice_windows[0]);
    ShowLabelledWindow(tool->choice_windows[1]);
    return;
  }
  // The first window stands for both; the second one's state is not looked at.
  if (tool->choice_windows[0]->state != kOpen) return;
  if (!tool->icon_row) {
    tool->icon_row = CreateCornerFrameElement(16, 56, 312, 152, 0);
    ShowChoiceText(tool);
  } else if (tool->icon_row->state == kShown) {
    SetState(tool, kActive);
  }
}

// Closes the choice page and installs the update routine of the chosen one. The new page starts in
// the waiting state, since its grid is still sliding in.
void EnterPage(Ptr<Menu2DElement> panel, Ptr<Menu2DPaletteTool> tool) {
  SetState(tool, kWaiting);
  // Entry 0 is not kept as the starting colour; the cursor moves to entry 1.
  if (*tool->colour_word == 0) *tool->colour_word = 1;
  Sound(kMenuConfirmSound);
  CloseIconRow(tool);
  CloseGridCellElement(tool->popup);
  for (i32 i = 0; i < 2; ++i) {
    if (const Ptr<LabelledWindowElement> window = tool->choice_windows[i]) {
      window->close_request = 1;
    }
    // The pointer is cleared even for a window that was never made, so that OpenChoice starts
    // afresh on the way back.
    tool->choice_windows[i] = nullptr;
  }
  if (static_cast<i8>(tool->choice.Load()) != 0) {
    tool->page = kFirstEntry;
    SetRowBarEntries(tool->guide, kEmpty, 0, 3, kEmpty, kEmpty);
    MoveCanvasPanel(tool->slider, 0, -kPageSlide);
    SlidePaletteGrid(tool->grid, 0, -kPageSlide);
    // Without the mask's buffer the choice page opens again.
    const Ptr<u8> bits = Menu2DAreaTable[kMaskBitsArea];
    tool->mask_bits = bits;
    if (!bits) return;
    // The mask has 16 x 16 cells, one for each of the 256 entries.
    tool->range_mask = CreateMenu2DMaskElement(5, bits, tool->mask_block, 24, 144, 16, 16, 8, 8);
    tool->gradient_start = -1;
    panel->update = RoutineOf(UpdateMenu2DPaletteGradient);
    return;
  }
  tool->page = kEntryStep;
  SetRowBarEntries(tool->guide, kEmpty, 0, 3, kEmpty, kEmpty);
  // Stays 0 through the choice of an entry and is set once the colour dialog is open.
  tool->suspendable = 0;
  MoveCanvasPanel(tool->slider, 0, -kPageSlide);
  SlidePaletteGrid(tool->grid, 0, -kPageSlide);
  panel->update = RoutineOf(UpdateMenu2DPaletteColor);
}

// The image's palette is edited in place, so leaving must settle both outcomes. With a confirmed
// change the image keeps its palette and the saved copy gets the backup; without one the backup
// goes back into the image itself.
void LeavePanel(Ptr<Menu2DPaletteTool> tool) {
  tool->close_request = 1;
  Sound(kMenuCancelSound);
  if (static_cast<i8>(tool->own_flag.Load()) != 0) {
    // The copy is taken from an image whose palette has already changed, so its palette is
    // replaced afterwards. In the other order the save would overwrite the backup's colours with
    // the new ones.
    SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
    MoveBlock(Menu2DSpareImagePtr.Load()->palette, tool->backup, kPaletteBytes);
  } else {
    MoveBlock(Menu2DImagePtr.Load()->palette, tool->backup, kPaletteBytes);
  }
  // Asked after the save, so the guide's undo entry follows the count word as the save left it.
  SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
  for (i32 i = 0; i < 2; ++i) {
    if (const Ptr<LabelledWindowElement> window = tool->choice_windows[i]) {
      window->close_request = 1;
    }
  }
  CloseIconRow(tool);
  if (const Ptr<Menu2DElement> mask = tool->range_mask) {
    mask->remove = 1;
    tool->range_mask = nullptr;
  }
}

// A toggle, a confirm and a back exclude each other within a frame, in that order. Confirm and
// back return at once, because the windows refreshed below are then closing.
void Choose(Ptr<Menu2DElement> panel, Ptr<Menu2DPaletteTool> tool) {
  const u8 before = tool->choice;
  // With two choices up and down do the same, and so does the wheel in either direction.
  const bool toggle = Repeats(kMenu2DHeldUp) || Repeats(kMenu2DHeldDown) ||
                      static_cast<i16>(Menu2DPointerPtr.Load()->motion3.Load()) != 0;
  if (toggle) {
    tool->choice = static_cast<u8>(1 - tool->choice);
    Sound(kMenuCursorSound);
  } else if (Confirmed()) {
    return EnterPage(panel, tool);
  } else if (Backed()) {
    return LeavePanel(tool);
  }
  for (i32 i = 0; i < 2; ++i) {
    if (const Ptr<LabelledWindowElement> window = tool->choice_windows[i]) {
      window->variant = i == tool->choice ? 1 : 0;
    }
  }
  if (tool->choice != before) ShowChoiceText(tool);
}

// ---- The colour page

Ptr<u32> ColourOf(Ptr<Menu2DPaletteTool> tool) {
  // Looked up anew on each call, so it follows both the cursor and the current image. The entry
  // number must go through ClutIndex: entry 8 has bit 3 set and bit 4 clear, and so stands at 16.
  return Menu2DImagePtr.Load()->palette + ClutIndex(*tool->colour_word);
}

// Puts back the colour from before the first change. Clearing the flag makes a second call
// harmless, which matters in the kRestore state, where this runs on every update.
void RestoreColour(Ptr<Menu2DPaletteTool> tool) {
  if (tool->colour_changed == 0) return;
  *ColourOf(tool) = tool->saved_colour.Load();
  tool->colour_changed = 0;
}

// Left and right act on the first frame and then on every frame from the 24th.
bool Held(Menu2DButton button) {
  const i32 held = Menu2DButtons[button];
  // The counter goes back to 249 and not to 0 when it reaches 255, so a button kept down stays
  // above 24 and the value goes on changing until release.
  return held == 1 || held >= 24;
}

// The mouse moves the value by 1 from 3 pixels, 2 from 8, 3 from 16 and so on.
i32 MouseStep(i16 dx) {
  // The cast folds the range -2 to 2 into one test: -2 gives 0 and 2 gives 4, while -3 wraps to
  // 65535.
  if (static_cast<u16>(dx + 2) <= 4) return 0;
  if (dx > 0) return (dx >> 3) + 1;
  // Adding 7 before the shift makes leftward moves mirror rightward ones: -3 gives -1, -8 gives -2
  // and -16 gives -3, as 3, 8 and 16 give 1, 2 and 3.
  return ((dx + 7) >> 3) - 1;
}

void ChangeComponent(Ptr<Menu2DPaletteTool> tool) {
  // The saved colour is refreshed each frame until the first change and then held, so back returns
  // to the colour from before all the steps and not just the last one.
  if (tool->colour_changed == 0) {
    tool->saved_colour = Menu2DPalettePtr.Load()[ClutIndex(*tool->colour_word)].Load();
  }
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  const i16 wheel = static_cast<i16>(pointer->motion3.Load());
  if (Repeats(kMenu2DHeldDown) || wheel == -1) {
    // The selection wraps at both ends: down from 2 goes to 0, and up from 0 goes to 2.
    tool->component = tool->component + 1 > kLastComponent ? 0 : tool->component + 1;
    Sound(kMenuCursorSound);
  } else if (Repeats(kMenu2DHeldUp) || wheel == 1) {
    tool->component = tool->component - 1 < 0 ? kLastComponent : tool->component - 1;
    Sound(kMenuCursorSound);
  }
  // Taken after the selection has moved, so a step in the same frame already acts on the newly
  // selected component.
  const Ptr<u8> component = ColourOf(tool).As<u8>() + tool->component;
  i32 value = *component;
  if (Held(kMenu2DHeldRight)) {
    if (value < 255) {
      *component = static_cast<u8>(++value);
      tool->colour_changed = 1;
      Sound(kMenuAdjustSound);
    }
  } else if (Held(kMenu2DHeldLeft)) {
    if (value != 0) {
      *component = static_cast<u8>(--value);
      tool->colour_changed = 1;
      Sound(kMenuAdjustSound);
    }
  }
  // A move in the dead zone rewrites the value as it is, and counts as a change.
  const i16 dx = static_cast<i16>(pointer->motion1.Load());
  const i32 step = MouseStep(dx);
  // A mouse step that would leave 0 to 255 is dropped whole and not cut to the limit: at 250 a
  // move of 72 pixels asks for 10 and changes nothing. The value used here already includes a
  // button step from this frame.
  if ((dx > 0 && value + step < 256) || (dx < 0 && value + step >= 0)) {
    const bool room = dx > 0 ? value < 255 : value != 0;
    if (room && step != 0) Sound(kMenuAdjustSound);
    value += step;
    *component = static_cast<u8>(value);
    tool->colour_changed = 1;
  }
  if (Confirmed()) {
    Sound(kMenuConfirmSound);
    // Marks the palette as changed for LeavePanel, which then keeps it and makes an undo copy.
    tool->own_flag = 1;
    SetState(tool, kLeaving);
    // The new colour is now accepted. With the flag cleared, the next visit saves a fresh colour
    // and a later restore cannot bring this one's predecessor back.
    tool->colour_changed = 0;
  } else if (Backed()) {
    Sound(kMenuCancelSound);
    RestoreColour(tool);
    SetState(tool, kLeaving);
  }
}

// Serves both steps of the colour page. The entry step waits for the grid to slide in and then
// activates it; the component step waits for the grid to stop and then for the dialog to open.
void WaitForColourStep(Ptr<Menu2DPaletteTool> tool) {
  const Ptr<Menu2DPaletteGrid> grid = tool->grid;
  if (grid->grid_state == kMenu2DSliding) return;
  if (tool->page == kEntryStep) {
    if (grid->grid_state != kMenu2DSlid) return;
    ActivatePaletteGrid(grid, static_cast<i16>(tool->panel.Load()), 1, 1, 0);
    SetState(tool, kActive);
    ShowCellEntry(tool->messages, 0, kEntryText);
    return;
  }
  if (!tool->colour_dialog) {
    // The dialog gets the addresses of the component and the colour word, not their values. If it
    // could not be made, the next frame tries again.
    tool->colour_dialog = CreatePaletteColorPanel(&tool->component, tool->colour_word);
    SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, kEmpty);
    ShowCellEntry(tool->messages, 0, kComponentText);
  }
  const Ptr<PaletteColorPanel> dialog = tool->colour_dialog;
  if (dialog && dialog->state == kOpen) {
    tool->suspendable = 1;
    SetState(tool, kActive);
  }
}

// ---- The gradient page

void Pick(Ptr<Menu2DPaletteTool> tool) {
  // Without a range mask (the list was full) there is no range to show.
  const Ptr<Menu2DElement> mask = tool->range_mask;
  // The range is cleared and marked again every frame, so it follows the cursor and vanishes once
  // the second step is over.
  if (mask) ClearMaskBitmap(mask->data.As<Menu2DMask>());
  if (Confirmed()) {
    if (tool->page == kFirstEntry) {
      // The first confirm just remembers the entry; the palette is written at the second.
      tool->gradient_start = *tool->colour_word;
      ShowCellEntry(tool->messages, 0, kSecondEntryText);
      tool->page = kSecondEntry;
      Sound(kMenuSwitchSound);
    } else {
      // The two ends may come in either order. Afterwards the page returns to the first step, so
      // several gradients can be made in one visit.
      MakeMenu2DPaletteGradient(tool->gradient_start, *tool->colour_word);
      tool->own_flag = 1;
      ShowCellEntry(tool->messages, 0, kFirstEntryText);
      tool->page = kFirstEntry;
      Sound(kMenuApplySound);
    }
  } else if (Backed()) {
    if (tool->page == kSecondEntry) {
      // Back gives up the first end and stays on the page; from the first step it leaves for the
      // choice page.
      tool->page = kFirstEntry;
      ShowCellEntry(tool->messages, 0, kFirstEntryText);
    } else {
      SetState(tool, kLeaving);
    }
    Sound(kMenuCancelSound);
  }
  // Tested after the buttons, so the first end is marked in the very frame it is picked, and a
  // range just finished or given up is not.
  if (tool->page == kSecondEntry) MarkMenu2DPaletteRange(tool);
}

}  // namespace

// Makes the tool and takes the palette backup. The popup, grid and slider are the caller's
// elements, which the tool slides, opens and closes but does not create.
Ptr<Menu2DElement> OpenMenu2DPalettePanel::Body(Ptr<Menu2DRowBar> guide,
                                                Ptr<CellDisplayElement> messages,
                                                Ptr<i32> count_word, Ptr<i32> pending_word,
                                                Ptr<i32> colour_word, Ptr<Menu2DElement> panel,
                                                Ptr<Menu2DElement> palette_grid,
                                                Ptr<Menu2DElement> palette_slider) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(0);
  // Nothing has been set up or copied yet, so a failed allocation is simply handed back as null.
  if (!element) return element;
  const Ptr<Menu2DPaletteTool> tool = ToolOf<Menu2DPaletteTool>(element);
  element->kind = 0;
  element->update = RoutineOf(UpdateMenu2DPalettePanel);
  tool->guide = guide;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->colour_word = colour_word;
  tool->popup = panel.As<GridCellElement>();
  tool->grid = palette_grid.As<Menu2DPaletteGrid>();
  tool->slider = palette_slider.As<Menu2DCanvasPanel>();
  tool->state = 0;
  tool->close_request = 0;
  tool->own_flag = 0;
  tool->suspendable = 0;
  tool->undo_allowed = 0;
  tool->choice = kColourPage;
  tool->colour_changed = 0;
  tool->panel = 0;
  tool->page = kChoicePage;
  tool->mask_block[0] = 0;
  tool->mask_block[1] = 0;
  tool->mask_block[2] = 16;
  tool->mask_block[3] = 16;
  tool->choice_windows[0] = nullptr;
  tool->choice_windows[1] = nullptr;
  tool->colour_dialog = nullptr;
  tool->range_mask = nullptr;
  tool->icon_row = nullptr;
  tool->mask_bits = nullptr;
  tool->component = 0;
  tool->backup = Menu2DAreaTable[kBackupArea].Load().As<u32>();
  // This must come before any edit, and the buffer must stay untouched until LeavePanel, which
  // copies it back in both of its cases.
  MoveBlock(tool->backup, Menu2DImagePtr.Load()->palette, kPaletteBytes);
  SetRowBarEntries(guide, kEmpty, 0, 3, kEmpty, kEmpty);
  return element;
}

void UpdateMenu2DPalettePanel::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DPaletteTool> tool = ToolOf<Menu2DPaletteTool>(panel);
  const Local<Quadword[2]> blocks;
  // The first block places the colour window and the second the gradient window.
  MoveBlock(blocks, Menu2DChoiceWindowBlocks, SizeOf<Quadword>() * 2);
  switch (StateOf(tool)) {
    case kWaiting: return OpenChoice(tool, blocks);
    case kActive: return Choose(panel, tool);
    default: return;
  }
}

// Page 1 picks the entry and page 2 changes its components. Confirming on page 1 goes on to page
// 2, while confirm and back on page 2 both return to page 1, from where back leads to the choice
// page.
void UpdateMenu2DPaletteColor::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DPaletteTool> tool = ToolOf<Menu2DPaletteTool>(panel);
  switch (StateOf(tool)) {
    case kActive:
      if (tool->page != kEntryStep) return ChangeComponent(tool);
      if (Confirmed()) {
        SetState(tool, kWaiting);
        tool->page = static_cast<u16>(tool->page + 1);
        SlideBoth(tool, -kDialogSlide);
        Sound(kMenuConfirmSound);
      } else if (Backed()) {
        // The grid's saved index takes the cursor back to an earlier entry; a negative one leaves
        // the colour word as it is.
        const i32 held = tool->grid->saved_index;
        if (held >= 0) *tool->colour_word = held;
        SetState(tool, kLeaving);
        Sound(kMenuCancelSound);
      }
      return;
    case kWaiting: return WaitForColourStep(tool);
    case kLeaving:
      // One step back per pass: 2 becomes 1, which closes the dialog and waits for the grid again,
      // and 1 becomes 0, which returns to the choice page.
      tool->page = static_cast<u16>(tool->page - 1);
      if (tool->page == kEntryStep) {
        if (const Ptr<PaletteColorPanel> dialog = tool->colour_dialog) dialog->close_request = 1;
        tool->colour_dialog = nullptr;
        SlideBoth(tool, kDialogSlide);
        SetState(tool, kWaiting);
        SetRowBarEntries(tool->guide, kEmpty, 0, 3, kEmpty, kEmpty);
        tool->suspendable = 0;
      } else if (tool->page == kChoicePage) {
        BackToChoice(panel, tool);
      }
      return;
    case kRestore: return RestoreColour(tool);
    default: return;
  }
}

// Every entry from one end to the other, both included.
void MarkMenu2DPaletteRange::Body(Ptr<Menu2DPaletteTool> palette) {
  const i32 start = palette->gradient_start;
  const i32 cursor = *palette->colour_word;
  const Ptr<Menu2DElement> mask = palette->range_mask;
  if (!mask) return;
  for (i32 i = Min(start, cursor); i <= Max(start, cursor); ++i) {
    LoopHead();
    // The mask follows the entry numbers, 16 to a row, without ClutIndex, which is for places in
    // the palette's memory. Entries 10 to 20 mark columns 10 to 15 of row 0 and columns 0 to 4 of
    // row 1.
    SetMaskBit(mask->data.As<Menu2DMask>(), i % 16, i / 16);
  }
}

// The entries strictly between the two, from the shown palette's colours at the ends, each
// component truncated toward zero; the ends themselves stay.
void MakeMenu2DPaletteGradient::Body(i32 first, i32 second) {
  const i32 lo = Min(first, second);
  const i32 hi = Max(first, second);
  const i32 n = hi - lo;
  // The same or neighbouring entries have nothing between them; this also keeps the division below
  // from meeting a zero.
  if (n < 2) return;
  const Ptr<u8> low = (Menu2DPalettePtr.Load() + ClutIndex(lo)).As<u8>();
  const Ptr<u8> high = (Menu2DPalettePtr.Load() + ClutIndex(hi)).As<u8>();
  i32 start[3];
  i32 delta[3];
  i32 sum[3] = {0, 0, 0};
  for (i32 c = 0; c < 3; ++c) {
    // The ends are copied out first, so the loop works from fixed values whatever it writes to the
    // palette.
    start[c] = low[c];
    delta[c] = high[c] - start[c];
  }
  const Ptr<u32> palette = Menu2DImagePtr.Load()->palette;
  for (i32 k = 1; k < n; ++k) {
    LoopHead();
    u32 colour = kOpaque;
    for (i32 c = 0; c < 3; ++c) {
      // The sum holds exactly k times the difference and is divided anew each time, so rounding
      // does not build up. From 100 to 90 with n = 4 the sums are -10, -20 and -30, which give 98,
      // 95 and 93.
      sum[c] += delta[c];
      colour |= static_cast<u32>((start[c] + Div(sum[c], n)) & 0xFF) << (8 * c);
    }
    // The top byte is 0x80 for every entry written, whatever the two ends hold there.
    palette[ClutIndex(lo + k)] = colour;
  }
}

void UpdateMenu2DPaletteGradient::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DPaletteTool> tool = ToolOf<Menu2DPaletteTool>(panel);
  switch (StateOf(tool)) {
    case kWaiting:
      // Both the guide and the grid must have settled before the grid is activated and the first
      // text shown.
      if (tool->guide->frame_state == 1 && tool->grid->grid_state == kMenu2DSlid) {
        ActivatePaletteGrid(tool->grid, static_cast<i16>(tool->panel.Load()),
                            static_cast<i16>(tool->page.Load()), 1, 0);
        ShowCellEntry(tool->messages, 0, kFirstEntryText);
        SetState(tool, kActive);
      }
      return;
    case kActive: return Pick(tool);
    case kLeaving:
      // The same return as BackToChoice, with the range mask removed as well; EnterPage makes a
      // new mask on the next visit.
      tool->page = kChoicePage;
      SetState(tool, kWaiting);
      if (const Ptr<Menu2DElement> mask = tool->range_mask) {
        mask->remove = 1;
        tool->range_mask = nullptr;
      }
      SlidePaletteGrid(tool->grid, 0, kPageSlide);
      MoveCanvasPanel(tool->slider, 0, kPageSlide);
      OpenGridCellElement(tool->popup);
      panel->update = RoutineOf(UpdateMenu2DPalettePanel);
      return;
    default: return;
  }
}

}  // namespace lifted
