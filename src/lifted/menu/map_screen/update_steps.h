// The steps of screen F's per-frame update, in the files that hold them. Each step that can end
// the frame answers true when it does.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_screen/records.h"

namespace lifted::screen_f {

inline constexpr i32 kSoundParameter = 127;
inline constexpr i32 kCounterLimit = 99999;  // The frame and resume counters stop one past it.

// The current location, as the input and the arrival read it.
inline Ptr<MapLocation> CurrentLocation() {
  return (&SpotTable[SpotNav->group]->spots[SpotNav->spot]).As<MapLocation>();
}

// Loading and notices (loading.cpp, notices.cpp).
bool ImagePackStep();
void LoadingStep();
bool ItemNoticeStep();

// The opening and the resume (opening.cpp).
bool ResumeStep();
void OpeningTimeline();
void PanelStep();
void AutomaticConfirmStep();

// The pad (input.cpp): true when a choice was confirmed.
bool ListInput();
bool MapInput();
void ConfirmStep(Ptr<MapLocation> location);

// The travel and the frame's end (travel.cpp, closing.cpp).
void TravelStep();
void ArrivalClosingSteps();
bool FrameTail();

}  // namespace lifted::screen_f
