// The records of a machine's attacks.
#pragma once

#include "lifted/records/machine.h"
#include "lifted/records/task.h"

namespace lifted {

// One of a machine's two attack slots, whose hit task travels along the attack.
struct AttackSlotRecord : Record {
  SIZE(0x80);
  FIELD(0x18, hit_task, Ptr<TaskRecord>);
  FIELD(0x60, direction_source, Vec4);  // The task travels against it.
  FIELD(0x70, start, Vec4);
};

// When an attack's hit window opens and closes, in frames of the attack's animation.
struct AttackTimingRecord : Record {
  FIELD(0x2A, window_start, i16);
  FIELD(0x2C, window_end, i16);
  FIELD(0x2E, homing_window_start, i16);
  FIELD(0x30, homing_window_end, i16);
};

// The machine's two attack slots lie where the build keeps its mounted units.
inline Ptr<AttackSlotRecord> AttackSlots(Ptr<MachineRecord> machine) {
  const Ptr<u8[0x80]> units = machine->mounted_units;
  return units.As<AttackSlotRecord>();
}

// Energy payments fail while the machine is locked or its blocking count runs.
inline bool PaymentsBlocked(Ptr<MachineRecord> machine) {
  return (machine->status & MachineRecord::kEnergyLocked) || machine->energy_lock_timer > 0;
}

}  // namespace lifted
