// The speculation experiment's view of a run's state: numbered 32-bit cells. The registers' fields
// come first, then the lanes of data memory.
#pragma once

#include <map>
#include <string>

#include "runtime/vu/tools/run_file.h"

namespace ps2host {

enum VuField : u32 {
  kFieldVf0 = 0,  // four for each register
  kFieldVi0 = 128,
  kFieldAcc = 144,
  kFieldQ = 148,
  kFieldP,
  kFieldI,
  kFieldR,
  kFieldMac,
  kFieldStatus,
  kFieldClip,
  kVuFieldCount,
};

inline constexpr u32 kVuCellCount = kVuFieldCount + kVu1DataLanes;
constexpr u32 CellOfLane(u32 lane) { return kVuFieldCount + lane; }

// The name of a field's register.
std::string VuFieldName(u32 field);

u32 ReadVuCell(const VuRunHeader& registers, const VuDataImage& data, u32 cell);
void WriteVuCell(VuRunHeader& registers, VuDataImage& data, u32 cell, u32 value);

// For each program, the fields whose value at its start matters.
using VuLiveIns = std::map<VuProgramKey, std::vector<u32>>;

// Lines of "hash start vf1x vi2 ACCw Q ...". Logs the fault and gives nothing when the file cannot
// be read or names a register that does not exist.
std::optional<VuLiveIns> LoadVuLiveIns(const std::string& path);

}  // namespace ps2host
