// The heap is a row of chunks with boundary tags. Free chunks lie in bins by size, except the top
// chunk, which borders the break, and the remainder of the latest split, which is tried first so
// that consecutive requests get neighbouring blocks. No two free chunks adjoin.
#pragma once

#include "lifted/library/heap/routines.h"

namespace lifted::heap {

inline constexpr u32 MinChunkSize = 16;
inline constexpr u32 SmallChunkLimit = 512;  // Below this a bin holds one size only.
inline constexpr u32 HeapPageSize = 4096;
inline constexpr u32 PrecedingInUse = 1;
inline constexpr u32 kBinsPerMapBit = 4;

struct HeapChunk : Record {
  FIELD(0, preceding_size, u32);  // While the chunk below is in use, this is its last word.
  FIELD(4, size_word, u32);
  FIELD(8, data, u8[]);
  FIELD(8, next_free, Ptr<HeapChunk>);
  FIELD(12, prev_free, Ptr<HeapChunk>);

  u32 Size() const { return size_word & ~3u; }
  u32 UsableBytes() const { return Size() - 4; }
  bool FollowsFreeChunk() const { return !(size_word & PrecedingInUse); }
  void Resize(u32 size) const { size_word = (size_word & PrecedingInUse) | size; }
};
using Chunk = Ptr<HeapChunk>;

struct HeapArena : Record {
  FIELD(0x004, bin_map, u32);  // Bit b: bins 4b to 4b + 3 may hold a chunk.
  FIELD(0x008, top_chunk, Chunk);
  FIELD(0x408, release_threshold, u64);
  FIELD(0x410, growth_pad, u32);
  FIELD(0x418, break_start, Ptr<void>);  // kNoBreak until the first extension
  FIELD(0x420, peak_break_total, u64);
  FIELD(0x428, peak_total, u64);
  FIELD(0x430, break_total, i32);
};
GLOBAL(0x4C5F98, Arena, HeapArena);

inline constexpr Ptr<void> kNoBreak{UINT32_MAX};

// A bin's head poses as a chunk, of which only the two links exist.
inline Chunk BinHead(u32 index) { return Arena.As<HeapChunk>(8 * index); }
inline Chunk InitialTopChunk() { return BinHead(0); }
inline Chunk RemainderList() { return BinHead(1); }

inline Chunk ChunkOf(Ptr<void> block) { return block.As<HeapChunk>(-8); }
inline Chunk Following(Chunk chunk) { return chunk.PlusBytes(chunk->Size()); }
inline Chunk Preceding(Chunk chunk) { return chunk.PlusBytes(0 - chunk->preceding_size); }
inline bool IsFree(Chunk chunk) { return Following(chunk)->FollowsFreeChunk(); }
inline void MarkInUse(Chunk chunk) { Following(chunk)->size_word |= PrecedingInUse; }

// The chunk size that serves a request; 0 for one that is too large to round.
u32 ChunkSizeFor(u32 bytes);

u32 BinIndex(u32 size);
void BinInsert(Chunk chunk);
void BinRemove(Chunk chunk);
void KeepAsRemainder(Chunk chunk);

// Writes the size at both ends of a free chunk.
void TagFree(Chunk chunk, u32 size);

// Cuts `chunk`, which reaches to the break, down to `size` of its `total`; the rest is the top.
void CutOffTop(Chunk chunk, u32 total, u32 size);

}  // namespace lifted::heap
