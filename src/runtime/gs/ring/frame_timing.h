// A frame's end on its way from the EE thread through the VIF1 worker to the GS thread: its times,
// the counts on which the kernel paces itself, and the frame hook at the far end.
#pragma once

#include <functional>

#include "base/types.h"

namespace ps2host {

// The GPU front end's frame end. It runs on the thread that draws. Set it before the first frame.
inline std::function<void(u64 frame)> GsFrameHook;

// The EE thread has ended a frame.
void NoteFrameSubmitted(u64 frame, u64 vif1_busy_total_us);
// The VIF1 worker has reached that end.
void NoteFrameOnWorker(u64 frame);

// Calls the frame hook, if any, and counts the frame as finished.
void RunFrameHook(u64 frame);
// The same on a GS thread, with the hitch report.
void CompleteGsFrame(u64 frame);

// The monotonic time at which the frame's picture should be shown. For the frame hook.
u64 FrameDueTime(u64 frame);

}  // namespace ps2host
