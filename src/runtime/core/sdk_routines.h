// Routines of the console's SDK that run on the host in place of the game's copy of them. They are
// found by their name in the function table, or by their code in the loaded executable.
// EE thread only.
#pragma once

#include <span>

#include "runtime/core/function_entry.h"

namespace ps2host {

// A routine's code, without what the linker filled in: see MaskCodeWord.
struct SdkRoutinePattern {
  const char* name;
  u32 word_count;
  u32 first_word;  // masked
  u64 hash;        // HashCode of all its words
  lifted::HostFunction host_fn;
};

// Drops jump targets, and the immediates that may hold part of an address.
u32 MaskCodeWord(u32 word);
// 64-bit FNV-1a over the masked little-endian words of `code`.
u64 HashCode(std::span<const u8> code);

// Replaces the built-in patterns. The table is not copied.
void RegisterSdkRoutinePatterns(std::span<const SdkRoutinePattern> patterns);

// Overrides the routines that `rows` names, then hands the table to the library binder.
void InstallSdkOverrides(std::span<const FunctionEntry> rows);

// Binds a whole library that a higher layer replaces: the MPEG library.
using SdkLibraryBinder = void (*)(std::span<const FunctionEntry> rows);
void SetSdkLibraryBinder(SdkLibraryBinder binder);

// Overrides each pattern that occurs exactly once in the guest code [begin, end), unless that
// address already has an override.
void FindSdkRoutines(u32 begin, u32 end);

// The GS paths are never busy from the guest's point of view.
void SdkGsSyncPath(lifted::Context& ctx);
// Stores the word a1 at a0. The SDK enters kernel mode for this.
void SdkKernelStore(lifted::Context& ctx);
// Logs the a1 bytes at a0.
void SdkTtyWrite(lifted::Context& ctx);

}  // namespace ps2host
