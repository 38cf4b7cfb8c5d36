// One frame of editing a HUD element: L1 and the pad move it, Circle, Triangle, Cross and Square
// with up or down change its four values, R1 and R2 step to another element and L2 switches it on
// or off.
#include "lifted/records/pad.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

namespace {

constexpr i32 kWidth = 640, kHeight = 448, kValueRange = 256;

u32 HeldButtons() { return PadEdgeWords[1]->held; }

void StepValue(Ptr<i32> value) {
  if (HeldButtons() & kButtonUp) *value = *value + 1;
  if (HeldButtons() & kButtonDown) *value = *value - 1;
}

}  // namespace

void HudEditSelect::Body() { HudEditPointer = &HudElementTable[HudEditIndex]; }

// The new element is edited once HudEditSelect has run again.
void HudEditStep::Body() {
  const Ptr<HudElementRecord> element = HudEditPointer;
  if (HeldButtons() & kButtonL1) {
    if (HeldButtons() & kButtonUp) element->y = Rem(element->y + (kHeight - 1), kHeight);
    if (HeldButtons() & kButtonDown) element->y = Rem(element->y + 1, kHeight);
    if (HeldButtons() & kButtonRight) element->x = Rem(element->x + 1, kWidth);
    if (HeldButtons() & kButtonLeft) element->x = Rem(element->x + (kWidth - 1), kWidth);
  }
  const struct {
    u32 button;
    i32 value;
  } value_buttons[] = {
      {kButtonCircle, 0}, {kButtonTriangle, 1}, {kButtonCross, 2}, {kButtonSquare, 3}};
  for (const auto& entry : value_buttons) {
    if (HeldButtons() & entry.button) StepValue(&element->values[entry.value]);
  }
  for (const i32 value : {3, 0, 1, 2}) {
    element->values[value] = Rem(element->values[value] + kValueRange, kValueRange);
  }
  if (PadBitsInBoth() & kButtonR1) HudEditIndex = HudEditIndex + 1;
  if (PadBitsInBoth() & kButtonR2) HudEditIndex = HudEditIndex - 1;
  const u32 pressed = PadBitsInBoth();
  const Ptr<HudElementRecord> edited = HudEditPointer;
  if (pressed & kButtonL2) edited->enabled = edited->enabled == 0 ? 1 : 0;
  HudEditIndex = Rem(HudEditIndex + kEditableHudElements, kEditableHudElements);
}

// The buttons that both words report: those newly pressed.
u32 PadBitsInBoth::Body() {
  const u32 held = PadEdgeWords[1]->held;
  const u32 up_before = PadEdgeWords[1]->up_before;
  u32 both = 0;
  for (u32 bit = 1; bit <= 0x8000; bit <<= 1) {
    if ((held & bit) && (up_before & bit)) both |= bit;
  }
  return both;
}

void TuneFloatPair::Body() {
  if (PadBitsInBoth() & kButtonR1) TuningFirst = TuningFirst + 2.5f;
  if (PadBitsInBoth() & kButtonR2) TuningFirst = TuningFirst - 2.5f;
  if (PadBitsInBoth() & kButtonL1) TuningSecond = TuningSecond + 0.5f;
  if (PadBitsInBoth() & kButtonL2) TuningSecond = TuningSecond - 0.5f;
  const F32 first = TuningFirst;
  if (first >= 500.0f) {
    TuningFirst = 500.0f;
  } else if (first <= 100.0f) {
    TuningFirst = 100.0f;
  }
  const F32 second = TuningSecond;
  if (second >= 200.0f) {
    TuningSecond = 200.0f;
  } else if (second <= 50.0f) {
    TuningSecond = 50.0f;
  }
}

}  // namespace lifted
