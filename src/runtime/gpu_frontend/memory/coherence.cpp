/*
 * Decides which bytes of GS local memory must move between the CPU's and the GPU's copy before one
 * side touches them, and records the outcome in fe.blocks. Data passes through three places: a
 * render target's image, the GPU's copy of memory and the CPU's copy, so a CPU read first writes
 * dirty targets back and then reads blocks back. A CPU write also marks the blocks and makes the
 * targets and textures over them stale. Pixels that a transfer puts into GPU-held blocks wait in
 * blocks.pending and are patched in before the recorded transfer is replaced.
 */
#include "runtime/gpu_frontend/memory/coherence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "base/profile.h"
#include "base/switches.h"
#include "runtime/gpu_frontend/targets/target_operations.h"
#include "runtime/gs/memory/page_table.h"
#include "runtime/gs/registers/transfer.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

// Blocks lie one after another in the model's memory, so the pointer to a run's first block serves
// for the whole run.
u8* BlockBytes(GpuFrontEndState& fe, u32 block) {
  return fe.model().memory().bytes().data() + size_t{block} * kBlockBytes;
}

// Calls `run` for each run of blocks in [first, end) that are in `state`.
template <typename Run>
void ForEachRun(GpuFrontEndState& fe, u32 first, u32 end, BlockState state, Run run) {
  // A range that passes the end of memory is cut there; it does not wrap to block 0.
  end = std::min(end, kBlocks);
  for (u32 block = first; block < end;) {
    if (fe.blocks.state[block] != state) {
      ++block;
      continue;
    }
    u32 stop = block + 1;
    while (stop < end && fe.blocks.state[stop] == state) ++stop;
    // The callback may change the states of its own run: the scan goes on at `stop` and does not
    // look at those blocks again. With states C C E C and a search for C, it is called for 0-2 and
    // 3-4.
    run(block, stop);
    block = stop;
  }
}

// Writes back the dirty targets whose dirty blocks meet the range, each with its whole dirty part.
// A `texture_format` of all ones matches no format test, so no target is passed over.
void WriteBackOverlapping(GpuFrontEndState& fe, u32 first, u32 end, u32 texture_format) {
  for (auto& [key, target] : fe.targets.all()) {
    if (!target.dirty || !Overlaps(target.dirty_start, target.dirty_end, first, end)) continue;
    // Such a texture takes its texels from the top byte, which a 24-bit target does not hold. The
    // target stays dirty for a later reader.
    if (ReadsTopByte(texture_format) && Is24BitFormat(target.format)) continue;
    WriteBackTarget(fe, target);
  }
}

// The CPU side wrote [first, end): targets over it lack that.
void StaleTargetsOver(GpuFrontEndState& fe, u32 first, u32 end) {
  for (auto& [key, target] : fe.targets.all()) {
    if (target.pixel_width == 0 ||
        !Overlaps(target.first_block, target.allocated_end_block, first, end))
      continue;
    // The write begins behind what was drawn, so the image's drawn pixels still hold and no reload
    // is asked for; the flag alone records that memory past them has changed.
    if (target.drawn_part_end_block <= first) {
      target.past_drawn_part = true;
    } else {
      MarkTargetStale(fe, target, ReloadReason::kMemoryWritten, first, end, nullptr, false);
    }
  }
  DropTexturesOverBlocks(fe, first, end);
}

// Gives up whatever the GPU holds for these blocks, so a caller that still needs those bytes must
// read them back first, as MemoryForCpu does.
void MarkCpuNewer(GpuFrontEndState& fe, u32 first, u32 end) {
  for (u32 block = first; block < std::min(end, kBlocks); ++block) {
    fe.blocks.state[block] = BlockState::kCpuNewer;
    fe.blocks.upper_written[block] = false;
  }
}

// Overwrite marks from earlier transfers are cleared, since they describe the contents before this
// write. `upper` can set upper_written but not clear it: a 24-bit write leaves the top byte, and
// so the existing mark, as it was.
void MarkGpuNewer(GpuFrontEndState& fe, u32 first, u32 end, bool upper) {
  for (u32 block = first; block < std::min(end, kBlocks); ++block) {
    fe.blocks.state[block] = BlockState::kGpuNewer;
    fe.blocks.channels[block] = 0;
    if (upper) fe.blocks.upper_written[block] = true;
  }
}

// The bits of a pixel of a format that a transfer can patch, at the pixel's lowest address.
std::optional<u32> PatchMask(u32 psm) {
  switch (psm) {
    case 0x00:
    case 0x30: return 0xFFFFFFFF;
    case 0x01:
    case 0x31: return 0xFFFFFF;
    case 0x02:
    case 0x0A:
    case 0x32:
    case 0x3A: return 0xFFFF;
    case 0x13: return 0xFF;
    case 0x14: return 0xF;
    default: return std::nullopt;
  }
}

// Step through the cells of a transfer into blocks that the GPU keeps: each whole cell of 8 rows
// and 8 (16-bit: 16) columns that it covers marks its block's channels as overwritten.
void MarkOverwrittenChannels(GpuFrontEndState& fe) {
  // Reads the transfer from fe.blocks, so OnGsMemoryWritten must have stored it by now.
  const TransferCopy& t = fe.blocks.transfer;
  u8 bits = 0;
  u32 step = 8;
  switch (t.dpsm) {
    case 0x00: bits = channel_bits::kAll; break;
    case 0x01: bits = channel_bits::kColour24; break;
    case 0x02:
    case 0x0A:
      bits = channel_bits::kColour16;
      step = 16;
      break;
    default: return;
  }
  if (t.dbw == 0 || t.rrw < 8 || t.rrh < 2) return;
  const auto psm = static_cast<gs::Psm>(t.dpsm);
  // A cell counts when it starts inside the transfer and its first two rows and first 8 columns
  // are covered. With dsay 4 and rrh 6, row 0 is skipped as it starts before 4, and row 8 counts
  // because 8 + 2 <= 10.
  for (u32 row = t.dsay / 8 * 8; row + 2 <= t.dsay + t.rrh; row += 8) {
    if (row < t.dsay) continue;
    for (u32 column = t.dsax / step * step; column + 8 <= t.dsax + t.rrw; column += step) {
      if (column < t.dsax) continue;
      const u32 block =
          gs::PixelAddressFast(t.dbp, t.dbw, column % 2048, row % 2048, psm) / gs::kBlockBytes;
      if (fe.blocks.state[block] == BlockState::kGpuNewer) fe.blocks.channels[block] |= bits;
    }
  }
}

bool IsCopyFormat(u32 psm) {
  switch (psm) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x0A:
    case 0x13:
    case 0x14:
    case 0x1B:
    case 0x24:
    case 0x2C:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x3A: return true;
    default: return false;
  }
}

// PS2HOST_GPU_WRITE_LOG: a read-back that a CPU write needs, and the images over its blocks.
void LogReadBackForWrite(GpuFrontEndState& fe, u32 first, u32 end) {
  const TransferCopy& t = fe.blocks.transfer;
  std::fprintf(
      stderr,
      "[gpu] blocks %X-%X back to the CPU for a write: bp %X bw %u psm %02X at %u,%u %ux%u\n",
      first, end, t.dbp, t.dbw, t.dpsm, t.dsax, t.dsay, t.rrw, t.rrh);
  for (const auto& [key, target] : fe.targets.all()) {
    // Lists the images whose area contains the first block of the run; one that begins further
    // inside the run is not printed.
    if (first < target.first_block || first >= target.allocated_end_block) continue;
    std::fprintf(stderr,
                 "[gpu]   over image %s %X/%u/%02X %ux%u blocks %X-%X (to %X), dirty %X-%X\n",
                 target.IsDepth() ? "Z" : "C", target.base, target.width, target.format,
                 target.pixel_width, target.height, target.first_block, target.drawn_part_end_block,
                 target.allocated_end_block, target.dirty_start, target.dirty_end);
  }
}

}  // namespace

// Narrows the copy to the rows of the dirty blocks and the page columns drawn, brings the GPU's
// memory up to date beneath it, and lets the renderer copy the image. The dirty state is reset
// whether or not the renderer had something to write, but the blocks become the GPU's only if it
// did.
void WriteBackTarget(GpuFrontEndState& fe, GpuTarget& target) {
  const ProfileZone zone(Zone::kGpuMemoryInStep);
  const TraceSpan span("sync: a write-back");
  fe.NewMemoryGeneration();
  target.dirty = false;

  const u32 fbw = target.Fbw();
  u32 first_column = 0;
  u32 end_column = target.drawn_width;
  // Finds the page columns that were drawn. With first page 100 and fbw 10, drawn pages 112 and
  // 123 lie in columns 2 and 3, so pixels 128 to 256 are copied. An area that runs past the end of
  // memory keeps the full width.
  if (target.drawn_pages.any() && target.allocated_end_block <= kBlocks) {
    u32 lowest = kNoBlock;
    u32 highest = 0;
    bool before = false;
    for (u32 page = 0; page < kPages; ++page) {
      if (!target.drawn_pages[page]) continue;
      // Subtracting the first page would wrap below zero here, so the column is unknown and the
      // full width is taken.
      if (page < target.FirstPage()) {
        before = true;
        break;
      }
      lowest = std::min(lowest, (page - target.FirstPage()) % fbw);
      highest = std::max(highest, (page - target.FirstPage()) % fbw);
    }
    if (!before) {
      first_column = 64 * lowest;
      end_column = std::min(target.drawn_width, 64 * (highest + 1));
    }
  }
  target.drawn_pages.reset();
  // The next draw must mark the target dirty again, even inside the same pages.
  target.last_rect_valid = false;

  const u32 shift = Is16BitFormat(target.format) ? 6 : 5;
  const u32 row_blocks = fbw * kBlocksPerPage;
  const u32 start = std::max(target.dirty_start, target.first_block);
  // Blocks become page rows, then pixel rows by the shift. With fbw 10 a page row is 320 blocks;
  // in a 32-bit format a dirty start 700 blocks in gives page row 2, pixel row 64.
  const u32 first_row = (start - target.first_block) / row_blocks << shift;
  const u32 end_row =
      std::min(target.drawn_height, (target.dirty_end - target.first_block) / row_blocks << shift);
  // The whole dirty range is marked as the GPU's below, including bytes that the copy leaves
  // alone. CPU changes there must be in the GPU's copy first, or they would be lost at the next
  // read-back.
  SyncBlocks(fe, target.dirty_start, target.dirty_end, true);
  if (fe.model().trace().enabled) {
    std::fprintf(stderr, "[gpu] write-back %s %X/%u/%02X rows %u-%u cols %u\n",
                 target.IsDepth() ? "Z" : "C", target.base, target.width, target.format, first_row,
                 end_row, target.drawn_width);
  }
  ps2gpu::GsRenderer& gpu = fe.gpu();
  const bool written =
      target.IsDepth()
          ? gpu.DepthToMemory(target.base, target.pixel_width, target.height, target.width,
                              target.format, end_column, end_row, first_row, first_column)
          : gpu.TargetToMemory(target.base, target.width, target.format, end_column, end_row,
                               first_row, first_column);
  if (written) {
    ++fe.counters.write_backs;
    MarkGpuNewer(fe, target.dirty_start, target.dirty_end, !Is24BitFormat(target.format));
  } else if (fe.model().trace().enabled) {
    std::fprintf(stderr, "[gpu]   (nothing to write back)\n");
  }
  // An empty range with its start above its end, which Overlaps finds to meet nothing.
  target.dirty_start = kNoBlock;
  target.dirty_end = 0;
}

// Moves the blocks that are newer on the other side, run by run, and marks them equal. Blocks in
// the remaining state are left alone: a send does not touch kGpuNewer blocks, and a read-back does
// not touch kCpuNewer ones.
void SyncBlocks(GpuFrontEndState& fe, u32 first_block, u32 end_block, bool to_gpu) {
  if (to_gpu) {
    ForEachRun(fe, first_block, end_block, BlockState::kCpuNewer, [&](u32 first, u32 end) {
      fe.gpu().MemoryWrite(first, end, BlockBytes(fe, first));
      std::fill(&fe.blocks.state[first], &fe.blocks.state[first] + (end - first),
                BlockState::kEqual);
      fe.counters.blocks_sent += end - first;
    });
    return;
  }
  ForEachRun(fe, first_block, end_block, BlockState::kGpuNewer, [&](u32 first, u32 end) {
    // A read that fails leaves the blocks to the GPU: old bytes must not pass for new ones.
    static constexpr const char* kReadBackSpans[] = {"GPU to CPU: a texture", "GPU to CPU: a read",
                                                     "GPU to CPU: a write"};
    const TraceSpan span(kReadBackSpans[static_cast<u32>(fe.blocks.reason) % 3]);
    if (!fe.gpu().MemoryRead(first, end, BlockBytes(fe, first))) {
      std::fprintf(stderr, "[gpu] blocks %X-%X could not be read back from the GPU\n", first, end);
      // Leaves this run alone; the runs after it are still tried.
      return;
    }
    for (u32 block = first; block < end; ++block) {
      fe.blocks.state[block] = BlockState::kEqual;
      fe.blocks.upper_written[block] = false;
    }
    if (fe.switches.write_log && fe.blocks.reason == SyncReason::kWrite)
      LogReadBackForWrite(fe, first, end);
    fe.counters.blocks_read += end - first;
    // Indexed by the reason that the entry point stored last, so it has to be set before the sync
    // starts.
    fe.counters.bytes_read[static_cast<u32>(fe.blocks.reason)] += u64{end - first} * kBlockBytes;
  });
}

// Newest data moves outward in order: pending patches, target images into the GPU's memory, then
// that memory to the CPU. For a write the blocks then pass to the CPU, and targets and textures
// over them are made stale.
void MemoryForCpu(GpuFrontEndState& fe, u32 first_block, u32 end_block, bool for_write,
                  u32 texture_format) {
  const ProfileZone zone(Zone::kGpuMemoryInStep);
  const TraceSpan span("sync: memory for the CPU");
  fe.NewMemoryGeneration();
  // The pixels of a pending patch exist only in the CPU's copy, in blocks still marked kGpuNewer.
  // Reading those blocks back first would overwrite them with older bytes.
  FlushMemoryPatches(fe);
  // A write may change any byte, so the exemption for textures that read the top byte does not
  // apply to it.
  WriteBackOverlapping(fe, first_block, end_block, for_write ? ~0u : texture_format);
  SyncBlocks(fe, first_block, end_block, false);
  if (!for_write) return;
  MarkCpuNewer(fe, first_block, end_block);
  StaleTargetsOver(fe, first_block, end_block);
}

void DropTexturesOverBlocks(GpuFrontEndState& fe, u32 first_block, u32 end_block) {
  // The generation moves only if a texture was really dropped.
  if (fe.textures.DropOverBlocks(first_block, end_block) > 0) fe.NewMemoryGeneration();
}

// Walks the last transfer's pixels again, gathers a bit mask for each 32-bit word inside the
// pending blocks, and sends those words with their masks. The transfer's data must already be in
// the CPU's copy, because the values are taken from there now.
void FlushMemoryPatches(GpuFrontEndState& fe) {
  if (fe.blocks.pending.empty()) return;
  std::vector<u32> blocks = std::move(fe.blocks.pending);
  fe.blocks.pending.clear();
  // Several write calls can queue the same block, and the binary search below needs a sorted list.
  std::ranges::sort(blocks);
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  const TransferCopy& t = fe.blocks.transfer;
  const std::optional<u32> pixel_mask = PatchMask(t.dpsm);
  if (!pixel_mask) return;

  const auto psm = static_cast<gs::Psm>(t.dpsm);
  std::map<u32, u32> masks;  // by word
  for (u32 y = t.dsay; y < t.dsay + t.rrh; ++y) {
    for (u32 x = t.dsax; x < t.dsax + t.rrw; ++x) {
      bool high_nibble = false;
      const u32 address = gs::PixelAddressFast(t.dbp, t.dbw, x % 2048, y % 2048, psm, &high_nibble);
      if (!std::ranges::binary_search(blocks, address / gs::kBlockBytes)) continue;
      // A 4-bit pixel in the high half of byte 6 is shifted by 6 % 4 * 8 + 4 = 20, so its mask is
      // 0xF00000 in word 1. Pixels that share a word are joined into one patch.
      const u32 shift = address % 4 * 8 + (high_nibble ? 4 : 0);
      masks[address / 4] |= *pixel_mask << shift;
    }
  }
  if (masks.empty()) return;
  std::vector<ps2gpu::MemoryPatch> patches;
  patches.reserve(masks.size());
  const u32* memory = fe.model().memory().words();
  for (const auto& [word, mask] : masks)
    patches.push_back({.address = word, .value = memory[word], .mask = mask});
  fe.gpu().PatchMemory(patches.data(), patches.size());
  fe.counters.patched_words += patches.size();
  ++fe.counters.patch_batches;
}

void FlushGpuRenderer() {
  if (GpuFrontEndState* fe = FrontEnd()) FlushMemoryPatches(*fe);
}

// Called with how far each block is covered by a transfer. Nothing is read back: a block written
// whole needs no old bytes, and a block written in part stays with the GPU if the GPU's copy is
// newer.
void OnGsMemoryWritten(GpuFrontEndState& fe, u32 first_block, u32 end_block,
                       std::span<const gs::Coverage> kinds) {
  fe.blocks.reason = SyncReason::kWrite;
  fe.NewMemoryGeneration();
  // Patches of the previous transfer are worked out from blocks.transfer, which is replaced below.
  FlushMemoryPatches(fe);
  end_block = std::min<u32>(end_block, first_block + static_cast<u32>(kinds.size()));
  // Shrinks the range to the touched blocks, though gaps inside remain. From block 100, the kinds
  // untouched, part, untouched, whole give 101 to 104.
  u32 first = end_block;
  u32 end = first_block;
  for (u32 block = first_block; block < end_block; ++block) {
    if (kinds[block - first_block] == gs::Coverage::kUntouched) continue;
    first = std::min(first, block);
    end = block + 1;
  }
  if (first >= end) return;
  // Must come before the ownership test: a write-back turns blocks into kGpuNewer, and
  // partly_on_gpu has to see that.
  WriteBackOverlapping(fe, first, end, ~0u);

  const gs::BitBltBuf bitbltbuf = gs::BitBltBuf::Decode(fe.model().registers().bitbltbuf);
  const gs::TrxPos trxpos = gs::TrxPos::Decode(fe.model().registers().trxpos);
  const gs::TrxReg trxreg = gs::TrxReg::Decode(fe.model().registers().trxreg);
  fe.blocks.transfer = {bitbltbuf.dbp,
                        bitbltbuf.dbw,
                        static_cast<u32>(bitbltbuf.dpsm),
                        trxpos.dsax,
                        trxpos.dsay,
                        trxreg.rrw,
                        trxreg.rrh,
                        1};

  // A block that the GPU owns and that the transfer writes in part stays the GPU's: once the
  // transfer is in, the pixels it wrote are patched into the GPU's copy. Every other block that
  // it writes is the CPU's.
  const auto partly_on_gpu = [&](u32 block) {
    return kinds[block - first_block] == gs::Coverage::kPart &&
           fe.blocks.state[block] == BlockState::kGpuNewer;
  };
  const u32 capped_end = std::min(end, kBlocks);
  for (u32 block = first; block < capped_end; ++block)
    if (partly_on_gpu(block)) fe.blocks.pending.push_back(block);
  if (!fe.blocks.pending.empty()) MarkOverwrittenChannels(fe);
  for (u32 block = first; block < capped_end; ++block) {
    if (kinds[block - first_block] == gs::Coverage::kUntouched || partly_on_gpu(block)) continue;
    fe.blocks.state[block] = BlockState::kCpuNewer;
    fe.blocks.upper_written[block] = false;
  }
  StaleTargetsOver(fe, first, end);
}

// Returns true if the GPU loaded the CLUT itself, false if the load is left to the GS model. The
// GPU takes it only when it holds newer bytes of the CLUT's memory, in a dirty target or in a
// block.
bool SyncClutLoad(GpuFrontEndState& fe, u64 tex0_word, u64 texclut) {
  fe.NewMemoryGeneration();
  const gs::Tex0 tex0 = gs::Tex0::Decode(tex0_word);
  const u32 psm = static_cast<u32>(tex0.psm);
  const bool eight_bit = psm == 0x13 || psm == 0x1B;
  const bool four_bit = psm == 0x14 || psm == 0x24 || psm == 0x2C;
  const u32 csa = tex0.csm == gs::ClutStorage::kCsm2 ? 0 : tex0.csa;
  // One bit for each 16-entry part: an 8-bit texture uses all 16, a 4-bit one the part that csa
  // names. A csa of 17 gives 17 & 15 = 1, so bit 1.
  const u32 parts = eight_bit ? 0xFFFF : four_bit ? 1u << (csa & 15) : 0;
  const auto on_cpu = [&] {
    fe.blocks.clut_on_cpu |= parts;
    fe.blocks.clut_on_gpu &= ~parts;
    return false;
  };
  if (tex0.csm == gs::ClutStorage::kCsm2 || !(eight_bit || four_bit)) return on_cpu();

  const u32 cpsm = static_cast<u32>(tex0.cpsm);
  const bool clut16 = (cpsm & 7) == 2;
  const u32 first = tex0.cbp;
  // 256 entries take 1024 bytes, 4 blocks, or 2 blocks with 16-bit entries; 16 entries fit in one
  // block.
  const u32 end = std::min(kBlocks, first + (eight_bit ? (clut16 ? 2 : 4) : 1));
  bool dirty_over = false;
  for (const auto& [key, target] : fe.targets.all())
    dirty_over |= target.dirty && Overlaps(target.dirty_start, target.dirty_end, first, end);
  if (!dirty_over) {
    bool on_gpu = false;
    for (u32 block = first; block < end; ++block)
      on_gpu |= fe.blocks.state[block] == BlockState::kGpuNewer;
    if (!on_gpu) return on_cpu();
  }

  const ProfileZone zone(Zone::kGpuMemoryInStep);
  const TraceSpan span("sync: a CLUT load");
  WriteBackOverlapping(fe, first, end, ~0u);
  SyncBlocks(fe, first, end, true);
  const gs::Texa texa = gs::Texa::Decode(fe.model().registers().texa);
  (void)texclut;
  fe.gpu().LoadClut({.cbp = tex0.cbp,
                     .cpsm = cpsm,
                     .csa = csa,
                     .eight_bit = eight_bit ? 1u : 0u,
                     .texa_lo = texa.ta0 | (texa.aem ? 1u << 15 : 0),
                     .ta1 = texa.ta1});
  fe.blocks.clut_on_gpu |= parts;
  fe.blocks.clut_on_cpu &= ~parts;
  ++fe.counters.clut_loads;
  return true;
}

// Returns false when the copy is left to the GS model: switched off, unsupported, out of bounds,
// or with neither side drawn on the GPU.
bool SyncLocalCopy(GpuFrontEndState& fe, u64 bitbltbuf_word, u64 trxpos_word, u64 trxreg_word) {
  static const bool off = [] {
    const char* value = std::getenv("PS2HOST_GPU_LOCAL_COPY");
    return value && std::strcmp(value, "0") == 0;
  }();
  if (off || !fe.renderer || !fe.gpu().HasLocalCopy()) return false;
  const gs::BitBltBuf b = gs::BitBltBuf::Decode(bitbltbuf_word);
  const gs::TrxPos p = gs::TrxPos::Decode(trxpos_word);
  const gs::TrxReg r = gs::TrxReg::Decode(trxreg_word);
  const u32 spsm = static_cast<u32>(b.spsm);
  const u32 dpsm = static_cast<u32>(b.dpsm);
  if (r.rrw == 0 || r.rrh == 0 || u64{r.rrw} * r.rrh > 0x200000) return false;
  if (!IsCopyFormat(spsm) || !IsCopyFormat(dpsm)) return false;

  struct Side {
    u32 base, width, psm, x, y, first, end;
  };
  // Finds the blocks of the page rows that a rectangle touches. For format 0x13 with bw 10, a page
  // row is 5 pages or 160 blocks; y 70 with 100 rows gives page rows 1 to 3, so base + 160 to base
  // + 480. A rectangle that would wrap yields nothing.
  const auto side = [&](u32 base, u32 bw, u32 psm, u32 x, u32 y) -> std::optional<Side> {
    const bool small = psm == 0x13 || psm == 0x14;
    const u32 width = std::max<u32>(small ? bw / 2 : bw, 1);
    const u32 page_width = small ? 128 : 64;
    const u32 page_height = psm == 0x14 ? 128 : psm == 0x13 || Is16BitFormat(psm) ? 64 : 32;
    if (x + r.rrw > std::min(page_width * width, 2048u) || y + r.rrh > 2048) return std::nullopt;
    const u32 first = base + y / page_height * width * kBlocksPerPage;
    const u32 end = base + (y + r.rrh + page_height - 1) / page_height * width * kBlocksPerPage;
    if (first > kBlocks || end > kBlocks) return std::nullopt;
    return Side{base, width, psm, x, y, first, end};
  };
  const auto source = side(b.sbp, b.sbw, spsm, p.ssax, p.ssay);
  const auto dest = side(b.dbp, b.dbw, dpsm, p.dsax, p.dsay);
  if (!source || !dest) return false;
  if (!IsMemoryDrawnOnGpu(fe, source->first, source->end, spsm) &&
      !IsMemoryDrawnOnGpu(fe, dest->first, dest->end, dpsm))
    return false;

  const ProfileZone zone(Zone::kGpuMemoryInStep);
  const TraceSpan span("sync: GPU local copy");
  fe.NewMemoryGeneration();
  FlushMemoryPatches(fe);
  // The destination range is marked as the GPU's as a whole, while the copy fills just a rectangle
  // in it. Its old pixels must therefore be in the GPU's memory too, from targets here and from
  // the CPU two steps below.
  WriteBackOverlapping(fe, dest->first, dest->end, ~0u);
  WriteBackOverlapping(fe, source->first, source->end, spsm);
  SyncBlocks(fe, source->first, source->end, true);
  SyncBlocks(fe, dest->first, dest->end, true);
  fe.gpu().LocalCopy(
      {b.sbp, b.sbw, spsm, p.ssax, p.ssay, b.dbp, b.dbw, dpsm, p.dsax, p.dsay, r.rrw, r.rrh});
  MarkGpuNewer(fe, dest->first, dest->end, !Is24BitFormat(dpsm));
  StaleTargetsOver(fe, dest->first, dest->end);
  ++fe.counters.local_copies;
  return true;
}

void SyncMemoryForCpu(u32 first_block, u32 end_block, bool for_write) {
  GpuFrontEndState* fe = FrontEnd();
  if (!fe) return;
  fe->blocks.reason = for_write ? SyncReason::kWrite : SyncReason::kRead;
  MemoryForCpu(*fe, first_block, end_block, for_write, ~0u);
}

void OnGsMemoryWritten(u32 first_block, u32 end_block, std::span<const gs::Coverage> kinds) {
  if (GpuFrontEndState* fe = FrontEnd()) OnGsMemoryWritten(*fe, first_block, end_block, kinds);
}

bool SyncClutLoad(u64 tex0, u64 texclut) {
  GpuFrontEndState* fe = FrontEnd();
  return fe && SyncClutLoad(*fe, tex0, texclut);
}

bool SyncLocalCopy(u64 bitbltbuf, u64 trxpos, u64 trxreg) {
  GpuFrontEndState* fe = FrontEnd();
  return fe && SyncLocalCopy(*fe, bitbltbuf, trxpos, trxreg);
}

}  // namespace ps2host
