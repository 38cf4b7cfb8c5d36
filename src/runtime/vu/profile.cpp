/*
 * Sums time and pairs over runs that start with the same code and input size, then logs the sums
 * ranked by time. Vu::Run asks for the active profile, describes the run before executing it,
 * fills in time and pairs afterwards and adds the result. Adding and reporting hold the same
 * mutex, so a report sees whole entries.
 */
#include "runtime/vu/profile.h"

#include <algorithm>
#include <cinttypes>
#include <vector>

#include "base/log.h"
#include "base/switches.h"
#include "base/timing.h"
#include "runtime/vu/hash.h"

namespace ps2host {
namespace {

// Programs that agree in this many pairs from their start share an entry, even when they differ
// later.
constexpr u32 kHashedPairs = 32;
constexpr size_t kReportedEntries = 40;

VuProfile* GetVuProfile() {
  // Decided at the first call and never freed, so the pointer stays valid until the process ends.
  static VuProfile* const profile = SwitchOn("PS2HOST_VU_PROFILE") ? new VuProfile : nullptr;
  return profile;
}

u64 VuProfileFrom() {
  static const auto frame = static_cast<u64>(SwitchNumber("PS2HOST_VU_PROFILE_FROM").value_or(0));
  return frame;
}

// A whole of 0 counts as 1, so an entry without pairs shows 0%.
double Percent(u64 part, u64 whole) { return 100.0 * part / std::max<u64>(whole, 1); }

}  // namespace

VuProfileEntry DescribeVuRun(vu::MicroCode code, u32 address) {
  u64 hash = vu::kHashStart;
  for (u32 i = 0; i < kHashedPairs; ++i) {
    const vu::InstructionPair pair = code.At(code.Wrap(address + i * vu::kPairBytes));
    hash = vu::HashStep(vu::HashStep(hash, pair.lower.bits), pair.upper.bits);
  }
  return {.runs = 1, .start = code.Wrap(address), .words = g_unpackWordsAtZero, .code_hash = hash};
}

void VuProfile::Add(const VuProfileEntry& run) {
  const std::lock_guard lock(mutex_);
  VuProfileEntry& entry = entries_[run.code_hash ^ (run.words * vu::kHashSpread)];
  entry.nanoseconds += run.nanoseconds;
  entry.runs += run.runs;
  entry.pairs += run.pairs;
  entry.interpreted_pairs += run.interpreted_pairs;
  // The hash covers the code but not its address, so an entry can gather runs from several
  // addresses; it shows the latest.
  entry.start = run.start;
  entry.words = run.words;
  entry.code_hash = run.code_hash;
}

void VuProfile::Report() {
  const std::lock_guard lock(mutex_);
  if (entries_.empty()) return;
  std::vector<VuProfileEntry> ranked;
  VuProfileEntry total;
  for (const auto& [key, entry] : entries_) {
    ranked.push_back(entry);
    total.nanoseconds += entry.nanoseconds;
    total.runs += entry.runs;
  }
  std::ranges::sort(ranked, std::greater{}, &VuProfileEntry::nanoseconds);

  Log("[vu profile] VU1: %.1f ms in %" PRIu64
      " runs, %zu microprograms (by their code at the start)",
      total.nanoseconds / 1e6, total.runs, ranked.size());
  // Cut only after the totals are summed, so the percentages are of all runs and not of the listed
  // ones.
  ranked.resize(std::min(ranked.size(), kReportedEntries));
  for (const VuProfileEntry& entry : ranked) {
    Log("[vu profile]  %016" PRIX64 " at 0x%04X, things of %3u words: %5.1f%% %9.1f ms, %8" PRIu64
        " runs, %11" PRIu64 " pairs (%" PRIu64 " a run), %.0f%% interpreted",
        entry.code_hash, entry.start, entry.words, Percent(entry.nanoseconds, total.nanoseconds),
        entry.nanoseconds / 1e6, entry.runs, entry.pairs,
        entry.pairs / std::max<u64>(entry.runs, 1), Percent(entry.interpreted_pairs, entry.pairs));
  }
}

VuProfile* ActiveVuProfile() {
  VuProfile* profile = GetVuProfile();
  return profile != nullptr && VblankCount() >= VuProfileFrom() ? profile : nullptr;
}

void ReportVuProfile() {
  if (VuProfile* profile = GetVuProfile()) profile->Report();
}

}  // namespace ps2host
