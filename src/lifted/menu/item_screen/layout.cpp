// Work area slot 4: the item screen's work record, the records of the menu's shared views and
// dialogs, and the dialog buffer, each start raised to a multiple of 16.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/work_places.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr i32 kSlot = 4;
constexpr i32 kTextViewBytes = 128;
constexpr i32 kStatPanelBytes = 128;
constexpr i32 kModelViewBytes = 1648;

}  // namespace

i32 InitDialogWorkA::Body(Ptr<void> area) {
  return PlaceWorkRecord(MenuTextViewRecordPtr, area, kTextViewBytes);
}
i32 InitDialogWorkB::Body(Ptr<void> area) {
  return PlaceWorkRecord(StatPanelRecordPtr, area, kStatPanelBytes);
}
i32 InitDialogWorkC::Body(Ptr<void> area) {
  return PlaceWorkRecord(MenuModelViewRecordPtr, area, kModelViewBytes);
}

i32 LayoutWorkAreaSlot4::Body(u32 offset) {
  const u32 base = AlignedWorkPlace(MenuWorkAreaTable[kSlot].Load().address);
  MenuWorkAreaTable[kSlot] = Ptr<u8>(base);
  const u32 screen = AlignedWorkPlace(offset + base);
  ScreenNWorkRecordPtr = Ptr<ScreenNWorkRecord>(screen);
  u32 next = AlignedWorkPlace(screen + ScreenNWorkRecord::kSize);
  // Each placer answers the size of what it placed; the next record starts after it.
  const auto place = [&next](const auto& placer) {
    const i32 taken = placer(Ptr<void>(next));
    next = AlignedWorkPlace(next + static_cast<u32>(taken));
  };
  place(InitGarageTextWork);
  place(InitDialogWorkA);
  place(InitDialogWorkB);
  place(InitDialogWorkD);
  place(InitDialogWorkC);
  return InitDialogBufferWork(Ptr<void>(next));
}

}  // namespace lifted
