// The host's long-lived threads, by name: for debuggers, the CPU usage line and the profile's
// timeline. Any thread may call.
#pragma once

#include <atomic>
#include <string>

#include "base/types.h"

namespace ps2host {

// The first call of each such thread.
void RegisterThread(const std::string& name);

// "EE 41%, GS 63%": each registered thread's share of one processor since the previous call.
// PS2HOST_CPU_KERNEL adds the system's part of it.
std::string CpuUsageText();

// The first call of the GPU renderer's thread: RegisterThread, and what the diagnostics below and
// the freeze watchdog need to watch that thread on its own.
void GpuThreadStartHook();

// Its platform::ThisThreadId, processor time and cycles; all 0 until it has registered.
inline std::atomic<u32> RendererThreadId{0};
double RendererThreadCpuMs();
u64 RendererThreadCycles();

}  // namespace ps2host
