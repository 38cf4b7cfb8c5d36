// The "VIF1 commands:" text of the host report.
#include <cinttypes>
#include <numeric>

#include "base/text.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

using enum VifCommand;

// The order here is the order in the report. UNPACK is missing because it occupies a range of
// command values, which Statistics adds up separately.
constexpr std::pair<VifCommand, const char*> kCommandNames[] = {
    {kNop, "NOP"},       {kStcycl, "STCYCL"}, {kOffset, "OFFSET"},     {kBase, "BASE"},
    {kItop, "ITOP"},     {kStmod, "STMOD"},   {kMskpath3, "MSKPATH3"}, {kMark, "MARK"},
    {kFlushe, "FLUSHE"}, {kFlush, "FLUSH"},   {kFlusha, "FLUSHA"},     {kMscal, "MSCAL"},
    {kMscalf, "MSCALF"}, {kMscnt, "MSCNT"},   {kStmask, "STMASK"},     {kStrow, "STROW"},
    {kStcol, "STCOL"},   {kMpg, "MPG"},       {kDirect, "DIRECT"},     {kDirecthl, "DIRECTHL"},
};

// Writes the totals first and then appends one "address xcount" entry for each start address,
// which completes the closing "started at". The checked bytes are shifted down to whole megabytes,
// so 3000000 bytes appear as 2 MB.
std::string UnitStatistics(const Vu& unit) {
  const Vu::Counters& counters = unit.counters;
  std::string text = Format(
      "; VU: %" PRIu64 " instruction pairs (%" PRIu64 " AOT, %" PRIu64 " JIT: %" PRIu64
      " entered, %" PRIu64 " stale, %" PRIu64 " MB checked), %" PRIu64 " XGKICKs; started at",
      counters.pairs, counters.native_pairs, counters.jit_pairs, counters.native_selections,
      counters.native_misses, counters.signature_bytes >> 20, counters.kicks);
  for (const auto& [address, runs] : unit.StartCounts()) {
    text += Format(" 0x%X x%" PRIu64, address, runs);
  }
  return text;
}

}  // namespace

std::string VifStream::Statistics() const {
  std::string text;
  const auto add = [&](const char* name, u64 count) {
    // Commands that never occurred are left out, which keeps the line short.
    if (count != 0) text += Format(" %s %" PRIu64, name, count);
  };
  for (const auto& [command, name] : kCommandNames) add(name, codeCounts[static_cast<u8>(command)]);
  // Every count from kUnpack to the end of the array belongs to some UNPACK variant, so their sum
  // is the number of UNPACKs. A new command value above kUnpack would be counted here too.
  const auto unpack_counts = std::span(codeCounts).subspan(static_cast<u8>(kUnpack));
  add("UNPACK", std::reduce(unpack_counts.begin(), unpack_counts.end()));
  if (vu != nullptr) text += UnitStatistics(*vu);
  return text;
}

}  // namespace ps2host
