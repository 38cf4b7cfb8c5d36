// How screen F ends: its final routine, which waits for the closing flag and then undoes what the
// entry left behind, and the quit routine, which ends the screen and the whole menu at once.
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kQuitEvent = 3;

}  // namespace

// The slot's draw entry stays: the entry never registers one.
void MenuScreenFFinal::Body(i32) {
  if (SpotScreenWorkPointer->leaving == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  const i32 slot = SpotScreenWorkPointer->main_slot;
  SpotScreenWorkPointer = nullptr;
  if (slot < 0 || slot >= kMenuSlots) return;  // A slot the entry could not take is not ours.
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// It empties the slot itself, so the final routine does not run after it: the auto-repeat stays on
// and the record keeps its pointer.
void QuitMenuScreenF::Body() {
  SpotScreenWorkPointer->leaving = 1;
  const u8 mission = MenuChosenMission;
  const i32 slot = SpotScreenWorkPointer->main_slot;
  MenuCameraAngles->x = 0.0f;
  Assemblies[0]->unk22 = static_cast<i16>(u16{mission});
  if (slot >= 0 && slot < kMenuSlots) {
    MenuSlotTables->updates[slot] = nullptr;
    MenuSlotTables->draws[slot] = nullptr;
    MenuSlotTables->finals[slot] = nullptr;
  }
  MenuCameraAngles->y = 0.0f;
  MenuFrameReport = kQuitEvent;
  MenuInputLock = 1;
  MenuResult = 0;
  MenuCameraOffset->z = 0.0f;
  MenuCameraOffset->y = 0.0f;
  MenuCameraOffset->x = 0.0f;
  MenuCameraAngles->z = 0.0f;
  MenuUnk4685CC = 0;
  MenuLeaveRequest = 0;
  MenuUnk4685C4 = 0;
}

}  // namespace lifted
