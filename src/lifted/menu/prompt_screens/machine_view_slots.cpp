// The machine view's pass over its slots.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/prompt_screens/routines.h"

namespace lifted {
namespace {

constexpr i32 kSlots = 15;
constexpr u32 kSlotBytes = 0x40;
constexpr u32 kFirstSlotFlag = 0x30;

}  // namespace

// Each slot is drawn that is switched on in the record and has something to draw in the table;
// both are read when the slot's turn comes.
i32 Submenu3DGvDrawAllSlots::Body(Ptr<void> record) {
  for (i32 slot = 0; slot < kSlots; ++slot) {
    LoopHead();
    const i16 flag = *(record.As<u8>() + kFirstSlotFlag + kSlotBytes * slot).As<i16>();
    if (flag == -1) continue;
    if (MachineViewSlotWords[slot] == -1) continue;
    Submenu3DGvProjection(record.As<MachineViewRecord>(), slot);
  }
  return 0;
}

}  // namespace lifted
