/*
 * Holds the live entries by key in order of use, an index from memory pages to those entries, and
 * older versions of textures kept by key and content. A live entry is indexed once its blocks are
 * known, and a change to a range of blocks finds it through the pages. Nothing here calls the
 * renderer: whoever erases an entry or takes a kept texture must drop or reuse its identifier.
 */
#include "runtime/gpu_frontend/textures/texture_cache.h"

#include <algorithm>
#include <optional>

namespace ps2host::gpu_frontend {

std::pair<TextureEntry*, bool> TextureCache::Use(u64 key) {
  const auto found = slots_.find(key);
  if (found != slots_.end()) {
    // Splicing moves the list node itself, so the iterator stored in the slot stays valid.
    recency_.splice(recency_.begin(), recency_, found->second.recency);
    return {&found->second.entry, false};
  }
  recency_.push_front(key);
  Slot& slot = slots_[key];
  slot.recency = recency_.begin();
  return {&slot.entry, true};
}

TextureEntry* TextureCache::Find(u64 key) {
  const auto found = slots_.find(key);
  return found == slots_.end() ? nullptr : &found->second.entry;
}

void TextureCache::Erase(u64 key) {
  const auto found = slots_.find(key);
  if (found == slots_.end()) return;
  // Must come before the slot goes, since the entry's blocks tell which pages list the key.
  UnindexTexturePages(key, found->second.entry);
  recency_.erase(found->second.recency);
  slots_.erase(found);
}

std::optional<u64> TextureCache::Oldest() const {
  if (recency_.empty()) return std::nullopt;
  return recency_.back();
}

namespace {

// The pages from `first` up to `end`, at most the last page.
std::pair<u32, u32> PageSpan(u32 first, u32 end) {
  // `end` is exclusive, and an empty range counts as one block. With 32 blocks to a page, blocks
  // 30 up to 33 give pages 0 to 1, and 30 up to 32 give page 0 alone.
  const u32 last = (std::max(first + 1, end) - 1) / kBlocksPerPage;
  return {first / kBlocksPerPage, std::min(last, kPages - 1)};
}

}  // namespace

void TextureCache::IndexTexturePages(u64 key, TextureEntry& entry) {
  // The block range must stay as it is while the entry is indexed: unindexing works out the pages
  // from it again.
  if (entry.indexed) return;
  entry.indexed = true;
  if (entry.first_block >= kBlocks) return;
  const auto [first, last] = PageSpan(entry.first_block, entry.end_block);
  for (u32 page = first; page <= last; ++page)
    pages_[page].push_back({entry.first_block, entry.end_block, key});
}

void TextureCache::UnindexTexturePages(u64 key, TextureEntry& entry) {
  if (!entry.indexed) return;
  entry.indexed = false;
  if (entry.first_block >= kBlocks) return;
  const auto [first, last] = PageSpan(entry.first_block, entry.end_block);
  for (u32 page = first; page <= last; ++page)
    std::erase_if(pages_[page], [&](const IndexedTexture& indexed) { return indexed.key == key; });
}

size_t TextureCache::DropOverBlocks(u32 first, u32 end) {
  if (first >= end || first >= kBlocks) return 0;
  std::vector<u64> dropped;
  const auto [first_page, last_page] = PageSpan(first, end);
  for (u32 page = first_page; page <= last_page; ++page) {
    for (const IndexedTexture& indexed : pages_[page]) {
      if (!Overlaps(indexed.first_block, indexed.end_block, first, end)) continue;
      if (TextureEntry* entry = Find(indexed.key); entry && entry->valid) {
        // Clearing the flag also keeps a texture that spans several pages from being counted
        // twice.
        entry->valid = false;
        dropped.push_back(indexed.key);
      }
    }
  }
  // Done after the walk, because unindexing erases from the page lists that the loop above
  // iterates.
  for (const u64 key : dropped)
    if (TextureEntry* entry = Find(key)) UnindexTexturePages(key, *entry);
  return dropped.size();
}

// The caller must first take any version kept under the same pair, as ReuseKeptVersion does;
// otherwise its recency node and bytes would stay behind and its identifier be lost.
void TextureCache::Keep(u64 key, u64 content, const KeptTexture& texture) {
  kept_recency_.push_front({key, content});
  kept_[{key, content}] = {texture, kept_recency_.begin()};
  kept_bytes += texture.size;
}

std::optional<KeptTexture> TextureCache::TakeKept(u64 key, u64 content) {
  const auto found = kept_.find({key, content});
  if (found == kept_.end()) return std::nullopt;
  const KeptTexture texture = found->second.texture;
  kept_recency_.erase(found->second.recency);
  kept_.erase(found);
  kept_bytes -= std::min(kept_bytes, texture.size);
  return texture;
}

std::optional<KeptTexture> TextureCache::TakeOldestKept() {
  if (kept_recency_.empty()) return std::nullopt;
  const KeptKey oldest = kept_recency_.back();
  return TakeKept(oldest.first, oldest.second);
}

std::vector<KeptTexture> TextureCache::TakeAllKept() {
  std::vector<KeptTexture> all;
  while (std::optional<KeptTexture> texture = TakeOldestKept()) all.push_back(*texture);
  return all;
}

// The identifier counter is left alone, so old numbers are not handed out again. A zero budget
// makes ResolveTexture ask the renderer for it anew.
void TextureCache::Clear() {
  slots_.clear();
  recency_.clear();
  for (std::vector<IndexedTexture>& page : pages_) page.clear();
  kept_.clear();
  kept_recency_.clear();
  live_bytes = 0;
  kept_bytes = 0;
  budget = 0;
}

}  // namespace ps2host::gpu_frontend
