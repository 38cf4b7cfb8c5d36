// What the last poll stored, auto-repeat, the motors and the mode requests. None of these talks to
// the pad library, and none checks the port or the slot.
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

// Records lie port by port, four slots to a port, so port 1, slot 2 is record 6.
Ptr<PadRecord> RecordOf(i32 port, i32 slot) { return PadRecords[port * kPadSlotCount + slot]; }

}  // namespace

i32 PadGetState::Body(i32 port, i32 slot) { return RecordOf(port, slot)->connection; }

i32 PadGetRequestState::Body(i32 port, i32 slot) { return RecordOf(port, slot)->request_state; }

// Points into the record itself, so the bytes change when a later read is stored. Bytes 2 and 3
// are the held word, which overlaps data at 0x102.
Ptr<u8> PadGetReadBuffer::Body(i32 port, i32 slot) { return RecordOf(port, slot)->data; }

u32 PadGetButtons::Body(i32 port, i32 slot) { return RecordOf(port, slot)->held; }

u32 PadGetPressed::Body(i32 port, i32 slot) { return RecordOf(port, slot)->pressed; }

u32 PadGetRepeated::Body(i32 port, i32 slot) { return RecordOf(port, slot)->repeated; }

// The countdown starts at 0, so a button already held repeats only after 256 reads.
void PadSetRepeat::Body(i32 port, i32 slot, u32 buttons, u32 delay, u32 interval) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  // Adds to the mask, so buttons set up by earlier calls keep repeating with their own timings.
  record->repeat_mask |= static_cast<u16>(buttons);
  for (i32 b = 0; b < kPadButtons; ++b) {
    if (!(buttons & (1u << b))) continue;
    const Ptr<PadRepeat> entry = record->repeats[b];
    // Keeps the low byte, so 300 becomes 44.
    entry->delay = static_cast<u8>(delay);
    entry->interval = static_cast<u8>(interval);
    entry->countdown = 0;
    entry->state = kRepeatIdle;
  }
}

void PadClearRepeat::Body(i32 port, i32 slot, u32 buttons) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  // The timings stay in repeats. A mask of 0xF0 cleared with 0x30 becomes 0xC0.
  record->repeat_mask &= static_cast<u16>(~buttons);
}

void PadSetActuators::Body(i32 port, i32 slot, Ptr<u8> values) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  // Copies six bytes whatever actuator_count holds. The first two are motor_on and motor_level, so
  // this and PadSetVibration overwrite each other.
  for (u32 i = 0; i < kPadActuatorBytes; ++i) record->actuators[i] = values[i];
}

void PadSetVibration::Body(i32 port, i32 slot, u32 level) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  // A level of 256 has a low byte of 0 and turns both motor bytes off.
  const u8 low = static_cast<u8>(level);
  record->motor_on = low != 0 ? 1 : 0;
  record->motor_level = low;
}

void PadRequestDigital::Body(i32 port, i32 slot, u32 lock) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  record->lock = static_cast<u8>(lock);
  record->requested_mode = kModeDigital;
}

i32 PadRequestAnalog::Body(i32 port, i32 slot, u32 lock) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  // A refusal leaves the lock and the earlier requested mode as they were.
  if (!(record->capability & kPadCanAnalog)) return 0;
  record->lock = static_cast<u8>(lock);
  record->requested_mode = kModeAnalog;
  return 1;
}

i32 PadRequestPressure::Body(i32 port, i32 slot) {
  const Ptr<PadRecord> record = RecordOf(port, slot);
  if (!(record->capability & kPadHasPressure)) return 0;
  record->requested_mode = kModePressure;
  return 1;
}

// The current mode, not requested_mode, so a request alone does not change the answer.
u32 PadGetSetupState::Body(i32 port, i32 slot) { return RecordOf(port, slot)->mode; }

}  // namespace lifted
