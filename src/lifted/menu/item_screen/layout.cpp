// Work area slot 4: the item screen's work record, the records of the menu's shared views and
// dialogs, and the dialog buffer, each start raised to a multiple of 16.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u32 kAlignment = 16;
constexpr i32 kSlot = 4;
constexpr i32 kTextViewBytes = 128;
constexpr i32 kStatPanelBytes = 128;
constexpr i32 kModelViewBytes = 1648;

u32 Aligned(u32 address) { return RoundUpMultiple(address, kAlignment); }

}  // namespace

i32 InitDialogWorkA::Body(Ptr<void> area) {
  MenuTextViewRecordPtr = Ptr<MenuTextViewRecord>(Aligned(area.address));
  return kTextViewBytes;
}

i32 InitDialogWorkB::Body(Ptr<void> area) {
  StatPanelRecordPtr = Ptr<StatPanelRecord>(Aligned(area.address));
  return kStatPanelBytes;
}

i32 InitDialogWorkC::Body(Ptr<void> area) {
  MenuModelViewRecordPtr = Ptr<MenuModelViewRecord>(Aligned(area.address));
  return kModelViewBytes;
}

i32 LayoutWorkAreaSlot4::Body(u32 offset) {
  const u32 base = Aligned(MenuWorkAreaTable[kSlot].Load().address);
  MenuWorkAreaTable[kSlot] = Ptr<u8>(base);
  const u32 screen = Aligned(offset + base);
  ScreenNWorkRecordPtr = Ptr<ScreenNWorkRecord>(screen);
  u32 next = Aligned(screen + ScreenNWorkRecord::kSize);
  // Each placer answers the size of what it placed; the next record starts after it.
  const auto place = [&next](const auto& placer) {
    const i32 taken = placer(Ptr<void>(next));
    next = Aligned(next + static_cast<u32>(taken));
  };
  place(InitGarageTextWork);
  place(InitDialogWorkA);
  place(InitDialogWorkB);
  place(InitDialogWorkD);
  place(InitDialogWorkC);
  return InitDialogBufferWork(Ptr<void>(next));
}

}  // namespace lifted
