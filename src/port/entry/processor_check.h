// The program is built for processors with AVX2. On any other it starts its "-sse4" sibling, or
// says why it cannot run.
//
// This code runs before every static initialiser and is compiled without AVX. It must call no
// inline function or template that other files use too: the linker could pick their copy.
#pragma once

#include <cpuid.h>

#include "port/exit_codes.h"

// Macros, because Windows needs them as wide texts.
#define GV2_NEEDS_AVX2_TEXT                                                                \
  "This build needs a processor with AVX2 (Intel Haswell or AMD Excavator, 2013-2015, or " \
  "later)."
#define GV2_UNSUPPORTED_PROCESSOR_TEXT                                                        \
  GV2_NEEDS_AVX2_TEXT                                                                         \
  "\n\nFor a processor without it (Intel Pentium or Celeron before 2021), use the \"-sse4\" " \
  "executable that comes with it, in the same folder."

namespace ps2host {

// The operating system must also save the AVX registers.
static inline bool ProcessorHasAvx2() {
  constexpr unsigned kAvxAndXsave = bit_AVX | bit_OSXSAVE;
  constexpr unsigned kSseAndAvxState = 0b110;
  unsigned eax, ebx, ecx, edx;
  __cpuid(0, eax, ebx, ecx, edx);
  if (eax < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((ecx & kAvxAndXsave) != kAvxAndXsave) return false;
  asm volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  if ((eax & kSseAndAvxState) != kSseAndAvxState) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return ebx & bit_AVX2;
}

}  // namespace ps2host
