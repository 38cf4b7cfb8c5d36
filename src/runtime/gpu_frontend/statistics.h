// What the front end reports of its work: a line every hundred frames, a detailed one each frame
// with PS2HOST_GPU_LOG, and a summary for the host report. GS consumer thread, or after the run.
#pragma once

#include <string>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

void GpuFrameReport(GpuFrontEndState& fe, u64 frame);
// Beside the software GS this compares the frame's frame buffers with its pixels, writing their
// pictures to `folder` when it is not empty.
void GpuFrameReport(GpuFrontEndState& fe, u64 frame, const std::string& folder);
// The host's frame end: nothing without a front end.
void GpuFrameReport(u64 frame, const std::string& folder);

// Empty when no renderer was made.
std::string GpuRunSummary();
std::string GpuRunSummary(const GpuFrontEndState& fe);

}  // namespace ps2host
