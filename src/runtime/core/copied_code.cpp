#include "runtime/core/copied_code.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/run_statistics.h"

namespace ps2host {

constinit GuestRange ProgramCodeRange;

namespace {

// A return and its delay slot. Anything shorter would match by chance.
constexpr u32 kShortestCopy = 8;
constexpr u32 kOriginSampleBytes = 32;

// Holds null for a PC that is known to be no copy.
using CopiedCodeMap = std::unordered_map<u32, const FunctionEntry*>;

CopiedCodeMap& GetCopiedCode() {
  static auto& copies = *new CopiedCodeMap;
  return copies;
}

bool SameGuestBytes(u32 first, u32 second, u32 size) {
  const u8* a = GetBus().Translate(first, size);
  const u8* b = GetBus().Translate(second, size);
  return a && b && std::memcmp(a, b, size) == 0;
}

// Zeroed memory is no code: a run of zero words holds no return. Without this, any zeroed
// address (0 above all) would match every routine whose own bytes are not loaded yet.
bool HoldsCode(u32 pc, u32 size) {
  const u8* bytes = GetBus().Translate(pc, size);
  return bytes && std::any_of(bytes, bytes + size, [](u8 byte) { return byte != 0; });
}

const FunctionEntry* SearchTableForCopy(u32 pc) {
  for (const FunctionEntry& row : TranslatedFunctions()) {
    const bool eligible = row.host_fn && row.guest_bytes >= kShortestCopy;
    if (eligible && SameGuestBytes(row.guest_pc, pc, row.guest_bytes) &&
        HoldsCode(pc, row.guest_bytes)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

const FunctionEntry* FindCopiedFunction(u32 pc) {
  const auto [known, is_new] = GetCopiedCode().try_emplace(pc);
  if (!is_new) return known->second;
  const FunctionEntry* original = known->second = SearchTableForCopy(pc);
  if (original) {
    NoteOnce(Format("copy 0x%08X", pc),
             Format("code at 0x%08X is a copy of %s; running its translation", pc,
                    DescribeGuestPc(original->guest_pc).c_str()));
  }
  return original;
}

void ForgetCopiedCode() { GetCopiedCode().clear(); }

u32 FindCodeOrigin(u32 pc) {
  if (ProgramCodeRange.Contains(pc)) return pc;
  for (const OverlayModule& module : OverlayModules()) {
    if (module.Covers(pc)) return pc;
  }
  if (!HoldsCode(pc, kOriginSampleBytes)) return 0;
  for (u64 offset = 0; offset + kOriginSampleBytes <= ProgramCodeRange.Size(); offset += 4) {
    const u32 candidate = ProgramCodeRange.lo + static_cast<u32>(offset);
    if (SameGuestBytes(candidate, pc, kOriginSampleBytes)) return candidate;
  }
  return 0;
}

void RecordDiscoveredCopy(u32 pc, u32 origin) {
  GetRunStatistics().discovered_copies.push_back({pc, origin});
}

void StopAtUntranslatedCode(u32 pc) {
  // The call has not been pushed yet: the top of the stack is the routine that made it.
  const u32 caller = CurrentGuestCallStack().Top();
  const std::string call =
      caller == 0 ? Format("a call to 0x%08X", pc)
                  : Format("a call to 0x%08X from %s", pc, DescribeGuestPc(caller).c_str());
  const u32 origin = FindCodeOrigin(pc);
  if (origin == 0) throw Unimplemented{call + ", which has no translated function"};
  RecordDiscoveredCopy(pc, origin);
  const std::string what =
      origin == pc ? "no function covers" : Format("copied from 0x%08X at run time", origin);
  throw Unimplemented{
      Format("%s, code %s, not translated yet (port translates it for the next build)",
             call.c_str(), what.c_str())};
}

}  // namespace ps2host
