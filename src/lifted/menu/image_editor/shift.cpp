// The shift panel: the directions rotate the whole image a pixel at a time, what leaves one edge
// coming back at the other, while four arrows glow; Cross keeps the result, Circle restores it.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

constexpr u16 kShiftPanel = 13;
constexpr u16 kUnused = 0xFFFF;
constexpr u32 kBackupArea = 7;  // The work area's buffer for the image at the opening.
constexpr u8 kAllArrows = 4;
constexpr i8 kArrowShown = 1;

constexpr i32 kSide = 128;
constexpr i32 kPixels = kSide * kSide;

enum Direction : i32 { kUp, kDown, kLeft, kRight };

void Close(Ptr<Menu2DShiftTool> tool) {
  SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
  for (i32 i = 0; i < 4; ++i) {
    if (const Ptr<GlowCursorElement> arrow = tool->arrows[i]) arrow->close_request = 1;
  }
  tool->close_request = 1;
}

void UpdatePulse(Ptr<Menu2DShiftTool> tool) {
  const F32 pulse = tool->pulse;
  const F32 step = tool->pulse_step;
  if (tool->pulse_falling != 0) {
    const F32 level = pulse - step;
    if (level <= kDim) {
      tool->pulse = kDim;
      tool->pulse_falling = 0;
    } else {
      tool->pulse = level;
    }
  } else {
    const F32 level = pulse + step;
    if (level < kBright) {
      tool->pulse = level;
    } else {
      tool->pulse = kBright;
      tool->pulse_falling = 1;
    }
  }
  if (tool->pulse == kDim) tool->highlight = kAllArrows;
}

}  // namespace

// Without the backup buffer there is no panel for the editor, though the element and its arrows
// stay as built so far.
Ptr<Menu2DElement> CreateMenu2DShiftPanel::Body(Ptr<Menu2DRowBar> guide,
                                                Ptr<CellDisplayElement> messages,
                                                Ptr<i32> count_word, Ptr<i32> pending_word) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DShiftTool> tool = ToolOf<Menu2DShiftTool>(panel);
  tool->guide = guide;
  panel->kind = 0;
  panel->update = Menu2DShiftPanelAppear;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->own_flag = 0;
  tool->close_request = 0;
  tool->state = kToolOpening;
  tool->suspendable = 0;
  tool->undo_allowed = 0;
  tool->panel = kShiftPanel;
  tool->page = kUnused;
  tool->pulse = kDim;
  tool->pulse_step = Menu2DShiftPulseStep;
  tool->pulse_falling = 1;
  for (i32 i = 0; i < 4; ++i) {
    tool->arrows[i] = CreateGlowCursorElement(kArrows[i].sprite, kArrows[i].x, kArrows[i].y);
  }
  const Ptr<Menu2DImageRecord> backup = Menu2DAreaTable[kBackupArea].Load().As<Menu2DImageRecord>();
  tool->backup = backup;
  if (!backup) return nullptr;
  CopyImage(backup, Menu2DImagePtr);
  SetRowBarEntries(guide, kEmpty, 1, 3, kEmpty, kEmpty);
  return panel;
}

// Waits for the arrows to show; an up arrow that could not be made counts as shown.
void Menu2DShiftPanelAppear::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DShiftTool> tool = ToolOf<Menu2DShiftTool>(panel);
  const Ptr<GlowCursorElement> up = tool->arrows[kUp];
  if (up && up->state != kArrowShown) return;
  panel->update = Menu2DShiftPanelUpdate;
  tool->state = kToolActive;
  ShowCellEntry(tool->messages, static_cast<i16>(tool->panel.Load()), 1);
}

// The row or column that leaves one edge goes through the scratch buffer to the other; the header
// and the palette stay.
void RotateMenu2DImage::Body(Ptr<Menu2DShiftTool> shift, i32 direction) {
  const Ptr<u8> scratch = LoadBuffer.Load().As<u8>();
  if (!scratch) return;
  shift->own_flag = 1;
  const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
  switch (direction) {
    case kDown:
      MoveBlock(scratch, pixels + (kPixels - kSide), kSide);
      for (i32 k = 0; k < kPixels - kSide; ++k) {
        LoopHead();
        pixels[kPixels - 1 - k] = pixels[kPixels - kSide - 1 - k].Load();
      }
      MoveBlock(pixels, scratch, kSide);
      break;
    case kUp:
      MoveBlock(scratch, pixels, kSide);
      for (i32 k = 0; k < kPixels - kSide; ++k) {
        LoopHead();
        pixels[k] = pixels[kSide + k].Load();
      }
      MoveBlock(pixels + (kPixels - kSide), scratch, kSide);
      break;
    case kLeft:
      for (i32 y = 0; y < kSide; ++y) scratch[y] = pixels[y * kSide].Load();
      for (i32 y = 0; y < kSide; ++y) {
        LoopHead();
        const Ptr<u8> row = pixels + y * kSide;
        for (i32 x = 0; x < kSide - 1; ++x) row[x] = row[x + 1].Load();
        row[kSide - 1] = scratch[y].Load();
      }
      break;
    case kRight:
      // The column goes in bottom first, and the rows are done from the bottom up.
      for (i32 y = 0; y < kSide; ++y) scratch[kSide - 1 - y] = pixels[y * kSide + kSide - 1].Load();
      for (i32 k = 0; k < kSide; ++k) {
        LoopHead();
        const Ptr<u8> row = pixels + (kSide - 1 - k) * kSide;
        for (i32 x = kSide - 1; x >= 1; --x) row[x] = row[x - 1].Load();
        row[0] = scratch[k].Load();
      }
      break;
    default: break;
  }
  FlushCache(0);
}

// Cross before Circle. The history takes the image as it was at the opening, and only when a step
// was made. A panel without its backup (the editor was told there was none) keeps the image as
// it is on either answer.
void Menu2DShiftPanelUpdate::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DShiftTool> tool = ToolOf<Menu2DShiftTool>(panel);
  UpdatePulse(tool);
  const Ptr<Menu2DImageRecord> backup = tool->backup;
  if (Confirmed()) {
    if (tool->own_flag != 0 && backup) {
      const Ptr<Menu2DImageRecord> current = Menu2DImagePtr;
      Menu2DImagePtr = backup;
      SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
      Menu2DImagePtr = current;
    }
    PlaySoundEffect(kMenuSwitchSound, kLoudest);
    return Close(tool);
  }
  if (Backed()) {
    if (backup) CopyImage(Menu2DImagePtr, backup);
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    return Close(tool);
  }
  for (i32 d = 0; d < 4; ++d) {
    if (!Repeats(kArrowButtons[d])) continue;
    RotateMenu2DImage(tool, d);
    PlaySoundEffect(kMenuAdjustSound, kLoudest);
    tool->highlight = static_cast<u8>(d);
    break;
  }
  for (i32 i = 0; i < 4; ++i) {
    const u8 highlight = tool->highlight;
    const F32 level = highlight == kAllArrows || highlight == i ? tool->pulse.Load() : kDim;
    if (const Ptr<GlowCursorElement> arrow = tool->arrows[i]) SetGlowCursorLevel(arrow, level);
  }
}

}  // namespace lifted
