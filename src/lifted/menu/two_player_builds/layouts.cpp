// The two layouts of work area slot 17: screen I's main screen with its class and block buffers,
// and the build menu. Both begin at the slot's start; the one made last is in force.
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

constexpr u32 kAlign = 16;
constexpr i32 kSlot17 = 17;
constexpr u32 kLoadBuffer = 0x48000;
constexpr u32 kBlockBytes = 0x8000;
constexpr i32 kKeepFlagsByte = 4;  // Of MenuScreenStates->unk09: not 0 keeps the filled marks.

u32 Align(u32 address) { return RoundUpMultiple(address, kAlign); }

// The second player's mark that a class's buffer is filled.
void ClearFilledMark(i32 c, i32 copy) {
  if (MenuScreenStates->unk09[kKeepFlagsByte] == 0)
    PlayerData[1]->class_buffers_filled[c][copy] = 0;
}

}  // namespace

// Returns the start of what follows the block buffers. Nothing is compared with the slot's size.
u32 LayoutWorkAreaSlot17::Body() {
  const u32 main = Align(MenuWorkAreaTable[kSlot17].Load().address);
  MenuScreenIWorkPointer = Ptr<MenuScreenIWork>(main);
  const u32 selector = Align(main + SizeOf<MenuScreenIWork>());
  const i32 selector_bytes = InitSelectorWork(Ptr<void>(selector));
  const u32 load = Align(selector + static_cast<u32>(selector_bytes));
  ScreenILoadBuffer = Ptr<u8>(load);
  const u32 model = Align(load + kLoadBuffer);
  u32 end = model + static_cast<u32>(InitScreenModelWorkB(Ptr<void>(model)));
  for (i32 c = 0; c < kMenuDataClasses; ++c) {
    LoopHead();
    u32 buffer = Align(end);
    MenuScreenIWorkPointer.Load()->class_buffers[c][0] = Ptr<u8>(buffer);
    end = buffer + static_cast<u32>(ClassBufferBytes[c].Load());
    ClearFilledMark(c, 0);
    if (static_cast<u32>(c - 5) <= 4) {
      buffer = Align(end);
      MenuScreenIWorkPointer.Load()->class_buffers[c][1] = Ptr<u8>(buffer);
      end = buffer + static_cast<u32>(ClassBufferBytes[c].Load());
      ClearFilledMark(c, 1);
    }
  }
  for (i32 j = 0; j < 4; ++j) {
    LoopHead();
    const u32 block = Align(end);
    MenuScreenIWorkPointer.Load()->early_blocks[j] = Ptr<u8>(block);
    end = block + kBlockBytes;
  }
  for (i32 j = 0; j < 6; ++j) {
    LoopHead();
    const u32 block = Align(end);
    MenuScreenIWorkPointer.Load()->late_blocks[j] = Ptr<u8>(block);
    end = block + kBlockBytes;
  }
  const u32 rest = Align(end);
  MenuScreenIWorkPointer.Load()->rest = Ptr<u8>(rest);
  return rest;
}

// Returns the start of the load buffer, which runs to the slot's end.
u32 LayoutWorkAreaSlot17B::Body() {
  const u32 work = Align(MenuWorkAreaTable[kSlot17].Load().address);
  ScreenIWorkPointer = Ptr<ScreenIWork>(work);
  const u32 pack = Align(work + SizeOf<ScreenIWork>());
  const i32 pack_bytes = InitMenuPackWork(Ptr<void>(pack));
  const u32 load = Align(pack + static_cast<u32>(pack_bytes));
  ScreenILoadBuffer = Ptr<u8>(load);
  return load;
}

}  // namespace lifted
