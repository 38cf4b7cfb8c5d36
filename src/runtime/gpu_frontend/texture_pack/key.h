// The key by which a texture pack knows a game texture, computed from what the GS would sample,
// and the file-name stem that spells it. Both are a file format: pack files and texture dumps must
// match them bit for bit. Pure; any thread.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gs/memory/local_memory.h"

namespace ps2host::texture_pack {

struct Key {
  u64 hash = 0;           // of the texels
  u64 clut_hash = 0;      // of the CLUT entries used; 0 without a CLUT
  u32 region_width = 0;   // of the horizontal region window; 0 for none
  u32 region_height = 0;  // of the vertical one
  u32 shape =
      0;  // PSM in bits 0-5, TW 6-9, TH 10-13; TA0 15-22, AEM 23, TA1 24-31 where they count

  bool operator==(const Key&) const = default;
  // The zero key: a texture of a format that packs cannot replace.
  bool IsNone() const { return *this == Key{}; }
};

struct KeyHash {
  size_t operator()(const Key& key) const {
    const u64 sizes = static_cast<u32>(key.region_width << 16) | key.region_height;
    return static_cast<size_t>((key.hash * 0x9E3779B97F4A7C15ull) ^ (u64{key.shape} << 32 | sizes) ^
                               key.clut_hash);
  }
};

// `clut` holds the 256 current CLUT colours. Textures larger than 1024 texels either way (TW or
// TH above 10, which the GS does not sample) have no key.
Key ComputeKey(const gs::LocalMemory& memory, u64 tex0, u64 clamp, u64 texa, const u32* clut);

std::string FileStem(const Key& key);
std::optional<Key> ParseStem(std::string_view text);

}  // namespace ps2host::texture_pack
