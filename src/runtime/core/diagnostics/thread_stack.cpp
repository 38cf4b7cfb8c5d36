/*
 * Turns code addresses into readable stacks, either as one line for a running thread or as a crash
 * report on stderr and in the log. Both paths pass each frame through CodeAddress before the
 * symbol look-up, and both stop at the first zero frame, except that a crash also prints a zero
 * innermost one.
 */
#include "runtime/core/diagnostics/thread_stack.h"

#include <cinttypes>
#include <cstdio>

#include "base/log.h"
#include "base/text.h"
#include "platform/stack_walk.h"
#include "platform/symbols.h"
#include "platform/thread.h"

namespace ps2host {
namespace {

constexpr size_t kDescribedFrames = 40;

// Falls back from the function name to module plus offset, then to the bare address.
std::string DescribeFrame(u64 address, const platform::Symbol& symbol) {
  if (!symbol.name.empty()) return symbol.name;
  if (symbol.module.empty()) return Format("0x%" PRIX64, address);
  return Format("%s+0x%" PRIX64, symbol.module.c_str(), address - symbol.module_base);
}

// The pointer may belong to `text`, so the string must outlive its use.
const char* OrUnknown(const std::string& text) { return text.empty() ? "?" : text.c_str(); }

}  // namespace

std::string DescribeThreadStack(u32 thread_id) {
  // An id of 0 means the thread was never noted. The calling thread is turned away too, so a
  // caller gets no text for its own stack.
  if (thread_id == 0 || thread_id == platform::ThisThreadId()) return "";
  u64 frames[kDescribedFrames];
  platform::ThreadInspector(thread_id).Capture(frames);
  std::string text;
  for (size_t i = 0; i < kDescribedFrames && frames[i] != 0; ++i) {
    if (i > 0) text += " <- ";
    text += DescribeFrame(frames[i], platform::LookUpSymbol(platform::CodeAddress(frames, i)));
  }
  return text;
}

void CrashExceptionFilter(const platform::Crash& crash) {
  // The first line gets out even when the heap is what broke.
  char access[48] = "";
  if (crash.bad_access) {
    std::snprintf(access, sizeof access, " (%s 0x%" PRIX64 ")",
                  crash.bad_access->write ? "write" : "read", crash.bad_access->address);
  }
  std::fprintf(stderr, "[crash] exception 0x%08X at %016" PRIX64 " on thread %u%s\n", crash.code,
               crash.frames[0], crash.thread_id, access);

  // The innermost address is itself 0 after a call through a null pointer.
  for (size_t i = 0; i < crash.frames.size() && (i == 0 || crash.frames[i] != 0); ++i) {
    const platform::Symbol symbol = platform::LookUpSymbol(platform::CodeAddress(crash.frames, i));
    Log("[crash]   %s+0x%" PRIX64 " %s%s%s:%u", OrUnknown(symbol.module),
        crash.frames[i] - symbol.module_base, OrUnknown(symbol.name),
        symbol.file.empty() ? "" : "  ", symbol.file.c_str(), symbol.line);
  }
  std::fflush(stderr);
}

}  // namespace ps2host
