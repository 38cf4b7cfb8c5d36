// The textures that the renderer holds for textures in GS memory, with the page index through
// which memory writes find them and the recency list by which they are evicted. GS thread.
#pragma once

#include <array>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/gpu_frontend/textures/texture_entry.h"

namespace ps2host::gpu_frontend {

struct IndexedTexture {
  u32 first_block = 0;
  u32 end_block = 0;
  u64 key = 0;
};

class TextureCache {
 public:
  struct Slot {
    TextureEntry entry;
    std::list<u64>::iterator recency;
  };

  // The entry of the key and whether it is new; a used entry moves to the front.
  std::pair<TextureEntry*, bool> Use(u64 key);
  TextureEntry* Find(u64 key);
  void Erase(u64 key);
  // The least recently used key, or nothing when empty.
  std::optional<u64> Oldest() const;
  size_t size() const { return slots_.size(); }

  // Adds the entry to the lists of the pages that its blocks span, once.
  void IndexTexturePages(u64 key, TextureEntry& entry);
  void UnindexTexturePages(u64 key, TextureEntry& entry);
  // Every indexed entry whose blocks overlap [first, end) loses its valid flag and its place in
  // the index. Returns how many did.
  size_t DropOverBlocks(u32 first, u32 end);

  // Kept versions by (key, content hash): storing one replaces none, so a stored one under the
  // same pair must be taken first. Their bytes count in `kept_bytes`.
  void Keep(u64 key, u64 content, const KeptTexture& texture);
  std::optional<KeptTexture> TakeKept(u64 key, u64 content);
  std::optional<KeptTexture> TakeOldestKept();
  std::vector<KeptTexture> TakeAllKept();
  size_t kept() const { return kept_.size(); }

  void Clear();

  u64 next_identifier = 1;
  u64 live_bytes = 0;
  u64 budget = 0;  // 0 until first asked of the renderer
  u64 content_hits = 0;
  u64 rebuilds = 0;
  u64 kept_bytes = 0;
  u64 kept_generation = 0;  // the texture settings the kept versions were made under

 private:
  std::unordered_map<u64, Slot> slots_;
  std::list<u64> recency_;  // front: most recently used
  std::array<std::vector<IndexedTexture>, kPages> pages_;
  using KeptKey = std::pair<u64, u64>;
  struct KeptSlot {
    KeptTexture texture;
    std::list<KeptKey>::iterator recency;
  };
  std::map<KeptKey, KeptSlot> kept_;
  std::list<KeptKey> kept_recency_;  // front: most recently kept
};

}  // namespace ps2host::gpu_frontend
