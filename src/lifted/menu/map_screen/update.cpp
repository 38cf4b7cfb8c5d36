// Screen F's per-frame update: one call is one frame, a fixed run of guarded steps, several of
// which end the frame early. The steps lie in the files named in update_steps.h.
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/records/menu.h"

namespace lifted {

using namespace screen_f;

namespace {

// The pad goes to the map or to the list, while no dialog is up. True: a choice was confirmed.
bool InputDispatch() {
  if (SpotNav->model_view_flag != 0) {
    if (MenuDialogOpen == 0) return MapInput();
    return false;
  }
  if (MenuDialogOpen == 0) return ListInput();
  return false;
}

}  // namespace

void MenuScreenFUpdate::Body(i32) {
  if (ImagePackStep()) return;
  if (CurrentScreenF()->counting != 0 && ResumeStep()) return;
  if (CurrentScreenF()->counting == 0 && CurrentScreenF()->load_phase == 1) LoadingStep();
  if (MenuInputPhase == kMenuInputOpen && MenuDialogOpen == 0 && ItemNoticeStep()) return;
  if (CurrentScreenF()->counting == 0) {
    OpeningTimeline();
    PanelStep();
  }
  AutomaticConfirmStep();
  if (InputDispatch()) return;
  TravelStep();
  FrameTail();
}

}  // namespace lifted
