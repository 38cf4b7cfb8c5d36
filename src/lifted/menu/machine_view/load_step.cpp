// The machine view's driver: a step a frame through the routines of the running sub-screen, with
// its work area laid out on the first step, and the disc loads and blocks that its routines use.

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

// Where the view's blocks lie from the menu's base for it.
constexpr u32 kItemFileHeaderOffset = 0x4600;
constexpr u32 kWorkOffset = 0x4790;
constexpr u32 kAreaEndOffset = 0xA5E0;
constexpr u32 kWorkWords = 0x1794;

constexpr u8 kFirstScreen = 1;
constexpr i32 kBlockSelected = 2;  // the next sub-screen after the selection

// The block records: a half of 64 bytes of one, by the selection's mode.
constexpr i32 kBlockRecordBytes = 128;
constexpr i32 kSecondHalfRaise = 20;
constexpr i32 kSecondHalfOffset = -0x9C0;  // 20 records back, then the second half
constexpr u32 kBlockBytes = 64;

constexpr i32 kBlockFile = 2000;
constexpr i32 kPartNumbersPerKind = 100;

constexpr u32 kBufferBytes = 0x10000;
constexpr i32 kModelRootNode = 0x10;
constexpr u32 kBufferAlignment = 16;

// A counter that stops at -1.
void CountUp(Ptr<i32> counter) {
  if (*counter != -1) *counter = *counter + 1;
}

}  // namespace

Ptr<MachineViewWork> MachineViewInit::Body() {
  const Ptr<u8> base = MenuMachineViewBuffer;
  SubmenuPageBasePointer = (base + kItemFileHeaderOffset).As<SubmenuPageBase>();
  MachineViewAreaEnd = base + kAreaEndOffset;
  ItemEntryTablePointer = base;
  MachineViewWorkPointer = (base + kWorkOffset).As<MachineViewWork>();
  MenuClearWords((base + kWorkOffset).As<u32>(), kWorkWords);

  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  work->current_screen = 0;
  work->go_to_item_screen = 0;
  work->driver_frames = 0;
  work->load_entry_table = 1;
  work->skip_entry_list = 0;
  MissionEntry = -1;
  // The word comes from the save, and the entry list takes its low byte as a signed item. A
  // negative one names no entry of the table: the list would copy its block from below the table
  // and the item screen would load, credit and flag from what lies there. It counts as none.
  if (const i32 item = static_cast<i8>(MenuWordOfPlayer0.Load()); item < 0) MenuWordOfPlayer0 = -1;
  if (MenuWordOfPlayer0 == -1) {
    work->item_index = -1;
  } else {
    work->skip_entry_list = 1;
  }
  work->requested_screen = kFirstScreen;
  work->cursor_entry = 1;
  work->cursor_row = 0;
  return work;
}

i32 MachineViewSelectBlock::Body() {
  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  work->close_countdown = 0;
  work->go_to_item_screen = 0;
  work->page_markers[0] = 0;
  work->page_markers[1] = 0;
  // The selection counts the list's slots from the second.
  const i32 selection = MenuScreenStates->unk18[0];
  work->item_index = static_cast<i8>(work->list_slots[selection + 1]->entry.Load());
  if (MenuMachineViewState == 0) return kBlockSelected;
  if (MenuUnk4685CC == 2) {
    work->item_index = static_cast<i8>(static_cast<u8>(work->item_index) + kSecondHalfRaise);
  }
  if (MenuMachineViewState == 0) return kBlockSelected;

  const i32 mode = MenuUnk4685CC;
  const i32 block = work->item_index;
  const Ptr<u8> records = ItemEntryTablePointer;
  if (mode == 1) {
    MenuCopyBytes.From(0x285B6C, MachineViewSelectedBlock, records + kBlockRecordBytes * block,
                       kBlockBytes);
  } else if (mode == 2) {
    MenuCopyBytes.From(0x285BA8, MachineViewSelectedBlock,
                       records + (kBlockRecordBytes * block + kSecondHalfOffset), kBlockBytes);
  }
  return kBlockSelected;
}

i32 MachineViewLoadStep::Body() {
  if (MachineViewReady == 0) {
    MachineViewInit();
    MachineViewReady = 1;
  }
  {
    const Ptr<MachineViewWork> work = MachineViewWorkPointer;
    if (work->current_screen != work->requested_screen) {
      work->current_screen = work->requested_screen.Load();
      work->setup_done = 0;
      work->close_countdown = 0;
      work->frame_count = 0;
      work->window_step_frames = 0;
      work->leave_flag = 0;
      work->load_started = 0;
      work->setup_count = 0;
      work->load_pending = 0;
    }
  }
  const u8 screen = MachineViewWorkPointer->current_screen;
  if (screen != 0) {
    const Ptr<MachineViewScreenRow> row = MachineViewScreenTable + screen;
    if (MenuMachineViewState == 0) row->window_step.Load()();
    CountUp(&MachineViewWorkPointer->window_step_frames);

    bool update = MachineViewWorkPointer->setup_done != 0;
    if (!update) {
      if (MachineViewWorkPointer->load_started == 0) {
        if (const Fn<i32()> load = row->load_step; load) {
          const i32 pending = load();
          MachineViewWorkPointer->load_pending = static_cast<u8>(pending);
        }
        MachineViewWorkPointer->load_started = 1;
      } else {
        bool loaded = true;
        if (MachineViewWorkPointer->load_pending != 0) {
          PollDiscLoad();
          loaded = DiscLoader->finished_entry != 0;
        }
        if (loaded) {
          if (MachineViewWorkPointer->load_pending != 0) LoopHead(0x285E18);
          const i32 done = row->setup.Load()();
          const Ptr<MachineViewWork> work = MachineViewWorkPointer;
          work->setup_done = static_cast<u8>(done);
          work->setup_count = static_cast<u8>(work->setup_count + 1);
          if (i32{work->setup_count} < MachineViewSetupCounts[screen]) work->load_started = 0;
          update = work->setup_done != 0;
          if (update) LoopHead(0x285E94);
        }
      }
    }
    if (update) {
      const bool selecting = MenuMachineViewState != 0;
      if (selecting && MachineViewWorkPointer->current_screen != 1) LoopHead(0x285EC0);
      const i32 next = selecting && MachineViewWorkPointer->current_screen == 1
                           ? MachineViewSelectBlock()
                           : row->update.Load()();
      MachineViewWorkPointer->requested_screen = static_cast<u8>(next);
      CountUp(&MachineViewWorkPointer->frame_count);
    }
  }
  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  work->driver_frames = work->driver_frames + 1;
  return work->driver_frames;
}

i32 StartPartFileLoad::Body(Ptr<PartSelectionRecord> selection, i32 kind, Ptr<void> destination) {
  const i32 part = selection->part_ids[kind];
  const i32 base = PartFileBaseTable[kind];
  // The remainder has the part number's sign, so a negative number reads below the base.
  const i32 entry = base + Rem(part, kPartNumbersPerKind);
  return LoadDiscFile(entry, destination, 0, 0);
}

i32 MachineViewLoadBlock::Body(i32 record, Ptr<u8> destination) {
  // A busy loader reads nothing, and the block is taken from what the buffer holds.
  LoadDiscFile.From(0x285BE0, kBlockFile, destination, 0, 1);
  MenuCopyWords.From(0x285BF8, MachineViewSelectedBlock,
                     (destination + kBlockRecordBytes * record).As<u32>(), kBlockBytes / 4);
  MissionEntry = record;
  MenuWordOfPlayer0 = -1;
  return -1;
}

Ptr<u8> LayoutMachineViewBuffers::Body(Ptr<u8> free) {
  const Ptr<u8> first(RoundUpMultiple.From(0x284F00, free.address, kBufferAlignment));
  MachineViewBuffers[0] = first;
  MachineViewBuffers[1] = first + kBufferBytes;
  MachineViewBuffers[2] = first + 2 * kBufferBytes;
  return first + 3 * kBufferBytes;
}

// The node matrices of a model of the menus' pack, the first under the view's base matrix.
i32 BuildPackModelMatrices::Body(Ptr<Matrix4> matrices, i32 entry, i32 mode, i32 turn) {
  const Local<Matrix4[2]> bases;
  MoveQuads(bases + 0, MachineViewBaseMatrix, 4);
  MoveQuads(bases + 1, MachineViewBaseMatrix, 4);
  const Ptr<u8> model = PackEntryAddress(MenuPack3000, entry).As<u8>();
  MenuPoseNodeCounter = 0;
  return BuildMenuModelPose(model, (model + kModelRootNode).As<MenuModelNode>(), bases + 0,
                            (bases + 1).address, matrices, mode, static_cast<u32>(turn));
}

}  // namespace lifted
