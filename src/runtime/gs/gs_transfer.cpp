// Transfers into, out of and within local memory, and what the GPU front end is told of them.
#include "base/profile.h"
#include "runtime/gs/gs.h"

namespace ps2host::gs {

void Gs::StartTransfer(TransferDirection direction) {
  state_.registers.trxdir = direction;
  // A new transfer in whatever direction abandons an unfinished upload; WriteImage then ignores
  // data until another upload starts.
  state_.upload = {};
  if (trace().enabled) trace().Write(DescribeTransfer(registers()));

  switch (direction) {
    case TransferDirection::kHostToLocal:
      state_.upload.Start();
      // The front end hears of the whole destination here, once, and not again as each piece of
      // data arrives.
      return TouchMemory(Region::DestinationOf(registers()), true);
    case TransferDirection::kLocalToHost: return PrepareReadBack();
    case TransferDirection::kLocalToLocal:
      if (!CopyByHook()) CopyLocal();
      // A local copy counts as one unit of work whatever its size, while an upload counts its
      // quadwords.
      ++counters_.transfer_work;
      return NotifyTransferDone();
    case TransferDirection::kNone: return;
  }
}

void Gs::WriteImage(std::span<const u32> words) {
  if (!state_.upload.active()) return;
  FinishJobs();
  counters_.transfer_work += words.size() / kWordsPerQuadword;
  // An upload may arrive in many pieces. Write keeps the position between them and returns true
  // with the last pixel, so the hook is called once.
  if (state_.upload.Write(memory_, Region::DestinationOf(registers()), words)) NotifyTransferDone();
}

void Gs::PrepareReadBack() {
  const Region source = Region::SourceOf(registers());
  // The front end must bring the source up to date, and queued drawing must end, before Prepare
  // reads the memory.
  TouchMemory(source, false);
  FinishJobs();
  download_.Prepare(memory_, source);
}

bool Gs::CopyByHook() {
  // False, with or without a hook, sends StartTransfer on to CopyLocal.
  if (!hooks.on_local_copy) return false;
  FinishJobs();
  return hooks.on_local_copy(registers().bitbltbuf, registers().trxpos, registers().trxreg);
}

// All pixels are read before any is written, so the two regions may overlap in any way.
void Gs::CopyLocal() {
  const Region source = Region::SourceOf(registers());
  const Region destination = Region::DestinationOf(registers());
  TouchMemory(destination, true);
  TouchMemory(source, false);
  FinishJobs();

  const ProfileZone zone(Zone::kGsImageTransfers);
  const PixelBuffer from = source.Buffer();
  const PixelBuffer to = destination.Buffer();
  // Clearing keeps the capacity, so repeated copies need not allocate again.
  copied_pixels_.clear();
  source.ForEachPixel([&](u32 x, u32 y) { copied_pixels_.push_back(from.Read(memory_, x, y)); });
  auto next = copied_pixels_.cbegin();
  // The n-th pixel read goes to the n-th place visited, which relies on both regions, described by
  // the same TRXREG, having equally many pixels.
  destination.ForEachPixel([&](u32 x, u32 y) { to.Write(memory_, x, y, *next++); });
}

void Gs::NotifyTransferDone() {
  if (hooks.on_transfer_done) hooks.on_transfer_done();
}

void Gs::TouchMemory(const Region& region, bool write) {
  // Without this hook nothing is reported, not even to on_memory_written.
  if (!hooks.on_memory_access) return;
  last_touch_ = {region, write};
  const BlockRange blocks = region.Blocks();
  // A write is reported block by block if its coverage can be described; otherwise, and for a
  // read, only the range is given.
  if (write && hooks.on_memory_written && region.DescribeCoverage(coverage_)) {
    hooks.on_memory_written(blocks.begin, blocks.end, coverage_);
  } else {
    hooks.on_memory_access(blocks.begin, blocks.end, write);
  }
}

}  // namespace ps2host::gs
