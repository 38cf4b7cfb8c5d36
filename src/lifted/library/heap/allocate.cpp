// Finding a chunk: in the request's own bin, the last remainder, any larger bin, and then the top.
#include "lifted/library/heap/arena.h"
#include "lifted/library/support/routines.h"

namespace lifted {

using namespace heap;

namespace {

// Takes a listed chunk, and keeps what is over as the remainder if that can be a chunk.
Chunk Take(Chunk chunk, u32 size) {
  BinRemove(chunk);
  const u32 spare = chunk->Size() - size;
  if (spare < MinChunkSize) {
    MarkInUse(chunk);
  } else {
    chunk->Resize(size);
    TagFree(Following(chunk), spare);
    KeepAsRemainder(Following(chunk));
  }
  return chunk;
}

Chunk SmallestThatFits(u32 bin, u32 size) {
  const Chunk head = BinHead(bin);
  for (Chunk chunk = head->prev_free; chunk != head; chunk = chunk->prev_free) {
    LoopHead();
    if (chunk->Size() >= size) return chunk;
  }
  return nullptr;
}

// Sizes are multiples of 16, so the odd small bins are never used.
u32 NextBin(u32 bin) { return bin < SmallChunkLimit / 8 - 1 ? bin + 2 : bin + 1; }

bool BinsAreEmpty(u32 first, u32 end) {
  for (u32 bin = first; bin < end; ++bin) {
    if (BinHead(bin)->next_free != BinHead(bin)) return false;
  }
  return true;
}

Chunk SearchBins(u32 first_bin, u32 size) {
  for (u32 bit = first_bin / kBinsPerMapBit; bit < 32; ++bit) {
    if (!(Arena->bin_map >> bit & 1)) continue;
    const u32 block = bit * kBinsPerMapBit;
    const u32 start = block < first_bin ? first_bin : block;
    for (u32 bin = start; bin < block + kBinsPerMapBit; bin = NextBin(bin)) {
      if (const Chunk chunk = SmallestThatFits(bin, size)) return Take(chunk, size);
    }
    if (BinsAreEmpty(block, start)) Arena->bin_map &= ~(1u << bit);
  }
  return nullptr;
}

Chunk TakeFromTop(Ptr<ReentrancyRecord> owner, u32 size) {
  const auto fits = [size] { return Arena->top_chunk->Size() >= size + MinChunkSize; };
  if (!fits()) HeapExtendTop(owner, size);
  if (!fits()) return nullptr;
  const Chunk chunk = Arena->top_chunk;
  CutOffTop(chunk, chunk->Size(), size);
  return chunk;
}

Chunk FindChunk(Ptr<ReentrancyRecord> owner, u32 size) {
  const u32 bin = BinIndex(size);
  const Chunk closest = SmallestThatFits(bin, size);
  if (closest && closest->Size() - size < MinChunkSize) return Take(closest, size);

  if (const Chunk remainder = RemainderList()->next_free; remainder != RemainderList()) {
    if (remainder->Size() >= size) return Take(remainder, size);
    BinRemove(remainder);
    BinInsert(remainder);
  }
  const Chunk listed = SearchBins(closest ? bin : NextBin(bin), size);
  return listed ? listed : TakeFromTop(owner, size);
}

}  // namespace

// The game has one thread that uses the heap.
void HeapLock::Body(Ptr<ReentrancyRecord>) {}
void HeapUnlock::Body(Ptr<ReentrancyRecord>) {}

Ptr<void> HeapAllocate::Body(Ptr<ReentrancyRecord> owner, u32 bytes) {
  const u32 size = ChunkSizeFor(bytes);
  if (size == 0) return nullptr;
  HeapLock(owner);
  const Chunk chunk = FindChunk(owner, size);
  HeapUnlock(owner);
  return chunk ? &chunk->data : nullptr;
}

Ptr<void> HeapAllocateZeroed::Body(Ptr<ReentrancyRecord> owner, u32 count, u32 size) {
  if (u64{count} * size > UINT32_MAX) return nullptr;
  const Ptr<void> block = HeapAllocate(owner, count * size);
  if (block) MemoryFill(block, 0, ChunkOf(block)->UsableBytes());
  return block;
}

}  // namespace lifted
