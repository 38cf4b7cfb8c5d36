/*
 * Maintains the circular lists of free chunks and the size tags that allocation and release rely
 * on. A request is rounded to a chunk size, which selects a bin; insertion keeps that bin sorted
 * and sets its bit in the shared map. Removal works on links alone, so it serves the remainder's
 * list too, and leaves the map bit set.
 */
#include "lifted/library/heap/arena.h"

namespace lifted::heap {
namespace {

void LinkBefore(Chunk successor, Chunk chunk) {
  chunk->next_free = successor;
  chunk->prev_free = successor->prev_free;
  chunk->prev_free->next_free = chunk;
  successor->prev_free = chunk;
}

}  // namespace

// Adds 4 bytes for the size word and rounds up to 16: a request for 12 gives 16, and 13 gives 32.
u32 ChunkSizeFor(u32 bytes) {
  constexpr u32 kLargestRequest = 0x7FFFFFEC;
  return bytes > kLargestRequest ? 0 : (bytes + 19) & ~15u;
}

u32 BinIndex(u32 size) {
  struct Range {
    u32 limit, first_bin, shift;
  };
  constexpr Range kRanges[] = {{SmallChunkLimit, 0, 3}, {2560, 56, 6},     {10752, 91, 9},
                               {43520, 110, 12},        {174592, 119, 15}, {698880, 124, 18}};
  constexpr u32 kLastBin = 126;
  for (const Range& range : kRanges) {
    // For example, 600 falls in the second range: 56 + (600 >> 6) = 65.
    if (size < range.limit) return range.first_bin + (size >> range.shift);
  }
  return kLastBin;
}

// A bin is sorted by falling size, the newer of two equals first, and is searched from the back.
void BinInsert(Chunk chunk) {
  const u32 size = chunk->Size();
  const u32 index = BinIndex(size);
  const Chunk head = BinHead(index);
  Chunk successor = head->next_free;
  if (size < SmallChunkLimit || successor == head) Arena->bin_map |= 1u << index / kBinsPerMapBit;
  for (; successor != head && size < successor->Size(); successor = successor->next_free)
    LoopHead();
  LinkBefore(successor, chunk);
}

void BinRemove(Chunk chunk) {
  chunk->next_free->prev_free = chunk->prev_free;
  chunk->prev_free->next_free = chunk->next_free;
}

void KeepAsRemainder(Chunk chunk) { LinkBefore(RemainderList(), chunk); }

void TagFree(Chunk chunk, u32 size) {
  // The flag can be set outright, since the chunk below a free one is in use.
  chunk->size_word = size | PrecedingInUse;
  Following(chunk)->preceding_size = size;
}

void CutOffTop(Chunk chunk, u32 total, u32 size) {
  chunk->Resize(size);
  Arena->top_chunk = Following(chunk);
  Arena->top_chunk->size_word = (total - size) | PrecedingInUse;
}

}  // namespace lifted::heap
