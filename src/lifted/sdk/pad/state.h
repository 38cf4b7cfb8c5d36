// The controller library's open ports, and the reports that the IOP writes for them.
#pragma once

#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/pad/routines.h"
#include "lifted/sdk/sif/routines.h"

namespace lifted::sdk {

struct PadReportHalf : Record {
  SIZE(kPadAreaBytes / 2);
  FIELD(0x00, data, u8[kPadDataBytes]);
  FIELD(0x30, actuators, u8[4][4]);
  FIELD(0x50, mode_table, u16[4]);
  FIELD(0x58, counter, u32);
  FIELD(0x60, data_size, u32);
  FIELD(0x64, configuration, u8);
  FIELD(0x65, mode_id, u8);  // the kind of controller in the upper four bits
  FIELD(0x68, mode_count, u8);
  FIELD(0x69, mode_index, u8);
  FIELD(0x6A, actuator_count, u8);
  FIELD(0x70, state, u8);
  FIELD(0x71, request_state, u8);
  FIELD(0x72, valid, u8);
};

struct PadPort : Record {
  SIZE(16);
  FIELD(0x0, halves, Ptr<PadReportHalf>);  // null while the port is closed
  FIELD(0x4, iop_buffer, u32);
  FIELD(0x8, actuator_updates, u32);
};

inline constexpr i32 kPadPorts = 2, kPadSlots = 4;

struct PadState : Record {
  SIZE(0xE0);
  FIELD(0x00, client, SifRpcClient);
  FIELD(0x30, second_client, SifRpcClient);
  FIELD(0x60, ports, PadPort[kPadPorts * kPadSlots]);
};
inline constexpr Ptr<PadState> kPadState = StateIn<PadState>(Page::kPad);

// Null when there is no such port.
inline Ptr<PadPort> FindPadPort(i32 port, i32 slot) {
  if (port < 0 || port >= kPadPorts || slot < 0 || slot >= kPadSlots) return nullptr;
  return kPadState->ports[port * kPadSlots + slot];
}

// The IOP writes the two halves in turn. Null when the port is not open.
inline Ptr<PadReportHalf> LatestPadReport(i32 port, i32 slot) {
  const Ptr<PadPort> open = FindPadPort(port, slot);
  if (!open || !open->halves) return nullptr;
  const Ptr<PadReportHalf> halves = open->halves;
  return halves[0]->counter < halves[1]->counter ? halves + 1 : halves;
}

}  // namespace lifted::sdk
