// What the latest report says. A query that it cannot answer gives 0.
#include "lifted/sdk/pad/state.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr i32 kTableLength = -1;
constexpr u8 kHasTables = 2;

// Null unless the controller has told its modes and actuators.
Ptr<PadReportHalf> ReportWithTables(i32 port, i32 slot) {
  const Ptr<PadReportHalf> report = LatestPadReport(port, slot);
  return report && report->valid == 1 && report->configuration >= kHasTables ? report : nullptr;
}

i32 ModeTableEntry(Ptr<PadReportHalf> report, i32 index) {
  const bool listed = index >= 0 && index < Min(report->mode_count, report->mode_table.kCount);
  return listed ? report->mode_table[index].Load() : 0;
}

}  // namespace

// Copies the bytes that the controller sent, and returns their count.
i32 PadPortRead::Body(i32 port, i32 slot, Ptr<void> data) {
  const Ptr<PadReportHalf> report = LatestPadReport(port, slot);
  if (!report) return 0;
  const u32 size = report->data_size < kPadDataBytes ? report->data_size.Load() : kPadDataBytes;
  MoveBlock(data, report->data, size);
  return static_cast<i32>(size);
}

i32 PadPortState::Body(i32 port, i32 slot) {
  const Ptr<PadReportHalf> report = LatestPadReport(port, slot);
  if (!report) return kPadDisconnected;
  const i32 state = report->state;
  return state == kPadStable && report->request_state == kPadRequestBusy ? kPadExecuting : state;
}

i32 PadPortRequestState::Body(i32 port, i32 slot) {
  const Ptr<PadReportHalf> report = LatestPadReport(port, slot);
  if (!report) return kPadRequestComplete;
  return report->request_state;
}

i32 PadPortModeInfo::Body(i32 port, i32 slot, i32 query, i32 index) {
  if (query == kPadCurrentId) {
    const Ptr<PadReportHalf> report = LatestPadReport(port, slot);
    return report && report->valid == 1 ? report->mode_id >> 4 : 0;
  }
  const Ptr<PadReportHalf> report = ReportWithTables(port, slot);
  if (!report) return 0;
  if (query == kPadExtendedId) return ModeTableEntry(report, report->mode_index);
  if (query != kPadModeTable) return 0;
  return index == kTableLength ? report->mode_count.Load() : ModeTableEntry(report, index);
}

// Actuator -1 gives their number. Queries count from 1 through an actuator's four properties.
i32 PadPortActuatorInfo::Body(i32 port, i32 slot, i32 actuator, i32 query) {
  const Ptr<PadReportHalf> report = ReportWithTables(port, slot);
  if (!report) return 0;
  if (actuator == kTableLength) return report->actuator_count;
  if (actuator < 0 || actuator >= Min(report->actuator_count, report->actuators.kCount)) return 0;
  return query >= 1 && query <= 4 ? report->actuators[actuator][query - 1].Load() : 0;
}

}  // namespace lifted
