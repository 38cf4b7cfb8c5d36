// The movement buttons that go with the machine's state: the cross held with a move or in place,
// R3 tapped, and the prediction of the machine's vertical travel.
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/steps/travel.h"

namespace lifted {
namespace {

constexpr u16 kHoverState = 16;
constexpr u16 kStateNoCrossWithMoves = 8;
constexpr u16 kStateCrossTapped = 5;
constexpr u32 kMoves = kButtonUp | kButtonDown | kButtonL1 | kButtonR1;
constexpr u32 kAllMoves = kMoves | kButtonRight | kButtonLeft;
constexpr u32 kFlying = 0x10000;  // of the machine's flags
constexpr u32 kNoOvershoot = 0x400000;
constexpr i32 kMoveSequencer = 0;

// Pressed on one frame, off on the next.
void TapR3() {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if ((p->previous_pad & kButtonR3) == 0) p->pad |= kButtonR3;
}

bool MovesAllowed(Ptr<MachineRecord> m) {
  const u8 mode = m->spec->movement_class;
  return mode == 0 || mode == 3;
}

// How far the vertical velocity carries before it has shrunk away.
F32 VerticalTravel(Ptr<MachineRecord> m) {
  const F32 v = m->velocity->y;
  const F32 d = m->spec->thrust_acceleration;
  const i32 k = FramesToStop(v, d);
  return v * ToFloat(k) - d * ToFloat(TriangleOf(k));
}

}  // namespace

void TapButton4WhenState16::Body() {
  if (CurrentPilotMachine->state == kHoverState) TapR3();
}

void TapButton4UnlessState16::Body() {
  if (CurrentPilotMachine->state != kHoverState) TapR3();
}

void AddButton4000ToMoves::Body() {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (MovesAllowed(m) && (CurrentPilot->pad & kMoves) != 0 && m->state != kStateNoCrossWithMoves) {
    CurrentPilot->pad |= kButtonCross;
  }
  if (CurrentPilotMachine->state == kHoverState) TapR3();
}

u32 PressButton4000OnFlag::Body() {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if ((m->spec->flags & kFlying) == 0) return 0;
  if (m->state_flags & 1) return 1;
  const u32 pending = QuerySequencerButtons(&CurrentPilot->sequencers[kMoveSequencer]);
  if (pending != 0) return pending;
  return CurrentPilot->pad |= kButtonCross;
}

void PressButton4000ForHeight::Body(F32 margin) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const F32 travel = VerticalTravel(m);
  const F32 gap = margin + (m->position->y - CurrentPilotTarget->position->y);
  if (-gap < travel) PressButton4000InPlace();
}

// In state 5 the cross is let go on the frame after one that held it.
void PressButton4000InPlace::Body() {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const u32 old = p->pad;
  p->pad = old | kButtonCross;
  if (MovesAllowed(m)) {
    const u16 state = m->state;
    if (state == kStateCrossTapped) {
      if (p->previous_pad & kButtonCross) p->pad = old & ~u32(kButtonCross);
    } else if (state != kStateNoCrossWithMoves) {
      p->pad = (old | kButtonCross) & ~kAllMoves;
    }
  }
  if (m->state == kHoverState) TapR3();
}

i32 PredictVerticalOvershoot::Body() {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if ((m->state_flags & 1) == 0) return 0;
  if (!(m->velocity->y > 0.0f)) return 0;
  if (m->spec->flags & kNoOvershoot) return 0;
  return VerticalTravel(m) > m->support_y - m->position->y ? 1 : 0;
}

}  // namespace lifted
