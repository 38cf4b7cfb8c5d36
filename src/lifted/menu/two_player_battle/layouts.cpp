// The places of screen H1's and screen H2's buffers in their work area slots.
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u32 kAlign = 16;
constexpr u32 kH1Pack = 0x82000;
constexpr u32 kOtherUsers = 0x82000;  // Slot 12 keeps its first bytes for others.
constexpr u32 kLoaderBuffer = 0x48000;
constexpr i32 kSlot11 = 11;
constexpr i32 kSlot12 = 12;

}  // namespace

// Nothing is compared with the slot's size: the mode's layout gives slot 11 room for all three.
i32 LayoutWorkAreaSlot11::Body() {
  const u32 first = RoundUpMultiple(MenuWorkAreaTable[kSlot11].Load().address, kAlign);
  ScreenH1Pack = Ptr<DataPack>(first);
  const u32 second = RoundUpMultiple(first + kH1Pack, kAlign);
  ScreenH1WorkPointer = Ptr<ScreenH1Work>(second);
  const u32 selector = RoundUpMultiple(second + SizeOf<ScreenH1Work>(), kAlign);
  return InitSelectorWork(Ptr<void>(selector));
}

// Returns the start of the slot's free area, which is also left in ScreenHFreeArea.
u32 LayoutWorkAreaSlot12::Body() {
  const u32 work = RoundUpMultiple(MenuWorkAreaTable[kSlot12].Load().address + kOtherUsers, kAlign);
  MenuScreenHWorkPointer = Ptr<MenuScreenHWork>(work);
  const u32 pack = RoundUpMultiple(work + SizeOf<MenuScreenHWork>(), kAlign);
  const i32 pack_bytes = InitMenuPackWork(Ptr<void>(pack));
  const u32 loader = RoundUpMultiple(pack + static_cast<u32>(pack_bytes), kAlign);
  ScreenHLoadBuffer = Ptr<u8>(loader);
  const u32 free = RoundUpMultiple(loader + kLoaderBuffer, kAlign);
  ScreenHFreeArea = Ptr<u8>(free);
  return free;
}

}  // namespace lifted
