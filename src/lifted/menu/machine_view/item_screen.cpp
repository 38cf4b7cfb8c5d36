// The machine view's item screen: its menu window, laid out on the screen's first frame and made
// five frames later.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kLayoutFrame = 0, kCreateFrame = 5;
constexpr i32 kItemScreenMode = 20;
constexpr i32 kWindowSlot = 10;

}  // namespace

i32 ItemScreenWindowStep::Body() {
  if (MachineViewWorkPointer->window_step_frames == kLayoutFrame) {
    const Ptr<MenuWindowParams> params = MenuWindowParamArea;
    params->style = 0;
    params->top = 24.0f;
    params->right = 488.0f;
    params->bottom = 40.0f;
    params->left = 156.0f;
    params->right_cap_width = 16.0f;
    params->opening_factor = 50.0f;
    params->left_cap_width = 16.0f;
    params->opening_frames = 5.0f;
    params->extra = 0xFF;
    params->item_word = -1;
    params->highlight_group = -1;
    params->slot_request = kWindowSlot;
    params->cursor_entry = -1;
    params->texture = 1;
    MenuUnk4685C4 = kItemScreenMode;
    params->colour[0] = 5.0f;
    params->colour[1] = 125.0f;
    params->colour[2] = 150.0f;
    params->alpha = 128.0f;
    MenuFrameReport = 1;
    params->top_row_offset = 0.0f;
    params->bottom_row_offset = 0.0f;
  }
  if (MachineViewWorkPointer->window_step_frames == kCreateFrame) {
    CreateMenuWindow(MenuWindowParamArea);
  }
  return 0;
}

}  // namespace lifted
