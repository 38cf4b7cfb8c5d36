// Small helpers of the machine code: add-and-clamp, angle wrap, sound slots, vibration, events.
#include "lifted/library/support/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// These helpers change a value or a machine record in place and report the outcome in the return
// value. The clamping adds tell which limit cut the sum, and the angle wrap returns its result
// instead. A vibration record is initialised once, started by a request and then advanced by one
// update per frame. Posted events are OR-ed into action_events, so earlier bits survive.
GLOBAL(0x4D71B4, AngleUpperBound, F32);
GLOBAL(0x4D71B8, AnglePeriodDown, F32);
GLOBAL(0x4D71BC, AngleLowerBound, F32);
GLOBAL(0x4D71C0, AnglePeriodUp, F32);

constexpr u8 kNoSoundSlot = 80;
constexpr i32 kPadSlot = 0;
constexpr u8 kEventKind = 2;
constexpr i32 kSides = 2;
constexpr u32 kSideRecordBytes = 0x80;

enum ActionEvent : u16 {
  kEvent1 = 0x0001,
  kEvent2 = 0x0002,
  kSide0Event = 0x0008,
  kSide1Event = 0x0010,
};

u32 PostEvent(Ptr<MachineRecord> machine, u16 bit) {
  const u16 events = machine->action_events;
  // The bits add up, but the kind is a single value: each post replaces what an earlier one
  // stored.
  machine->action_event_kind = kEventKind;
  const u16 raised = events | bit;
  machine->action_events = raised;
  return raised;
}

}  // namespace

i32 StopMachineSoundSlot::Body(Ptr<MachineRecord> machine, i32 purpose, i32 fade) {
  const u8 slot = machine->sound_slots[purpose];
  // Any value from 80 up means no sound is held, and 0 then reports that nothing was stopped.
  if (slot >= kNoSoundSlot) return 0;
  StopSoundSlot(slot, fade != 0 ? 1 : 0);
  // Emptying the entry keeps a second call from stopping the same slot again, when it may be
  // playing something else.
  machine->sound_slots[purpose] = kNoSoundSlot;
  return kNoSoundSlot;
}

void InitVibrationRecord::Body(Ptr<VibrationRecord> vibration, i32 pad_port) {
  MemoryFill(vibration, 0, SizeOf<VibrationRecord>());
  // Set after the fill, which would clear it. The zero level keeps the pad silent until a request
  // starts.
  vibration->pad_port = pad_port;
}

void StartPadVibration::Body(Ptr<VibrationRecord> vibration, i32 level, i32 duration) {
  // Only the low 8 bits are kept, so a level of 256 becomes 0 and sends nothing. Setting the
  // position to 0 makes a new request replace one still running.
  vibration->level = static_cast<u8>(level);
  vibration->duration = static_cast<i16>(duration);
  vibration->position = 0;
}

// A request of N frames sends its level on N calls, then 0; the pad hears every frame.
u32 UpdatePadVibration::Body(Ptr<VibrationRecord> vibration) {
  const i32 port = vibration->pad_port;
  // The unsigned comparison turns away negative ports as well as those above 1.
  if (static_cast<u32>(port) > 1) return 0;
  u32 sent = 0;
  const u8 level = vibration->level;
  if (level != 0) {
    const i16 duration = vibration->duration;
    if (duration != 0) {
      const i16 elapsed = vibration->position;
      if (elapsed < duration) {
        sent = level;
        const i16 next = static_cast<i16>(elapsed + 1);
        vibration->position = next;
        // The level is cleared on the last frame, after it was taken for sending. With level 100
        // and duration 2, the calls send 100, 100 and then 0.
        if (next >= duration) vibration->level = 0;
      }
    }
  }
  PadSetVibration(port, kPadSlot, sent);
  return sent;
}

i32 AddClampMaxInt::Body(Ptr<i32> value, i32 step, i32 maximum) {
  const i32 sum = *value + step;
  // Landing exactly on the limit is not a clamp: with a maximum of 10, 8 + 2 stores 10 and returns
  // 0, while 8 + 5 stores 10 and returns 1.
  const bool clamped = maximum < sum;
  *value = clamped ? maximum : sum;
  return clamped ? 1 : 0;
}

i32 AddClampMinInt::Body(Ptr<i32> value, i32 step, i32 minimum) {
  const i32 sum = *value + step;
  const bool clamped = sum < minimum;
  *value = clamped ? minimum : sum;
  return clamped ? 1 : 0;
}

i32 AddClampRangeInt::Body(Ptr<i32> value, i32 step, i32 minimum, i32 maximum) {
  const i32 sum = *value + step;
  i32 result = 0;
  i32 stored = sum;
  if (maximum < sum) {
    stored = maximum;
    result = 1;
  }
  // Tests the value already cut to the maximum, so if the bounds cross, the minimum wins and the
  // result is -1.
  if (stored < minimum) {
    stored = minimum;
    result = -1;
  }
  *value = stored;
  return result;
}

// The float members leave the unclamped sum in f0, which no caller reads; it is not kept.
i32 AddClampMax::Body(Ptr<F32> value, F32 step, F32 maximum) {
  const F32 sum = *value + step;
  const bool clamped = sum > maximum;
  *value = clamped ? maximum : sum;
  return clamped ? 1 : 0;
}

i32 AddClampMin::Body(Ptr<F32> value, F32 step, F32 minimum) {
  const F32 sum = *value + step;
  const bool clamped = minimum > sum;
  *value = clamped ? minimum : sum;
  return clamped ? 1 : 0;
}

i32 AddClampRange::Body(Ptr<F32> value, F32 step, F32 minimum, F32 maximum) {
  F32 v = *value + step;
  i32 result = 0;
  if (v > maximum) {
    v = maximum;
    result = 1;
  }
  if (minimum > v) {
    v = minimum;
    result = -1;
  }
  *value = v;
  return result;
}

// The game's loops ran for ever when a period did not move the angle (a period of 0 or less, or
// an angle so large that the period is lost in its rounding); they stop there instead.
F32 WrapAngle::Body(F32 angle, F32 step) {
  F32 x = angle + step;
  // With bounds of -180 and 180 and periods of 360, 170 + 20 gives 190 and wraps to -170. The
  // lower bound is tested afterwards, on the already reduced angle.
  if (x > AngleUpperBound) {
    const F32 period = AnglePeriodDown;
    while (x > AngleUpperBound) {
      LoopHead();
      const F32 next = x - period;
      if (!(next < x)) break;
      x = next;
    }
  }
  if (AngleLowerBound > x) {
    const F32 period = AnglePeriodUp;
    while (AngleLowerBound > x) {
      LoopHead();
      const F32 next = x + period;
      if (!(next > x)) break;
      x = next;
    }
  }
  return x;
}

u32 PostMachineEvent1::Body(Ptr<MachineRecord> machine) { return PostEvent(machine, kEvent1); }

// Raises the same bit and kind that ApplyGroundCushion uses for a hard landing.
u32 PostMachineEvent2::Body(Ptr<MachineRecord> machine) { return PostEvent(machine, kEvent2); }

u32 PostSideEvent::Body(Ptr<MachineRecord> machine, i32 side, i32 value) {
  // A side other than 0 or 1 changes nothing and returns 1. Side 1 raises 0x0010 and returns the
  // machine's address plus 0x80; unlike PostEvent, action_event_kind stays as it was.
  if (side < 0 || side >= kSides) return 1;
  machine->action_events = machine->action_events | (side == 0 ? kSide0Event : kSide1Event);
  machine->side_words[side][0] = value;
  return machine.address + static_cast<u32>(side) * kSideRecordBytes;
}

}  // namespace lifted
