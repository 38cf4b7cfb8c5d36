// The "[hitch]" line of PS2HOST_HITCH, which says where a late frame spent its time. Pure.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"

namespace ps2host {

// What the EE thread and the VIF1 worker noted as a frame's end passed them. 0 is "not known".
struct HitchRecord {
  u64 ee_end_ns = 0;
  u64 vif1_end_ns = 0;
  u64 ee_idle_total_ns = 0;
  u64 vif1_busy_total_us = 0;
};

// The same for the GS thread.
struct CompletedFrame {
  u64 blank_ns = 0;  // The vertical blank that ended the frame.
  u64 gs_start_ns = 0;
  u64 gs_done_ns = 0;
  u64 gs_busy_total_us = 0;
  HitchRecord road;
};

// The line for `frame` if it was done late or its blank came late, else nothing.
std::optional<std::string> DescribeHitch(u64 number, const CompletedFrame& frame,
                                         const CompletedFrame& previous);

}  // namespace ps2host
