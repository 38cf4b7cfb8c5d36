// Screen F's pad: on the list, up and down move the cursor over the four choices and confirm
// takes one; on the map, confirm takes the current location, back returns to the list and a
// direction starts a move to the first open neighbour on that side.
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_f {

namespace {

// ListInput and MapInput answer true only when the screen is to close, after ConfirmStep has
// raised MenuLeaveRequest and switched the input phase off. The list's map choice raises
// SpotNav->model_view_flag and back on the map clears it. MenuUnk4685CC holds the cursor, and the
// highlight boxes have to be synced after it changes. A map move fills SpotNav first and then
// hands its vector to the models.
constexpr i32 kChoices = 4;
constexpr i32 kMapChoice = 1;
constexpr i32 kItemChoice = 0;
constexpr i32 kItemGroupStart = 64;  // Group 1 of the item flag tables.
constexpr i32 kItemGroupBytes = 64;
constexpr u8 kNoItemsMessage = 3;
constexpr u8 kAllDoneMessage = 1;
constexpr i32 kNoMachineLoad = -1;

// The upper half of the word serves confirm, back and the map directions; the lower half serves
// only the list's cursor.
u16 Pressed() { return static_cast<u16>(MenuInputBlock[0]->all >> 16); }
u16 Repeated() { return static_cast<u16>(MenuInputBlock[0]->all); }

// Group 1 covers bytes 64 to 127, and one nonzero byte in either table is enough.
bool AnyGroupOneItem() {
  for (i32 k = 0; k < kItemGroupBytes; ++k) {
    LoopHead();
    if (ItemFlagTable1.Load()[kItemGroupStart + k] != 0) return true;
    if (ItemFlagTable2.Load()[kItemGroupStart + k] != 0) return true;
  }
  return false;
}

// True: the choice was confirmed.
bool ConfirmChoice(Ptr<MapLocation> location) {
  PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  const i32 choice = MenuUnk4685CC;
  // Opening the map keeps the screen alive, so the answer is false although confirm was pressed.
  // The raised flag also makes UpdateHighlightBoxes collapse the boxes.
  if (choice == kMapChoice) {
    SpotNav->model_view_flag = 1;
    const Ptr<MapLocation> now = CurrentLocation();
    CreateModelViewB(now->position, &now->points[kInfoParameters]);
    return false;
  }
  if (choice == kItemChoice) {
    if (!AnyGroupOneItem()) {
      CurrentScreenF()->unk1405 = kNoItemsMessage;
      return false;
    }
  } else if (choice < 0 || choice >= kChoices) {
    return false;
  }
  ConfirmStep(location);
  return true;
}

void MoveCursorUp() {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  // From choice 0 this gives -1, which wraps to 3. The sync must follow the wrap, because it
  // compares the cursor with the box numbers.
  MenuUnk4685CC = MenuUnk4685CC - 1;
  if (MenuUnk4685CC < 0) MenuUnk4685CC = kChoices - 1;
  SyncHighlightSelection();
}

void MoveCursorDown() {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  MenuUnk4685CC = MenuUnk4685CC + 1;
  if (MenuUnk4685CC >= kChoices) MenuUnk4685CC = 0;
  SyncHighlightSelection();
}

// The neighbour tables are flat, with one run of slots for each direction, and directions count
// from 1: direction 3, place 1 lies at two full runs plus 1. A direction of 0 would index before
// the tables.
void StartMove(Ptr<MapLocation> location, i32 direction, i32 place) {
  const i32 n = kNeighbourSlotsPerDirection * (direction - 1) + place;
  PlaySoundEffect(kMenuMapMoveSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  SpotNav->slot_index = static_cast<i8>(place + 1);
  SpotNav->move_kind = static_cast<u8>(direction);
  RemoveModelViewB();
  const Ptr<Vec4> p = &location->points[kNeighbourPointBase + n];
  const Ptr<Vec4> q = location->position;
  const Ptr<Vec4> base = MenuCameraVector;
  const Ptr<Vec4> origin = SpotNav->reference_vector;
  // The move vector is the location minus its neighbour's point, so the models shift against the
  // direction of travel: from x 100 to a neighbour at 140, move_x is -40.
  const F32 target_x = (base->x + origin->x) - p->x;
  const F32 target_y = (base->y + origin->y) - p->y;
  const F32 target_z = (base->z + origin->z) - p->z;
  const F32 move_x = q->x - p->x;
  const F32 move_y = q->y - p->y;
  const F32 move_z = q->z - p->z;
  SpotNav->scene_offset->x = target_x;
  SpotNav->move_vector->z = move_z;
  SpotNav->scene_offset->y = target_y;
  SpotNav->move_vector->x = move_x;
  SpotNav->move_vector->y = move_y;
  SpotNav->scene_offset->z = target_z;
  // Both target routines take move_vector, so its three parts must be written before these calls.
  SetModelViewATargets(SpotNav->move_vector);
  SetMarkerModelTarget(SpotNav->move_vector);
  SpotNav->destination_key = location->neighbour_ids[n];
}

// The first present slot of the side whose location lies in an open row.
void SearchMove(Ptr<MapLocation> location, i32 direction) {
  // Places are tried in ascending order and the first match wins; with no match nothing changes
  // and no sound plays.
  for (i32 place = 0; place < kNeighbourSlotsPerDirection; ++place) {
    LoopHead();
    const i32 n = kNeighbourSlotsPerDirection * (direction - 1) + place;
    if (location->slot_flags[n] == 0) continue;
    if (CheckSpotGroupThreshold(location->neighbour_ids[n]) == 0) continue;
    StartMove(location, direction, place);
    return;
  }
}

// One direction comes out even when several are held: up with left gives 1, because up is tested
// first.
i32 DirectionOf(u16 pressed) {
  if (pressed & kMenuUp) return 1;
  if (pressed & kMenuDown) return 2;
  if (pressed & kMenuLeft) return 3;
  if (pressed & kMenuRight) return 4;
  return 0;
}

}  // namespace

void ConfirmStep(Ptr<MapLocation> location) {
  MenuLeaveRequest = 1;
  MenuInputPhase = kMenuInputOff;
  SetApproachStepsToNegated(MenuCameraOffset, location->position);
}

bool ListInput() {
  const Ptr<MapLocation> location = CurrentLocation();
  if (Pressed() & kMenuCross) return ConfirmChoice(location);
  // Circle changes nothing here, but it keeps the cursor still for this call.
  if (Pressed() & kMenuCircle) return false;
  if (Repeated() & kMenuUp) {
    MoveCursorUp();
  } else if (Repeated() & kMenuDown) {
    MoveCursorDown();
  }
  return false;
}

bool MapInput() {
  const Ptr<MapLocation> location = CurrentLocation();
  if (Pressed() & kMenuCross) {
    const Ptr<ScreenFState> s = CurrentScreenF();
    // When the marked rows equal the available entries and unk004 is 0, confirm only raises
    // message 1 and the map stays open.
    if (s->marked_rows == s->available_entries && PlayerProfiles[0]->unk004 == 0) {
      CurrentScreenF()->unk1405 = kAllDoneMessage;
      return false;
    }
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
    ConfirmStep(location);
    return true;
  }
  if (Pressed() & kMenuCircle) {
    PlaySoundEffect(kMenuCancelSound, kSoundParameter);
    // The cursor is set before the boxes are created, because CreateHighlightBoxes ends in the
    // sync that reads it to pick the chosen box.
    MenuUnk4685CC = kMapChoice;
    SpotNav->model_view_flag = 0;
    RemoveModelViewB();
    CreateHighlightBoxes();
    return false;
  }
  const i32 direction = DirectionOf(Pressed());
  if (direction == 0 || MenuWordOfPlayer0 != kNoMachineLoad) return false;
  SearchMove(location, direction);
  return false;
}

}  // namespace lifted::screen_f
