// The only way in which work enters the GS from outside. Each function appends a command to the
// ring while GS threads run, and calls the model on the spot while they do not. Either way work
// reaches the model in the order in which it was produced, and the caller may reuse its words as
// soon as the call returns.
//
// Called on the EE thread and on the VIF1 worker. A failure on a GS thread is rethrown here.
#pragma once

#include <span>

#include "base/types.h"
#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"

namespace ps2host {

// GIF data. `path` is 1 (XGKICK), 2 (VIF1's DIRECT) or 3 (the GIF's DMA channel).

// One quadword.
void SendGifTag(u32 path, u64 low, u64 high);
// One word; four make a quadword.
void SendGifWord(u32 path, u32 word);
// Any number of words. `address` is the guest address of the first, for the trace.
void SendGifData(u32 path, std::span<const u32> words, u32 address = gs::kNoSourceAddress);

// A register write, as by A+D. It does not wait for the VIF1 worker.
void SendGsRegister(gs::Reg reg, u64 value);

// A native call record for the GPU front end. One too long for the ring is dropped and reported.
void SendNativeCall(std::span<const u32> words);

// A write of the privileged register at guest address `address`. It takes effect behind the VIF1
// work queued so far, without waiting for it.
void GsPrivileged(u32 address, u64 value);

// Sends the end of a guest frame to the frame hook, behind the frame's work. Without a frame hook
// it does nothing and returns false; the caller then finishes the frame itself.
bool GsFrame(u64 frame);

// Joins the VIF1 worker under `label` and waits until the model has executed everything produced
// so far. The EE thread may then use the model until it produces again.
void SyncGs(const char* label);

// Starts the GS thread, or the two of PS2HOST_GS_SPLIT. Does nothing while they run. EE thread.
void StartGsThreads();
// Lets the GS threads finish their work and ends them. EE thread.
void StopGsThreads();

}  // namespace ps2host
