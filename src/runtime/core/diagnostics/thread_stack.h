// Host stacks as text, for the log. Any thread.
#pragma once

#include <string>

#include "base/types.h"
#include "platform/crash.h"

namespace ps2host {

// "Inner <- Outer <- main" for another thread, by its platform::ThisThreadId. Empty for 0, for the
// calling thread, and when the thread cannot be inspected.
std::string DescribeThreadStack(u32 thread_id);

// The process's crash handler: writes the "[crash]" lines.
void CrashExceptionFilter(const platform::Crash& crash);

}  // namespace ps2host
