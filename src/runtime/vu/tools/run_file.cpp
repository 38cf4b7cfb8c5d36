/*
 * Reads a run file into records and replays them on a private VU1. LoadVuRunFile cuts the file
 * into records of fixed size, and ParseRecord checks each before it is kept. A replay begins with
 * Load or LoadAfresh, which put the recorded state into the unit and set the start address that
 * Run then uses. After Observe, the words a run kicks feed kick_hash, and RunTracked also lists
 * the memory lanes that were read or written.
 */
#include "runtime/vu/tools/run_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "base/byte_reader.h"
#include "base/log.h"
#include "base/text.h"
#include "runtime/core/exceptions.h"
#include "runtime/vu/hash.h"

namespace ps2host {
namespace {

// The header is followed by micro memory and then data memory, each of kVu1MemoryBytes;
// ParseRecord must read them in that order.
constexpr size_t kRecordBytes = sizeof(VuRunHeader) + 2 * Vu::kVu1MemoryBytes;

u32 Fnv1a32(std::span<const u8> bytes) {
  u32 hash = 0x811C9DC5;
  for (const u8 byte : bytes) hash = (hash ^ byte) * 16777619;
  return hash;
}

// The recorder writes the start as the run loop wraps it, in micro memory and at a pair, and VF00
// as no instruction can change it.
VuRunRecord ParseRecord(ByteReader reader, size_t index) {
  VuRunRecord record{.header = reader.Read<VuRunHeader>(), .data = VuDataImage(kVu1DataLanes)};
  const u32 start = record.header.start;
  if (start >= Vu::kVu1MemoryBytes || start % vu::kPairBytes != 0) {
    throw VuRunFileRefused{
        Format("run %zu would start at %08X, which is no pair of micro memory", index, start)};
  }
  if (const VuVector& vf00 = record.header.vf[0]; vf00 != lifted::kVf00) {
    throw VuRunFileRefused{Format("run %zu holds VF00 as %08X %08X %08X %08X, not as (0, 0, 0, 1)",
                                  index, vf00[0], vf00[1], vf00[2], vf00[3])};
  }
  const std::span<const u8> micro = reader.Bytes(Vu::kVu1MemoryBytes);
  record.micro.assign(micro.begin(), micro.end());
  for (u32& lane : record.data) lane = reader.U32();
  record.program = {Fnv1a32(micro), record.header.start};
  return record;
}

// Lanes 0 and 2 of quadword 5 become 20 and 22.
void ListLanes(std::vector<u32>& list, u32 quadword, vu::LaneMask lanes) {
  for (const u32 lane : vu::Lanes(lanes)) list.push_back(quadword * vu::kLaneCount + lane);
}

}  // namespace

std::string VuProgramKey::Text() const { return Format("%08X:%04X", hash, start); }

std::optional<std::vector<VuRunRecord>> LoadVuRunFile(const std::string& path) {
  const vu::OwnedStream file = vu::OpenOwnedStream(path, "rb");
  std::vector<VuRunRecord> records;
  std::vector<u8> bytes(kRecordBytes);
  size_t got = 0;
  // After the loop, got holds the size of the last, short read: 0 if the file ended between
  // records, otherwise the bytes of a partial one.
  while (file != nullptr &&
         (got = std::fread(bytes.data(), 1, bytes.size(), file.get())) == bytes.size()) {
    records.push_back(ParseRecord(ByteReader(bytes), records.size()));
  }
  // A short read can also mean an error, and then the records already parsed are given up too.
  if (file == nullptr || std::ferror(file.get()) != 0) {
    Log("vu: cannot read %s", path.c_str());
    return std::nullopt;
  }
  // A recording that was cut short.
  if (got != 0) {
    Log("vu: %s ends in %zu bytes that are no whole run; they are left out", path.c_str(), got);
  }
  return records;
}

void PrintReport(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs(FormatList(format, arguments).c_str(), stdout);
  va_end(arguments);
  // The process may end without flushing its streams.
  std::fflush(stdout);
}

double Ratio(double part, double whole) { return whole != 0 ? part / whole : 0; }

void VuAccessTracker::Read(u32 quadword, vu::LaneMask fields) {
  // A field that was already read or written is left out: after a write to x, a read of x and y
  // lists y alone.
  const vu::LaneMask first_reads = fields & ~(read_[quadword] | written_[quadword]);
  ListLanes(reads, quadword, first_reads);
  read_[quadword] |= first_reads;
}

void VuAccessTracker::Write(u32 quadword, vu::LaneMask fields) {
  ListLanes(writes, quadword, fields & ~written_[quadword]);
  written_[quadword] |= fields;
}

VuReplayer::VuReplayer() {
  unit.kick_sink = [](const u32*, u32) {};
}

void VuReplayer::Observe() {
  unit.accelerated_allowed = false;
  // The sink captures this, so the replayer must stay at its address from here on.
  unit.kick_sink = [this](const u32* words, u32 count) { HashKickedWords({words, count}); };
}

void VuReplayer::HashKickedWords(std::span<const u32> words) {
  constexpr u32 kEndOfKick = 0xFFFFFFFF;
  for (const u32 word : words) kick_hash = vu::HashStep(kick_hash, word);
  // The end marker makes one kick of two words hash differently from two kicks of one word each.
  kick_hash = vu::HashStep(kick_hash, kEndOfKick);
}

// Consecutive runs of one program keep their compiled code.
void VuReplayer::Load(const VuRunHeader& header, std::span<const u8> micro,
                      const VuDataImage& data) {
  if (!std::ranges::equal(micro, unit.micro)) {
    std::ranges::copy(micro, unit.micro.begin());
    // Marks the code as changed, so it goes up just when the bytes differ.
    ++unit.micro_generation;
  }
  std::memcpy(unit.data, data.data(), Vu::kVu1MemoryBytes);
  header.Restore(unit);
  start_ = header.start;
}

void VuReplayer::LoadAfresh(const VuRunHeader& header, std::span<const u8> micro,
                            const VuDataImage& data) {
  Load(header, micro, data);
  // Without this reset and that of kick_hash, a replay would carry over something from the one
  // before, and outcomes could differ though their inputs were the same.
  unit.pipeline = {};
  unit.pipeline.current = header.flags;
  kick_hash = vu::kHashStart;
}

u64 VuReplayer::Run(u64 max_pairs) {
  try {
    return unit.Run(start_, max_pairs);
  } catch (const lifted::Abort& abort) {
    throw VuRunFileRefused{
        abort.reason == lifted::Abort::kCop2Operation
            ? Format("the run from %04X meets an instruction that names no operation (%08X)",
                     start_, abort.pc)
            : Format("the run from %04X stops at %s", start_, abort.ReasonText())};
  }
}

u64 VuReplayer::RunTracked(VuAccessTracker& tracker) {
  unit.observer = &tracker;
  const u64 pairs = Run();
  unit.observer = nullptr;
  return pairs;
}

VuDataImage VuReplayer::Data() const {
  VuDataImage image(kVu1DataLanes);
  std::memcpy(image.data(), unit.data, Vu::kVu1MemoryBytes);
  return image;
}

}  // namespace ps2host
