// The card grid page: the saves of the chosen card as pictures in a grid of four by two cells.
// The player moves over the cells that hold a save, confirms one, answers the card messages, or
// goes back to the port page. Its overlay is the card list page's.
#include "lifted/menu/card_pages/card_slot_pages.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_r;

inline constexpr i32 kCells = 8;
inline constexpr i32 kPortPage = 2;
inline constexpr u8 kActionShown = 2;
inline constexpr i32 kFirstAction = 4, kActions = 22;
inline constexpr F32 kFadeStep = 8.0f;
inline constexpr i32 kMarkerLimit = 255;
inline constexpr i32 kFullAlpha = 128;

// Where the action table leads: on with the window pass, with or without hiding the window; to
// the cursor marks; to the start of the exit; or to the end of the frame.
inline constexpr u32 kHideAndGoOn = 0x2984B8, kGoOn = 0x2984BC, kEndOfPass = 0x2984CC;
inline constexpr u32 kStartExit = 0x298410, kEndOfFrame = 0x2985B0;

// The guest searches until it finds a cell that holds a save. Every search walks a cycle of at
// most four cells, so eight steps bring it back to where it began; when no cell of the cycle,
// the first included, may be chosen, the cursor stays there instead of searching for ever.
inline constexpr i32 kSearchSteps = 8;

Ptr<SubmenuWindow> Cell(i32 i) { return Block()->file_windows + i; }

i32 Stay() { return Block()->page; }

bool Selectable(i32 position) { return Block()->entry_list[position]->present != 0; }

// Steps the cursor with `next` until it rests on a cell that may be chosen.
template <class Next>
void SearchCursor(Next next) {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  for (i32 step = 0; step < kSearchSteps; ++step) {
    LoopHead();
    const i16 cursor = static_cast<i16>(next(static_cast<i32>(Block()->entry_row)));
    Block()->entry_row = cursor;
    if (Selectable(cursor)) break;
  }
  Block()->unkDD0 = static_cast<u16>(Block()->entry_row - 1);
}

// Up and down pair each cell with the one in the other row; left and right wrap in their row.
void MoveCursor() {
  if (Event(kMenuUp | kMenuDown)) {
    SearchCursor([](i32 c) { return Rem(c + 3, 8) + 1; });
  }
  if (Event(kMenuLeft)) {
    if (Block()->entry_row < 5) {
      SearchCursor([](i32 c) { return Rem(c + 2, 4) + 1; });
    } else {
      SearchCursor([](i32 c) { return Rem(c + 2, 4) + 5; });
    }
  }
  if (Event(kMenuRight)) {
    if (Block()->entry_row < 5) {
      SearchCursor([](i32 c) { return Rem(c, 4) + 1; });
    } else {
      SearchCursor([](i32 c) { return Rem(c, 4) + 5; });
    }
  }
}

void FadePanels(F32 target) {
  ApproachFloat(Block()->slot_fades + 0, target, kFadeStep);
  ApproachFloat(Block()->slot_fades + 1, target, kFadeStep);
}

i32 StartExit() {
  for (i32 i = 0; i < kCells; ++i) {
    LoopHead();
    Cell(i)->hold = 0;
    Cell(i)->state = kClosing;
  }
  RequestWindowsClose(kTitleBar, kBottomBar, kBarsClosing);
  Block()->close_timer = 1;
  return Stay();
}

i32 StepExit() {
  const u8 timer = CountCloseFrame(Block());
  FadePanels(0.0f);
  i32 closed = 0;
  for (i32 i = 0; i < kCells; ++i) {
    LoopHead();
    SubmenuUpdateWindow(Cell(i));
    if (Finished(Cell(i), kClosing)) ++closed;
  }
  if (Block()->task_result > 0 && timer >= kCloseFrames && Block()->slot_fades[0] == 0.0f &&
      Block()->slot_fades[1] == 0.0f && closed == kCells) {
    return kPortPage;
  }
  if (Block()->task_result < 0) RequestCardCheck();
  return Stay();
}

enum class Pass { kOn, kStay, kExit, kLeft };

// The message windows in turn until one is busy. A closed window that carries the pending action
// hands it to the action table. An action word that leads out of the page is its tail call: `left`
// takes what that answers, as the page's answer.
Pass StepMessageWindows(i32* left) {
  if (Block()->dialog_item == 0) return Pass::kOn;
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    const Ptr<ListWindow> list = CardList(j);
    if (list->shown == 0) continue;
    SubmenuUpdateListWindow(list);
    if (MemoryCardDialogStep(list) != kCardStepIdle) return Pass::kStay;
    if (!Finished(list, kClosing)) continue;
    if (list->shown != kActionShown) {
      list->shown = 0;
      continue;
    }
    const u8 action = Block()->dialog_item;
    Block()->dialog_item = 0;
    if (static_cast<u32>(action - kFirstAction) >= static_cast<u32>(kActions)) {
      list->shown = 0;
      continue;
    }
    switch (const u32 word = CardScreenActionTable[action - kFirstAction]) {
      case kHideAndGoOn: list->shown = 0; break;
      case kGoOn: break;
      case kEndOfPass: return Pass::kOn;
      case kStartExit: return Pass::kExit;
      case kEndOfFrame: return Pass::kStay;
      default:
        *left = CardScreenLogic.JumpTo(word, Ptr<SubmenuPageRecord>(word), 24);
        return Pass::kLeft;
    }
  }
  return Pass::kOn;
}

void MarkCursorCell() {
  for (i32 position = 1; position <= kCells; ++position) {
    LoopHead();
    const Ptr<SubmenuWindow> cell = Cell(position - 1);
    if (position != Block()->entry_row) {
      cell->glow_phase = 0;
    } else if (Block()->dialog_item != 0) {
      cell->ornaments = 0;
      cell->glow_phase = 1;
    } else {
      if (cell->glow_phase == 0) cell->glow_phase = 1;
      cell->ornaments = 1;
    }
  }
}

i32 StepCells() {
  i32 open = 0;
  if (static_cast<i8>(Block()->entry_list_ready.Load()) == 1) {
    for (i32 i = 0; i < kCells; ++i) {
      LoopHead();
      SubmenuUpdateWindow(Cell(i));
      if (Finished(Cell(i), kOpening)) ++open;
    }
  }
  const bool ready = open == kCells && Block()->task_result > 0;
  Block()->card_input_lock = ready ? 0 : 1;
  if (ready) Block()->panels_shown = 1;
  return Stay();
}

// A cell with no save shows an empty frame, which under the cursor follows the cell's highlight
// once the cell is fully shown; a flagged save shows the marker text; any other its picture.
void DrawCellContents(Ptr<SubmenuWindow> cell, i32 i, i32 port, Ptr<FlatColourWords> colour) {
  colour->a = cell->alpha;
  const i32 entry = ListedEntry(i + 1);
  const Ptr<SlotListItem> save = Block()->entry_infos[port] + entry;
  const F32 x = cell->target_x + 4.0f;
  if (static_cast<i32>(save->slot_id.Load()) == kNoEntry) {
    const F32 y = cell->target_y + 4.0f;
    if (cell->alpha == kFullAlpha && cell->glow_phase != 0) {
      SubmenuDrawPicture(Ptr<TextureImage>(), Trunc(cell->glow), 1, x, y);
    } else {
      SubmenuDrawPicture(Ptr<TextureImage>(), cell->alpha, 0, x, y);
    }
  } else if (Block()->entry_flags[port][entry] == 1) {
    SubmenuDrawText(CardMarkerText, kMarkerLimit, 1, colour, x, cell->target_y + 28.0f,
                    CardMarkerDepth);
  } else {
    SubmenuDrawPicture(save->area.Load().As<TextureImage>(), cell->alpha, 0, x,
                       cell->target_y + 4.0f);
  }
}

}  // namespace

// The cells of a grid of four by two, each drawn in one colour whether highlighted or not.
i32 CardGridPageSetup::Body() {
  SetCardPageBars();
  F32 y = 116.0f;
  i32 n = 0;
  for (i32 row = 0; row < 2; ++row) {
    F32 x = 164.0f;
    for (i32 column = 0; column < 4; ++column) {
      LoopHead();
      const Ptr<SubmenuWindow> cell = Cell(n);
      SubmenuInitWindow(cell, 2, 99, 119, 0, 0, 0, static_cast<u32>(3 * (n + 1)), x, y, 104.0f,
                        104.0f, 4.0f);
      cell->ornament_style = 1;
      cell->ornaments = 0;
      cell->translucent = 1;
      x = x + 112.0f;
      ++n;
    }
    y = y + 112.0f;
  }
  StartCardSlotPage();
  return 1;
}

void CardGridPageWindows::Body() { CreateBarsOnFrames(); }

i32 CardScreenLogic::Body(Ptr<SubmenuPageRecord>, i32) {
  MemoryCardScreenStep(0);
  if (Block()->close_timer != 0) return StepExit();
  FadePanels(128.0f);
  const i32 check = MemoryCardLoadFlow();
  if (check == kCardFlowInput) {
    if (Block()->card_input_lock == 0) {
      MoveCursor();
      if (Event(MenuNewPress(kMenuCross))) {
        PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
        ChooseEntryDialog();
        return Stay();
      }
    }
    if (CancelTaken()) {
      PlaySoundEffect(kMenuCancelSound, kSoundParameter);
      EndMemoryCardPolling();
      return StartExit();
    }
  } else if (check == kCardFlowWindows) {
    i32 left = 0;
    switch (StepMessageWindows(&left)) {
      case Pass::kOn: break;
      case Pass::kStay: return Stay();
      case Pass::kExit: return StartExit();
      case Pass::kLeft: return left;
    }
  } else {
    return Stay();
  }
  MarkCursorCell();
  return StepCells();
}

void CardScreenDraw::Body() {
  Local<FlatColourWords> colour;
  colour->r = SubmenuMessageColours[1]->r;
  colour->g = SubmenuMessageColours[1]->g;
  colour->b = SubmenuMessageColours[1]->b;
  const i32 port = Block()->unkDD6;
  for (i32 i = 0; i < SaveEntryCount; ++i) {
    LoopHead();
    SubmenuDrawWindow(Cell(i));
    DrawCellContents(Cell(i), i, port, colour);
  }
  // The picture of the data in hand, with the chosen port's fade.
  const Ptr<u32> current = SubmenuPlayerData.Load().As<u32>();
  if (current.address != 0 && *current != 0) {
    const i32 level = Trunc(Block()->slot_fades[Block()->unkDD6]);
    SubmenuDrawPicture(current.As<TextureImage>(), level, 0, 28.0f, 232.0f);
  }
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    if (CardList(j)->shown != 0) SubmenuDrawListWindow(CardList(j));
  }
}

void CardScreenDrawOverlay::Body() { DrawCardSlotOverlay(); }

}  // namespace lifted
