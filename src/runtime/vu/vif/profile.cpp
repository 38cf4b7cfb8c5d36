/*
 * Adds up UNPACK traffic by format and VU starts by a hash of the loaded microcode and start
 * address. GetVifProfile creates the one profile on first use if the switch is on; callers test
 * its result for null and count into it. Both counters and Print take the same mutex, so a report
 * never shows a half-made update.
 */
#include "runtime/vu/vif/profile.h"

#include <cinttypes>

#include "base/bits.h"
#include "base/log.h"
#include "base/switches.h"
#include "runtime/vu/hash.h"

namespace ps2host {
namespace {

// Indexed by the format's four bits: components less one in the upper two, element width in the
// lower two. 14 is 3 * 4 + 2, thus V4-8.
constexpr const char* kFormatNames[] = {"S-32",  "S-16",  "S-8",   "?",     "V2-32", "V2-16",
                                        "V2-8",  "?",     "V3-32", "V3-16", "V3-8",  "?",
                                        "V4-32", "V4-16", "V4-8",  "V4-5"};

// MurmurHash3's finaliser.
u64 Avalanche(u64 x) {
  x = (x ^ x >> 33) * 0xFF51AFD7ED558CCD;
  x = (x ^ x >> 33) * 0xC4CEB9FE1A85EC53;
  return x ^ x >> 33;
}

// 262144 words are 1 MB.
double Megabytes(u64 words) { return static_cast<double>(words * sizeof(u32)) / (1 << 20); }

}  // namespace

bool VifSwitchOn(const char* name) {
  const auto value = SwitchText(name);
  return value == "1" || value == "on";
}

// Four independent lanes, because every start hashes the whole memory.
u64 SegmentKey(std::span<const u8> micro_memory, u32 pc) {
  u64 lanes[] = {0x56494631, 0x9E3779B929033A24, 0xC2B2AE3D719DAD7E, 0x165667B1C87E3FC8};
  // Takes 32 bytes a round, 8 for each lane. A shorter tail would not be hashed, hence the size
  // rule in the header.
  for (size_t offset = 0; offset + sizeof lanes <= micro_memory.size();) {
    for (u64& lane : lanes) {
      lane = vu::HashStep(lane, LoadUnaligned<u64>(&micro_memory[offset]));
      offset += sizeof lane;
    }
  }
  u64 hash = micro_memory.size();
  for (const u64 lane : lanes) hash = vu::HashStep(hash, Avalanche(lane));
  // Mixing in `pc` gives two entry points of the same program separate keys.
  return hash ^ hash >> 29 ^ pc * vu::kHashSpread;
}

void VifProfile::CountUnpackFormat(UnpackFormat format, u32 vectors, u32 words) {
  const std::lock_guard lock(mutex_);
  FormatTotals& totals = formats_[static_cast<u8>(format)];
  ++totals.unpacks;
  // Counts whole vectors: one V4-32 vector adds 1, not 4.
  totals.elements += vectors;
  totals.words += words;
}

void VifProfile::CountVifSegment(std::span<const u8> micro_memory, u32 pc, u32 unpacks, u32 words) {
  // Hashing the whole memory is the slow part, so it happens before the lock is taken.
  const u64 key = SegmentKey(micro_memory, pc);
  const std::lock_guard lock(mutex_);
  SegmentTotals& totals = segments_[key];
  ++totals.kicks;
  totals.unpacks += unpacks;
  totals.words += words;
  totals.pc = pc;
}

void VifProfile::Print() {
  const std::lock_guard lock(mutex_);
  Log("[vif profile] UNPACK census by format:");
  for (u32 format = 0; format < formats_.size(); ++format) {
    const FormatTotals& totals = formats_[format];
    if (totals.unpacks == 0) continue;
    Log("  %-5s (0x%X): %" PRIu64 " unpacks, %" PRIu64 " elems, %.2f MB", kFormatNames[format],
        format, totals.unpacks, totals.elements, Megabytes(totals.words));
  }
  if (!segments_.empty()) Log("[vif profile] VIF1 segments by microcode hash:");
  // The map is ordered by key, so the lines do not come by frequency.
  for (const auto& [key, totals] : segments_) {
    Log("  key %016" PRIX64 " pc 0x%X: %" PRIu64 " kicks, %" PRIu64 " unpacks, %.2f MB", key,
        totals.pc, totals.kicks, totals.unpacks, Megabytes(totals.words));
  }
}

VifProfile* GetVifProfile() {
  // The switch is read once, at the first call; setting it later has no effect. The profile is
  // never deleted, so pointers to it stay valid.
  static VifProfile* const profile = VifSwitchOn("PS2HOST_VIF_PROFILE") ? new VifProfile : nullptr;
  return profile;
}

void PrintVifProfile() {
  if (VifProfile* profile = GetVifProfile()) profile->Print();
}

}  // namespace ps2host
