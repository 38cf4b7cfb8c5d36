// A recorded timeline in the trace event format that trace viewers open.
#pragma once

#include <span>
#include <string>

#include "base/profile/trace.h"

namespace ps2host {

// Times are written relative to `origin_ns`.
std::string TraceJson(std::span<const TraceSnapshot> traces, u64 origin_ns);

}  // namespace ps2host
