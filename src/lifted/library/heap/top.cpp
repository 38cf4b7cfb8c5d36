// Moving the break. Other code may move it too, so new memory need not adjoin the top chunk.
#include "lifted/library/heap/arena.h"
#include "lifted/library/streams/routines.h"

namespace lifted {

using namespace heap;

namespace {

// Makes memory that does not adjoin the top a new top, from 8 modulo 16 to a page boundary.
bool StartNewTop(Ptr<ReentrancyRecord> owner, Ptr<void> memory, u32 bytes) {
  if (Arena->break_start == kNoBreak) {
    Arena->break_start = memory;
  } else {
    Arena->break_total += BytesBetween(Following(Arena->top_chunk), memory);
  }
  const Chunk top = ChunkOf(memory.PlusBytes(8).AlignedUp(16));
  const u32 correction =
      BytesBetween(memory, top) + HeapPageSize - (top.address + bytes) % HeapPageSize;
  const Ptr<void> end = HeapBreakChecked(owner, correction);
  if (end == kNoBreak) return false;

  Arena->break_total += correction;
  top->size_word = (BytesBetween(top, end) + correction) | PrecedingInUse;
  Arena->top_chunk = top;
  return true;
}

// Ends the old top with two tiny chunks in use, so that nothing merges across the gap.
bool RetireOldTop(Ptr<ReentrancyRecord> owner, Chunk old) {
  constexpr u32 FencePost = 4 | PrecedingInUse;
  if (old->size_word < MinChunkSize) {
    Arena->top_chunk->size_word = PrecedingInUse;  // No room for them: the new top is not used.
    return false;
  }
  old->Resize((old->size_word - 12) & ~15u);
  const Chunk fence = Following(old);
  fence->size_word = FencePost;
  Following(fence)->size_word = FencePost;
  if (old->Size() >= MinChunkSize) HeapFree(owner, old->data);
  return true;
}

bool GiveBackPages(Ptr<ReentrancyRecord> owner, u32 pad) {
  const Chunk top = Arena->top_chunk;
  const i64 spare = i64{top->Size()} - pad - MinChunkSize - 1;
  if (spare < HeapPageSize || HeapBreakChecked(owner, 0) != Following(top)) return false;

  const i32 bytes = static_cast<i32>(spare - spare % HeapPageSize);
  if (HeapBreakChecked(owner, -bytes) != kNoBreak) {
    top->size_word = (top->Size() - bytes) | PrecedingInUse;
    Arena->break_total -= bytes;
    return true;
  }
  const Ptr<void> end = HeapBreakChecked(owner, 0);
  if (BytesBetween(top, end) >= static_cast<i32>(MinChunkSize)) {
    Arena->break_total = BytesBetween(Arena->break_start, end);
    top->size_word = BytesBetween(top, end) | PrecedingInUse;
  }
  return false;
}

}  // namespace

// The caller sees a failure in a top chunk that is still too small.
void HeapExtendTop::Body(Ptr<ReentrancyRecord> owner, u32 chunk_bytes) {
  const Chunk old = Arena->top_chunk;
  const bool had_top = old != InitialTopChunk();
  u32 bytes = chunk_bytes + Arena->growth_pad + MinChunkSize;
  if (Arena->break_start != kNoBreak) bytes = (bytes + HeapPageSize - 1) & ~(HeapPageSize - 1);
  if (bytes > INT32_MAX) return;  // It would lower the break.

  const Ptr<void> memory = HeapBreakChecked(owner, bytes);
  if (memory == kNoBreak || (had_top && memory.address < Following(old).address)) return;
  Arena->break_total += bytes;
  if (memory.address == Following(old).address) {
    old->size_word = (old->Size() + bytes) | PrecedingInUse;
  } else if (!StartNewTop(owner, memory, bytes) || (had_top && !RetireOldTop(owner, old))) {
    return;
  }

  const u64 total = Arena->break_total;
  if (Arena->peak_break_total < total) Arena->peak_break_total = total;
  if (Arena->peak_total < total) Arena->peak_total = total;
}

bool HeapTrim::Body(Ptr<ReentrancyRecord> owner, u32 pad) {
  HeapLock(owner);
  const bool trimmed = GiveBackPages(owner, pad);
  HeapUnlock(owner);
  return trimmed;
}

}  // namespace lifted
