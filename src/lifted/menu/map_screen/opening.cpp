// Screen F's opening and resume: the timeline of sounds and widget creations on the frame counter
// of a fresh screen, the panel built once the loading allows, the automatic confirm at frame 350;
// and the resume step of a screen that came back, which waits out its delay, rebuilds its widgets
// and replaces the backdrop vignette.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_f {

namespace {

constexpr i32 kElementsFrame = 0, kSweepsFrame = 5, kHumFrame = 65, kIntroFrame = 160,
              kTrailFrame = 235, kHighlightFrame = 350;
constexpr i32 kPanelAfter = 314;
constexpr i32 kConfirmAfter = 349;
constexpr i8 kSweepType = 24, kIntroType = 28;
constexpr i32 kSelfConfirmingMode = 2;
// The confirm button in the press word.

bool HasSceneryModel(i8 type) {
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 27:
    case 29: return true;
    default: return false;
  }
}

// Frame 0: a scenery model for each element of those types, numbered in element order.
void ElementPass() {
  for (i32 i = 0; i < CurrentScreenF()->object_count; ++i) {
    LoopHead();
    const Ptr<ScreenFState> s = CurrentScreenF();
    if (!HasSceneryModel(s->objects[i]->kind)) continue;
    CreateSceneryModel(i, &s->objects[i], s->unk13D8, s->location_offset);
    CurrentScreenF()->unk13D8 += 1;
  }
}

void SweepPass() {
  i32 sweep = 0;
  for (i32 i = 0; i < CurrentScreenF()->object_count; ++i) {
    LoopHead();
    const Ptr<ScreenFState> s = CurrentScreenF();
    if (s->objects[i]->kind != kSweepType) continue;
    CreateSweepModel(i, &s->objects[i], sweep, s->location_offset);
    sweep += 1;
  }
}

void IntroPass() {
  for (i32 i = 0; i < CurrentScreenF()->object_count; ++i) {
    LoopHead();
    const Ptr<ScreenFState> s = CurrentScreenF();
    if (s->objects[i]->kind == kIntroType) {
      CreateIntroModel(i, &s->objects[i], s->location_offset);
    }
  }
}

}  // namespace

bool ResumeStep() {
  const i32 counted = CurrentScreenF()->frames;
  if (counted <= kCounterLimit) {
    CurrentScreenF()->frames = counted + 1;
    if (CurrentScreenF()->frames_goal > counted) return true;
    if (CurrentScreenF()->frames_goal == counted) {
      BuildScreenFPanel();
      FadeOutBackdropVignette();
    }
  }
  if (IsBackdropVignetteActive() == 0 && CurrentScreenF()->unk1420 == 0) {
    CurrentScreenF()->unk1420 = 1;
    CreateBackdropVignette(0);
  }
  return false;
}

void OpeningTimeline() {
  switch (CurrentScreenF()->unk13C4.Load()) {
    case kElementsFrame:
      PlaySoundEffect(kMenuOpeningStartSound, kSoundParameter);
      ElementPass();
      break;
    case kSweepsFrame: SweepPass(); break;
    case kHumFrame: PlaySoundEffectLong(kMenuOpeningHumSound, kSoundParameter); break;
    case kIntroFrame:
      PlaySoundEffect(kMenuOpeningIntroSound, kSoundParameter);
      IntroPass();
      break;
    case kTrailFrame: CreateTrailModel(CurrentScreenF()->location_offset); break;
    case kHighlightFrame:
      CreateHighlightBoxes();
      PlaySoundEffect(kMenuOpeningHighlightSound, kSoundParameter);
      break;
    default: break;
  }
}

void PanelStep() {
  if (CurrentScreenF()->unk13C4 > kPanelAfter &&
      static_cast<i8>(CurrentScreenF()->load_step.Load()) == 2) {
    CurrentScreenF()->load_step = 3;
    CreateScreenFContent();
  }
}

// In menu mode 2 the screen confirms by itself, with a press of the confirm button that the input
// dispatch of the same frame sees.
void AutomaticConfirmStep() {
  const Ptr<MapLocation> location = CurrentLocation();
  const Ptr<ScreenFState> s = CurrentScreenF();
  if (s->counting != 0 || s->load_phase != 2 || s->unk13C4 <= kConfirmAfter) return;
  if (MenuMode == kSelfConfirmingMode) {
    MenuLeaveRequest = 1;
    MenuInputBlock[0]->all = MenuInputBlock[0]->all | MenuNewPress(kMenuCross);
    SetApproachStepsToNegated(MenuCameraOffset, location->position);
    MenuInputPhase = kMenuInputOff;
  } else {
    MenuInputPhase = kMenuInputOpen;
  }
  CurrentScreenF()->load_phase = 3;
}

}  // namespace lifted::screen_f
