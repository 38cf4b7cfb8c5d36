// Work-area slot 3 holds the record of screen O or of screen P, whichever is open; screen P's is
// followed by the work of the text and dialog widgets that it uses.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr u32 kAlignment = 16;
constexpr i32 kSlot = 3;
constexpr u32 kScreenPWorkBytes = 0xD3D60;

u32 Aligned(u32 address) { return RoundUpMultiple(address, kAlignment); }

}  // namespace

Ptr<void> LayoutWorkAreaSlot3::Body(i32 offset) {
  const Ptr<void> work =
      Ptr<void>(Aligned(static_cast<u32>(offset) + MenuWorkAreaTable[kSlot].Load().address));
  MenuScreenOWorkPointer = work.As<MenuScreenOWork>();
  return work;
}

// Each widget's work starts on the next 16-byte bound after the size that the one before took.
i32 LayoutWorkAreaSlot3B::Body(i32 offset) {
  const u32 base = Aligned(static_cast<u32>(offset) + MenuWorkAreaTable[kSlot].Load().address);
  ScreenPWorkPointer = Ptr<ScreenPWork>(base);
  u32 p = Aligned(base + kScreenPWorkBytes);
  for (const Fn<i32(Ptr<void>)> init : {InitGarageTextWork, InitDialogWorkD, InitDialogWorkA,
                                        InitDialogWorkB, InitDialogWorkE, InitDialogWorkC}) {
    const i32 bytes = init(Ptr<void>(p));
    p = Aligned(p + static_cast<u32>(bytes));
  }
  return InitDialogBufferWork(Ptr<void>(p));
}

}  // namespace lifted
