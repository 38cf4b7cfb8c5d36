// Screen F's map travel: the drift of a screen that came back, which speeds up towards the view
// target, and the steps of a map move, 10.0 a frame on each axis with the markers along, until
// the move's last point is reached and its destination becomes the current location.
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_f {

namespace {

constexpr i32 kTitleTextBox = 115;

// Two positions count as equal on an axis when their integer parts are.
bool Equal(F32 a, F32 b) { return Trunc(a) == Trunc(b); }

bool AtTargetOnAllAxes() {
  const Ptr<Vec4> view = MenuCameraOffset;
  const Ptr<Vec4> target = SpotNav->scene_offset;
  return Equal(view->x, target->x) && Equal(view->y, target->y) && Equal(view->z, target->z);
}

void DriftTravel() {
  const Ptr<ScreenFState> s = CurrentScreenF();
  const F32 step_x = s->approach_step->x + s->approach_increment->x;
  const F32 step_y = s->approach_step->y + s->approach_increment->y;
  const F32 step_z = s->approach_step->z + s->approach_increment->z;
  s->approach_step->x = step_x;
  s->approach_step->y = step_y;
  s->approach_step->z = step_z;
  MenuCameraOffset->x = MenuCameraOffset->x + CurrentScreenF()->approach_step->x;
  MenuCameraOffset->y = MenuCameraOffset->y + CurrentScreenF()->approach_step->y;
  MenuCameraOffset->z = MenuCameraOffset->z + CurrentScreenF()->approach_step->z;

  const Ptr<Vec4> view = MenuCameraOffset;
  const Ptr<Vec4> target = SpotNav->scene_offset;
  if (!Equal(view->x, target->x) && !Equal(view->y, target->y) && !Equal(view->z, target->z)) {
    return;
  }
  MenuInputPhase = kMenuInputOpen;
  CreateHighlightBoxes();
  CurrentScreenF()->unk1422 = 0;
  MenuCameraOffset->z = SpotNav->scene_offset->z;
  MenuCameraOffset->x = SpotNav->scene_offset->x;
  MenuCameraOffset->y = SpotNav->scene_offset->y;
}

// One axis of a step: at most 10.0 towards the target; reaching it may aim the move at its next
// point, which the later axes then already follow.
void StepAxis(Ptr<F32> view, Ptr<F32> target) {
  if (Equal(*view, *target)) return;
  StepModelViewA();
  StepMarkerModels();
  const F32 t = *target;
  const F32 p = *view;
  F32 moved = t;
  bool reached = true;
  if (p > t) {
    const F32 n = p - 10.0f;
    if (n > t) moved = n, reached = false;
  } else {
    const F32 n = p + 10.0f;
    if (t > n) moved = n, reached = false;
  }
  *view = moved;
  if (reached) {
    SnapModelViewA();
    SelectNextSlotPoint(SpotNav->move_kind);
  }
}

// The destination becomes current, with its title, its number and its unlocked count. A
// destination that no location of rows 1 to 15 carries gives row and column -1, which would put
// the screen before the table: the move then ends where it started.
void Arrive() {
  PlaySoundEffect(kMenuTravelArrivalSound, kSoundParameter);
  MenuInputPhase = kMenuInputOpen;
  SpotNav->slot_index = 0;
  SpotNav->move_kind = 0;
  const i32 row = FindSpotGroupByKey(SpotNav->destination_key);
  const i32 column = FindSpotIndexByKey(SpotNav->destination_key);
  if (row >= 0 && column >= 0) {
    SpotNav->group = row;
    SpotNav->spot = column;
  }
  const Ptr<MapLocation> arrived = CurrentLocation();
  SetMenuTextBoxText(arrived->text.As<u8>(), kTitleTextBox);
  WritePaddedNumberText(CurrentScreenF()->number_text, static_cast<u32>(i32{arrived->number}), 2);
  const i32 unlocked = CountAvailableEntries(arrived);
  CurrentScreenF()->available_entries = unlocked;
  WritePaddedNumberText(CurrentScreenF()->available_text,
                        static_cast<u32>(CurrentScreenF()->available_entries.Load()), 2);
  CurrentScreenF()->marked_rows = 0;
  ArrivalClosingSteps();
}

}  // namespace

void TravelStep() {
  if (MenuLeaveRequest != 0) return;
  if (AtTargetOnAllAxes()) return;
  if (CurrentScreenF()->unk1422 != 0) {
    DriftTravel();
    return;
  }
  StepAxis(&MenuCameraOffset->x, &SpotNav->scene_offset->x);
  StepAxis(&MenuCameraOffset->y, &SpotNav->scene_offset->y);
  StepAxis(&MenuCameraOffset->z, &SpotNav->scene_offset->z);
  if (AtTargetOnAllAxes()) Arrive();
}

}  // namespace lifted::screen_f
