// Which host function stands for a guest address: the overrides, then the overlay modules, then
// the table of translated functions.
//
// Registration happens before guest code runs, or on the EE thread; so does lookup. The tables,
// names and descriptions handed in are not copied and must outlive the run.
#pragma once

#include <array>
#include <span>
#include <string>

#include "runtime/core/function_entry.h"

namespace ps2host {

// Code that the game may load at run time. Several modules can share an address range, so a row
// counts only while the guest's bytes match its signature.
struct OverlayModule {
  using Signature = std::array<u8, 16>;  // the first bytes of a function's guest code

  const char* name = nullptr;
  u32 lo = 0;  // the module occupies [lo, hi)
  u32 hi = 0;
  const FunctionEntry* rows = nullptr;  // sorted by guest_pc
  u64 count = 0;
  const Signature* signatures = nullptr;  // one for each row

  bool Covers(u32 pc) const { return pc >= lo && pc < hi; }
};

// `rows` is sorted by guest_pc and holds each PC once.
void RegisterFunctionTable(std::span<const FunctionEntry> rows);
std::span<const FunctionEntry> TranslatedFunctions();

void RegisterOverlayModules(std::span<const OverlayModule> modules);
std::span<const OverlayModule> OverlayModules();

// Replaces the guest function at `pc`, and any earlier override of it.
void RegisterOverride(u32 pc, lifted::HostFunction host_fn, const char* description);
void RegisterModuleOverride(const char* module, u32 pc, lifted::HostFunction host_fn,
                            const char* description);
bool HasOverride(u32 pc);
void ClearOverrides();

// Exact entry points only. The row's host_fn may be null.
const FunctionEntry* FindGuestFunction(u32 pc);

// The table's own row, whether or not an override hides it.
const FunctionEntry* FindTranslatedFunction(u32 pc);

// Runs the game's own code for `pc` without the dispatcher: how an override reaches the function
// that it replaces. Stops the run when there is no translation.
void CallTranslatedFunction(lifted::Context& ctx, u32 pc);

// "0x00123456", followed by a blank and the function's name when it has one.
std::string DescribeGuestPc(u32 pc);

}  // namespace ps2host
