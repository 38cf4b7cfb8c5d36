// The machine view's drawing: the running sub-screen's draw or overlay routine, once it is set up.

#include "lifted/menu/machine_view/routines.h"

namespace lifted {

i32 MachineViewDraw::Body(i32 overlay, u32 line_offset) {
  MachineViewLineOffset = line_offset;
  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  const u8 screen = work->current_screen;
  if (screen == 0) return 0;
  if (work->setup_done == 0) return 0;
  if (work->load_started == 0) return 0;
  const Ptr<MachineViewScreenRow> row = MachineViewScreenTable + screen;
  const Fn<i32()> routine = overlay == 0 ? row->draw.Load() : row->draw_overlay.Load();
  return routine();
}

}  // namespace lifted
