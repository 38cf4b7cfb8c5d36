// Releasing and resizing, both of which merge a chunk with its free neighbours.
#include "lifted/library/heap/arena.h"
#include "lifted/library/support/routines.h"

namespace lifted {

using namespace heap;

namespace {

// The caller must not have the chunk in a list. Free neighbours are unlinked and added to `size`
// first, and the tags are written once at the end.
void Release(Ptr<ReentrancyRecord> owner, Chunk chunk) {
  const Chunk next = Following(chunk);
  u32 size = chunk->Size();
  bool holds_remainder = false;
  const auto absorb = [&](Chunk neighbour) {
    // If a neighbour was the remainder, the merged chunk takes over that role instead of going to
    // a bin.
    holds_remainder |= neighbour->next_free == RemainderList();
    BinRemove(neighbour);
    size += neighbour->Size();
  };
  if (chunk->FollowsFreeChunk()) {
    chunk = Preceding(chunk);
    absorb(chunk);
  }

  // A chunk that borders the top becomes part of it and enters no list.
  if (next == Arena->top_chunk) {
    chunk->size_word = (size + next->Size()) | PrecedingInUse;
    Arena->top_chunk = chunk;
    if (chunk->Size() >= Arena->release_threshold) HeapTrim(owner, Arena->growth_pad);
    return;
  }

  // Clears the flag in the chunk above, which marks this one as free.
  next->size_word = next->Size();
  if (IsFree(next)) absorb(next);
  TagFree(chunk, size);
  holds_remainder ? KeepAsRemainder(chunk) : BinInsert(chunk);
}

// Makes `chunk` one of `size` bytes in use, and releases what is over of its `total`.
Ptr<void> Settle(Ptr<ReentrancyRecord> owner, Chunk chunk, u32 total, u32 size) {
  chunk->Resize(total);
  // Must come while the chunk still spans `total`, so that the flag lands in the chunk after the
  // whole room.
  MarkInUse(chunk);
  if (total - size >= MinChunkSize) {
    chunk->Resize(size);
    Following(chunk)->size_word = (total - size) | PrecedingInUse;
    // HeapResize already holds the lock here and HeapFree takes it again, so the lock has to nest.
    HeapFree(owner, Following(chunk)->data);
  }
  return chunk->data;
}

// Tries the room from `start`, which is the chunk or the free one below it, to the end of the free
// one above it.
Ptr<void> GrowInPlace(Ptr<ReentrancyRecord> owner, Chunk chunk, Chunk start, u32 size) {
  const Chunk next = Following(chunk);
  const bool into_top = next == Arena->top_chunk;
  const bool into_next = !into_top && IsFree(next);
  const u32 total = BytesBetween(start, into_top || into_next ? Following(next) : next);
  // The top must keep at least a minimal chunk. Nothing has been changed yet, so the caller can
  // try another way.
  if (total < (into_top ? size + MinChunkSize : size)) return nullptr;

  if (into_next) BinRemove(next);
  if (start != chunk) {
    // The free chunk's links lie where its data begins, so it must be unlinked before the copy
    // overwrites them.
    BinRemove(start);
    MemoryCopy(start->data, chunk->data, chunk->UsableBytes());
  }
  if (!into_top) return Settle(owner, start, total, size);
  CutOffTop(start, total, size);
  return start->data;
}

// Tries the cheapest way first: the chunk itself, the room above it, the room below, which moves
// the data, and last a new block.
Ptr<void> Resize(Ptr<ReentrancyRecord> owner, Chunk chunk, u32 bytes) {
  const u32 size = ChunkSizeFor(bytes);
  if (size == 0) return nullptr;
  if (chunk->Size() >= size) return Settle(owner, chunk, chunk->Size(), size);
  if (const Ptr<void> grown = GrowInPlace(owner, chunk, chunk, size)) return grown;
  if (chunk->FollowsFreeChunk()) {
    if (const Ptr<void> grown = GrowInPlace(owner, chunk, Preceding(chunk), size)) return grown;
  }

  const Ptr<void> block = HeapAllocate(owner, bytes);
  if (!block) return nullptr;
  // The new block directly follows the old one, so the two are joined and no data moves.
  if (ChunkOf(block) == Following(chunk)) {  // The top was extended.
    return Settle(owner, chunk, chunk->Size() + ChunkOf(block)->Size(), size);
  }
  // The old size bounds the copy, and the old block is freed only afterwards.
  MemoryCopy(block, chunk->data, chunk->UsableBytes());
  HeapFree(owner, chunk->data);
  return block;
}

}  // namespace

void HeapFree::Body(Ptr<ReentrancyRecord> owner, Ptr<void> block) {
  if (!block) return;
  HeapLock(owner);
  Release(owner, ChunkOf(block));
  HeapUnlock(owner);
}

// A null result leaves the old block allocated and unchanged. A request for 0 bytes does not free
// it but shrinks it to the smallest chunk.
Ptr<void> HeapResize::Body(Ptr<ReentrancyRecord> owner, Ptr<void> block, u32 bytes) {
  if (!block) return HeapAllocate(owner, bytes);
  HeapLock(owner);
  const Ptr<void> resized = Resize(owner, ChunkOf(block), bytes);
  HeapUnlock(owner);
  return resized;
}

}  // namespace lifted
