/*
 * Keeps the registered function rows and overrides in one registry and finds the row that stands
 * for a guest PC. FindGuestFunction tries the overrides by PC, then the overlay modules that cover
 * it, then the main table; a module's row counts only while guest memory holds its code.
 * Registration also empties the dispatch cache entries that the change could make stale, so that
 * the next call looks the PC up again.
 */
#include "runtime/core/function_table.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/dispatch.h"

namespace ps2host {
namespace {

using OverrideMap = std::unordered_map<u32, FunctionEntry>;
using ModuleOverrideMap = std::map<std::pair<std::string_view, u32>, FunctionEntry>;

struct Registry {
  std::span<const FunctionEntry> table;
  std::span<const OverlayModule> modules;
  OverrideMap overrides;
  ModuleOverrideMap module_overrides;
};

// Built at the first call and never freed, so that static initialisers may register functions and
// lookups still work during exit.
Registry& GetRegistry() {
  static auto& registry = *new Registry;
  return registry;
}

// The binary search gives the first row at or after `pc`, so the PC must still be compared. With
// rows at 0x1000 and 0x1040, 0x1010 lands on the second and gives null.
const FunctionEntry* FindRow(std::span<const FunctionEntry> rows, u32 pc) {
  const auto row = std::ranges::lower_bound(rows, pc, {}, &FunctionEntry::guest_pc);
  return row != rows.end() && row->guest_pc == pc ? &*row : nullptr;
}

bool IsLoaded(const FunctionEntry& row, const OverlayModule::Signature& signature) {
  // A function shorter than its signature is compared over its own length only, since the bytes
  // after it are not its code: one of 8 bytes compares 8 of the 16. A size of 0 compares the whole
  // signature.
  const bool is_short = row.guest_bytes > 0 && row.guest_bytes < signature.size();
  const u32 size = is_short ? row.guest_bytes : static_cast<u32>(signature.size());
  const u8* live = GetBus().Translate(row.guest_pc, size);
  return live && std::memcmp(live, signature.data(), size) == 0;
}

const FunctionEntry* FindInModule(const OverlayModule& module, u32 pc) {
  const FunctionEntry* row = FindRow({module.rows, module.count}, pc);
  // Signatures run parallel to the rows, so the row's index picks its signature. A module override
  // is looked up only after this test, so it needs a row at its PC and applies only while the
  // module's code is there.
  if (!row || !IsLoaded(*row, module.signatures[row - module.rows])) return nullptr;
  const ModuleOverrideMap& overrides = GetRegistry().module_overrides;
  const auto found = overrides.find({module.name, pc});
  return found != overrides.end() ? &found->second : row;
}

}  // namespace

void RegisterFunctionTable(std::span<const FunctionEntry> rows) {
  GetRegistry().table = rows;
  ForgetCopiedCode();
  ClearDispatchCache();
}

std::span<const FunctionEntry> TranslatedFunctions() { return GetRegistry().table; }

void RegisterOverlayModules(std::span<const OverlayModule> modules) {
  GetRegistry().modules = modules;
  ClearDispatchCache();
}

std::span<const OverlayModule> OverlayModules() { return GetRegistry().modules; }

// What a PC resolves to depends on its own rows and overrides alone (FindGuestFunction), so an
// override empties only the cache entry that can hold that PC: a test stubs thousands of routines.
void RegisterOverride(u32 pc, lifted::HostFunction host_fn, const char* description) {
  GetRegistry().overrides[pc] = {pc, host_fn, description};
  ForgetDispatchOf(pc);
}

void RegisterModuleOverride(const char* module, u32 pc, lifted::HostFunction host_fn,
                            const char* description) {
  GetRegistry().module_overrides[{module, pc}] = {pc, host_fn, description};
  ForgetDispatchOf(pc);
}

bool HasOverride(u32 pc) { return GetRegistry().overrides.contains(pc); }

void ClearOverrides() {
  GetRegistry().overrides.clear();
  GetRegistry().module_overrides.clear();
  ClearDispatchCache();
}

// The result may point into the override maps: later registrations leave it in place, but
// ClearOverrides makes it dangle.
const FunctionEntry* FindGuestFunction(u32 pc) {
  const Registry& registry = GetRegistry();
  if (const auto found = registry.overrides.find(pc); found != registry.overrides.end()) {
    return &found->second;
  }
  // Once a module covers the PC, the main table is no longer asked, even if no module's code
  // matches. If two modules cover a PC and only the second matches, its row is returned; if
  // neither does, the result is null.
  bool covered = false;
  for (const OverlayModule& module : registry.modules) {
    if (!module.Covers(pc)) continue;
    if (const FunctionEntry* row = FindInModule(module, pc)) return row;
    covered = true;
  }
  return covered ? nullptr : FindTranslatedFunction(pc);
}

const FunctionEntry* FindTranslatedFunction(u32 pc) { return FindRow(GetRegistry().table, pc); }

// Adds no call stack frame and no count; an override that the dispatcher called already has both
// under this PC.
void CallTranslatedFunction(lifted::Context& ctx, u32 pc) {
  const FunctionEntry* row = FindTranslatedFunction(pc);
  if (!row || !row->host_fn) StopAtUntranslatedCode(pc);
  row->host_fn(ctx);
}

std::string DescribeGuestPc(u32 pc) {
  const FunctionEntry* row = FindGuestFunction(pc);
  return row && row->name ? Format("0x%08X %s", pc, row->name) : Format("0x%08X", pc);
}

}  // namespace ps2host
