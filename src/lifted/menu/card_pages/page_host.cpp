// The submenu's page host: it lays out the submenu's memory, loads the current page in steps,
// runs it each frame and calls its drawing between the frame's two kicks.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

inline constexpr u32 kAreaABytes = 0x8D40;
inline constexpr u32 kAreaBBytes = 0x7430;
inline constexpr u32 kAreaCBytes = 0x4420;
inline constexpr u32 kAreaAlignment = 0x80;
inline constexpr u32 kFreeAlignment = 0x10;
inline constexpr i32 kLogicRowBytes = 24;
inline constexpr i32 kUncounted = -1;

// What opened the submenu.
inline constexpr i32 kOpenForCard = 2;
inline constexpr i32 kOpenForQuestion = 3;

inline constexpr i32 kTitleSlot = 10;
inline constexpr i32 kBottomSlot = 11;
inline constexpr u32 kRepeatedInputs[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
inline constexpr i32 kDefaultTiming = -1;

// The item lists of each entry mode: the first menu's, the second's, and where the title bar
// begins.
struct ItemLists {
  i32 main_count;
  u8 main[6];
  u8 sub[5];
  u32 title_left;  // 164.0, 168.0 and 208.0
};
inline constexpr ItemLists kFullLists = {6, {1, 2, 3, 4, 5, 6}, {7, 8, 10, 11, 12}, 0x43240000};
inline constexpr ItemLists kShortLists = {4, {1, 2, 4, 5}, {7, 8, 11, 13, 12}, 0x43280000};
inline constexpr ItemLists kShortestLists = {3, {2, 4, 5}, {7, 8, 11, 13, 12}, 0x43500000};

const ItemLists* ListsOfMode(i32 mode) {
  switch (mode) {
    case 0: return &kFullLists;
    case 1:
    case 3: return &kShortLists;
    case 2: return &kShortestLists;
    default: return nullptr;
  }
}

void SetItemLists(Ptr<SubmenuPageRecord> block) {
  const ItemLists* lists = ListsOfMode(SubmenuUnk4D9BA8);
  if (!lists) return;  // Any other mode leaves both lists empty and the title bar at 0.
  SubmenuMainCount = lists->main_count;
  for (i32 i = 0; i < lists->main_count; ++i) block->main_list[i] = lists->main[i];
  SubmenuSubCount = 5;
  for (i32 i = 0; i < 5; ++i) block->sub_list[i] = lists->sub[i];
  block->title_left = F32::FromBits(lists->title_left);
}

void SetActivePad(Ptr<PlayerProfileRecord> profile) {
  if (profile == PlayerProfiles[0] || profile == PlayerProfiles[2]) {
    MenuSetInputPort(1);
  } else if (profile == PlayerProfiles[1]) {
    MenuSetInputPort(2);
  }
}

// Page entry: the new page starts unready, unstarted and uncounted.
void EnterRequestedPage(Ptr<SubmenuPageRecord> block) {
  if (block->requested_page == block->page) return;
  block->page = block->requested_page;
  block->ready = 0;
  block->close_timer = 0;
  block->ready_frames = 0;
  block->page_frames = 0;
  block->next_page = 0;
  block->leave = 0;
  block->step_started = 0;
  block->steps_done = 0;
  block->wait_for_disc = 0;
}

void CountFrame(Ptr<i32> count) {
  const i32 frames = *count;
  if (frames != kUncounted) *count = frames + 1;
}

// One frame of the page's loading; true once the page is ready, so that its logic runs in the
// same frame.
bool RunLoadingStep(Ptr<SubmenuPageRow> row, i32 page) {
  if (SubmenuPagePointer.Load()->step_started == 0) {
    const Fn<i32(Ptr<SubmenuPageRecord>)> start = row->start_step;
    if (start) {
      const i32 wait = start(SubmenuPagePointer);
      SubmenuPagePointer.Load()->wait_for_disc = static_cast<u8>(wait);
    }
    SubmenuPagePointer.Load()->step_started = 1;
    return false;
  }
  if (SubmenuPagePointer.Load()->wait_for_disc != 0) {
    PollDiscLoad();
    if (DiscLoader->finished_entry == 0) return false;
  }
  const i32 ready = row->finish_step(SubmenuPagePointer);
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  block->ready = static_cast<u8>(ready);
  const u8 steps = static_cast<u8>(block->steps_done + 1);
  block->steps_done = steps;
  // Below the page's limit the next frame starts another step; at it, the finish is polled.
  if (static_cast<i32>(steps) < SubmenuStepLimits[page]) block->step_started = 0;
  return block->ready != 0;
}

void RunPage(i32 page) {
  const Ptr<SubmenuPageRow> row = SubmenuPageTable[page];
  row->frame();
  CountFrame(&SubmenuPagePointer.Load()->page_frames);
  if (SubmenuPagePointer.Load()->ready == 0 && !RunLoadingStep(row, page)) return;
  const i32 next = row->logic(SubmenuPagePointer, kLogicRowBytes);
  SubmenuPagePointer.Load()->requested_page = static_cast<u8>(next);
  CountFrame(&SubmenuPagePointer.Load()->ready_frames);
}

}  // namespace

// Places the block and its work areas in the submenu's memory, fills the item lists of the
// entry mode, takes in what opened the submenu, asks for the first page and lays out the bars.
void SubmenuSetup::Body() {
  const Ptr<u8> base = MenuScreenBuffer4D9848;
  SubmenuPagePointer = base.As<SubmenuPageRecord>();
  // The three work areas follow the block, each on a 0x80 boundary; the free pointer runs along.
  SubmenuFreePointer = base + static_cast<i32>(SubmenuPageRecord::kBytes);
  SubmenuAreaA = Ptr<u8>(RoundUpMultiple(base.address + SubmenuPageRecord::kBytes, kAreaAlignment));
  SubmenuFreePointer = SubmenuAreaA.Load() + static_cast<i32>(kAreaABytes);
  SubmenuAreaB =
      Ptr<u8>(RoundUpMultiple(SubmenuAreaA.Load().address + kAreaABytes, kAreaAlignment));
  SubmenuFreePointer = SubmenuAreaB.Load() + static_cast<i32>(kAreaBBytes);
  SubmenuAreaC =
      Ptr<u8>(RoundUpMultiple(SubmenuAreaB.Load().address + kAreaBBytes, kAreaAlignment));
  SubmenuFreePointer = SubmenuAreaC.Load() + static_cast<i32>(kAreaCBytes);
  MenuClearWords(base.As<u32>(), SubmenuPageRecord::kBytes / 4);
  SubmenuFreePointer = Ptr<u8>(RoundUpMultiple(SubmenuFreePointer.Load().address, kFreeAlignment));
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  block->free_memory = SubmenuFreePointer;
  SetItemLists(block);

  SubmenuStepLimits[kSubmenuFirstPage] = 1;
  block->page = 0;
  block->requested_page = kSubmenuFirstPage;  // Entered in this same page step.
  block->file_request = 1;
  block->frames = 0;
  block->opened_for_card = 0;
  block->opened_with_flag = 0;
  block->opened_for_question = 0;
  const i32 request = SubmenuKind;
  block->main_cursor = 0;
  block->main_cursor_number = 1;
  if (request == kOpenForCard) block->opened_for_card = 1;
  if (SubmenuUnk4D9BB0 == 1) block->opened_with_flag = 1;
  if (SubmenuKind == kOpenForQuestion) {
    block->opened_for_question = 1;
    block->unk16 = 0;
    block->unk17 = 0;
    SubmenuStepLimits[kSubmenuFirstPage] = 0;  // Counts as one step.
  }
  const Ptr<PlayerProfileRecord> profile = SubmenuProfile;
  SubmenuKind = 0;
  SubmenuUnk4D9BB0 = 0;
  SubmenuQuestionAnswer = 0;
  SubmenuUnk4D9894 = 0;
  SetActivePad(profile);
  for (const u32 input : kRepeatedInputs)
    MenuSetRepeatTiming(input, kDefaultTiming, kDefaultTiming);

  const Ptr<SubmenuWork> bars = SubmenuWorkPointer;
  bars->bars[0]->SetSubmenuBar(block->title_left, 24.0f, 464.0f, 40.0f, kTitleSlot);
  bars->bars[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, kBottomSlot);
}

// Once a frame: the submenu is set up on its first frame, a requested page is entered, and the
// current page runs: its frame routine, then a loading step until it is ready, then its logic.
u32 SubmenuPageStep::Body() {
  if (SubmenuPagesStarted == 0) {
    SubmenuSetup();
    SubmenuPagesStarted = 1;
  }
  EnterRequestedPage(SubmenuPagePointer);
  const i32 page = SubmenuPagePointer.Load()->page;
  if (page != 0) RunPage(page);
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  const u32 frames = block->frames + 1;
  block->frames = frames;
  return frames;
}

// The page draws only once it is ready and its last step was started. Without a page the game
// leaves the result as it was; here it is 0, which no caller reads.
i32 SubmenuPageDrawPass::Body(i32 chain, i32 field_zero) {
  MachineViewLineOffset = static_cast<u32>(field_zero);
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  const i32 page = block->page;
  if (page == 0) return 0;
  if (block->ready == 0 || block->step_started == 0) return 0;
  const Ptr<SubmenuPageRow> row = SubmenuPageTable[page];
  if (chain != 0) return row->overlay();
  return row->draw();
}

// A loading step: starts the submenu's disc file without waiting, while it is still wanted.
i32 SubmenuStartFileLoad::Body() {
  if (SubmenuPagePointer.Load()->file_request == 0) return 0;
  LoadDiscFile(kSubmenuFileEntry, LoadBuffer, 0, 0);
  return 1;
}

}  // namespace lifted
