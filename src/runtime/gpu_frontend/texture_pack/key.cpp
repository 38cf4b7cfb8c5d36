/*
 * Computes the key of a GS texture from its registers, memory and CLUT, and converts keys to
 * file-name stems and back. ComputeKey finds the sampled window, hashes either whole memory blocks
 * or the texels read one by one, then adds the CLUT hash and the packed shape. FileStem leaves out
 * the parts that are zero, and ParseStem tells from the form of each part which ones are there.
 * Since the hash depends on byte order and row order, a change to either yields keys that existing
 * files no longer match.
 */
#include "runtime/gpu_frontend/texture_pack/key.h"

#include <xxhash.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/gs/memory/layout.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host::texture_pack {
namespace {

// `raw_blocks` marks formats whose memory may be hashed as it lies. `texa_in_key` marks those
// whose alpha comes from TEXA, so the same texels can look different under another TEXA. A format
// without a row gets no key.
struct FormatRow {
  u32 psm;
  u32 block_width;
  u32 block_height;
  u32 clut_entries;
  bool raw_blocks;
  bool texa_in_key;
};

constexpr FormatRow kFormats[] = {
    {0x00, 8, 8, 0, true, false},     {0x01, 8, 8, 0, false, true},
    {0x02, 16, 8, 0, false, true},    {0x0A, 16, 8, 0, false, true},
    {0x13, 16, 16, 256, true, false}, {0x14, 32, 16, 16, true, false},
    {0x1B, 8, 8, 256, false, false},  {0x24, 8, 8, 16, false, false},
    {0x2C, 8, 8, 16, false, false},   {0x30, 8, 8, 0, true, false},
    {0x31, 8, 8, 0, false, true},     {0x32, 16, 8, 0, false, true},
    {0x3A, 16, 8, 0, false, true},
};

const FormatRow* RowOf(u32 psm) {
  for (const FormatRow& row : kFormats)
    if (row.psm == psm) return &row;
  return nullptr;
}

// The start and end of a region window along one axis, or nothing.
std::optional<std::pair<u32, u32>> Window(gs::WrapMode mode, u32 min, u32 max, u32 size) {
  // A clamp window is kept if it is shorter than the texture or reaches past its end. For a size
  // of 256, 0 to 127 gives the range 0 to 128 with its end excluded, while 0 to 255 is the whole
  // texture and gives nothing.
  if (mode == gs::WrapMode::kRegionClamp && max >= min) {
    if (max >= size || max - min + 1 < size) return std::pair{min, max + 1};
  } else if (mode == gs::WrapMode::kRegionRepeat && min != 0) {
    // In this mode `min` is a mask and `max` the bits set on top, so coordinates run from `max` to
    // min | max. With min 63, max 128 and size 256 the span is 64 and the range 128 to 192. A
    // full-size span counts only when `max` moves it away from 0.
    const u32 span = (min | max) - max + 1;
    if (span < size || (span == size && max != 0)) return std::pair{max, (min | max) + 1};
  }
  return std::nullopt;
}

u32 RoundDown(u32 value, u32 step) { return value / step * step; }
u32 RoundUp(u32 value, u32 step) { return (value + step - 1) / step * step; }

u32 ExpandTexel(u32 psm, u32 value, const gs::Texa& texa) {
  if (psm == 0x02 || psm == 0x0A || psm == 0x32 || psm == 0x3A) {
    const u32 rgb =
        (value & 0x1F) << 3 | ((value >> 5) & 0x1F) << 11 | ((value >> 10) & 0x1F) << 19;
    // The top bit is tested first, so 0x8000 gets TA1 even with AEM set; AEM makes only an
    // all-zero texel transparent. The 24-bit formats have no such bit and test the colour alone.
    const u32 alpha = value & 0x8000 ? texa.ta1 : texa.aem && value == 0 ? 0 : texa.ta0;
    return rgb | alpha << 24;
  }
  if (psm == 0x01 || psm == 0x31) {
    const u32 colour = value & 0xFFFFFF;
    return colour | (texa.aem && colour == 0 ? 0 : texa.ta0) << 24;
  }
  return value;
}

// The limit of 16 digits keeps the value within 64 bits, so Hex needs no error check after this
// test.
bool IsHex(std::string_view text) {
  if (text.empty() || text.size() > 16) return false;
  for (const char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

u64 Hex(std::string_view text) {
  u64 value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// Reads an unsigned decimal number as strtoull does: blanks and a sign may lead, at least one
// digit, reading stops at the first other character; values beyond 64 bits fail.
std::optional<u64> Decimal(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  // from_chars takes no sign for unsigned types, so the sign is read here. A minus wraps around:
  // -1 becomes the largest 64-bit value.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  u64 value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data() + at) return std::nullopt;
  return negative ? 0 - value : value;
}

}  // namespace

Key ComputeKey(const gs::LocalMemory& memory, u64 tex0_word, u64 clamp_word, u64 texa_word,
               const u32* clut) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(tex0_word);
  const u32 psm = static_cast<u32>(tex0.psm);
  const FormatRow* row = RowOf(psm);
  if (!row || tex0.tw > 10 || tex0.th > 10) return {};
  const u32 tw = 1u << tex0.tw;
  const u32 th = 1u << tex0.th;
  const gs::Clamp clamp = gs::Clamp::Decode(clamp_word);
  const gs::Texa texa = gs::Texa::Decode(texa_word);
  const auto horizontal = Window(clamp.wms, clamp.minu, clamp.maxu, tw);
  const auto vertical = Window(clamp.wmt, clamp.minv, clamp.maxv, th);
  const u32 x0 = horizontal ? horizontal->first : 0;
  const u32 y0 = vertical ? vertical->first : 0;
  const u32 w = horizontal ? horizontal->second - x0 : tw;
  const u32 h = vertical ? vertical->second - y0 : th;
  const u32 bw = row->block_width;
  const u32 bh = row->block_height;
  // The window is widened to whole blocks. Columns 10 to 40 with blocks 8 wide give x0 = 10 and w
  // = 31, but xs = 8 and xe = 48.
  const u32 xs = RoundDown(x0, bw);
  const u32 xe = RoundUp(horizontal ? horizontal->second : tw, bw);
  const u32 ys = RoundDown(y0, bh);
  const u32 ye = RoundUp(vertical ? vertical->second : th, bh);

  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  const auto bytes = memory.bytes();
  // Whole blocks can be hashed only if no column or leading row has to be left out. A vertical
  // window from row 0 may still end inside a block; the rest of that block is then hashed too.
  if (row->raw_blocks && w >= bw && h >= bh && !horizontal && y0 == 0) {
    for (u32 y = ys; y < ye; y += bh) {
      for (u32 x = xs; x < xe; x += bw) {
        // The mask wraps the address within 4 MiB and moves it back to the start of its 256-byte
        // block.
        const u32 address = gs::PixelAddress(tex0.tbp0, tex0.tbw, x, y, tex0.psm) & 0x3FFF00;
        XXH3_64bits_update(state, bytes.data() + address, 256);
      }
    }
  } else {
    // CLUT formats hash their indices, one byte each even at 4 bits, because the colours have
    // their own hash. The others hash the expanded 32-bit texel.
    const u32 texel_bytes = row->clut_entries ? 1 : 4;
    const size_t pitch = RoundUp(xe * texel_bytes, 32);
    std::vector<u8> buffer(pitch * (ye - ys) + 64);
    for (u32 y = ys; y < ye; ++y) {
      u8* line = buffer.data() + (y - ys) * pitch;
      for (u32 x = xs; x < xe; ++x) {
        const u32 value = gs::ReadPixel(memory, tex0.tbp0, tex0.tbw, x, y, tex0.psm);
        if (texel_bytes == 1) {
          line[x - xs] = static_cast<u8>(value);
        } else {
          const u32 texel = ExpandTexel(psm, value, texa);
          std::memcpy(line + (x - xs) * 4, &texel, 4);
        }
      }
    }
    // The buffer starts at the block edge ys, so the window begins y0 % bh rows down: row 2 for y0
    // = 10 and blocks 8 high.
    const size_t first_row = y0 % bh;
    const size_t offset = x0 % bw;
    for (u32 r = 0; r < h; ++r)
      XXH3_64bits_update(state, buffer.data() + (first_row + r) * pitch + offset,
                         size_t{w} * texel_bytes);
  }
  Key key;
  key.hash = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  // Only the size of a window enters the key, not its position, so equal texels at another place
  // in the texture can share a replacement.
  key.region_width = horizontal ? w : 0;
  key.region_height = vertical ? h : 0;
  // PSM 0x13 with TW and TH of 8 gives 0x13 | 0x200 | 0x2000 = 0x2213. Bit 14 stays clear.
  key.shape = psm | tex0.tw << 6 | tex0.th << 10;
  if (row->texa_in_key) key.shape |= texa.ta0 << 15 | u32{texa.aem} << 23 | texa.ta1 << 24;
  if (row->clut_entries == 256) {
    key.clut_hash = XXH3_64bits(clut, 256 * 4);
  } else if (row->clut_entries == 16) {
    // CSA counts in groups of 16 colours: 3 picks entries 48 to 63. The mask keeps the group
    // within the 256 entries.
    key.clut_hash = XXH3_64bits(clut + 16 * (tex0.csa & 15), 16 * 4);
  }
  return key;
}

// A hash of 1a2b, a CLUT hash of c3, a window 64 wide without a vertical one and shape 0x2213 give
// 1a2b-c3-r64x0-00002213. The longest stem has 65 characters, so the buffer holds any key.
std::string FileStem(const Key& key) {
  char text[96];
  int length = std::snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(key.hash));
  if (key.clut_hash != 0)
    length += std::snprintf(text + length, sizeof(text) - length, "-%llx",
                            static_cast<unsigned long long>(key.clut_hash));
  if (key.region_width != 0 || key.region_height != 0)
    length += std::snprintf(text + length, sizeof(text) - length, "-r%ux%u", key.region_width,
                            key.region_height);
  std::snprintf(text + length, sizeof(text) - length, "-%08x", key.shape);
  return text;
}

std::optional<Key> ParseStem(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
  for (const std::string_view part : parts)
    if (part.empty()) return std::nullopt;
  const std::string_view last = parts.back();
  if (!IsHex(parts[0]) || !IsHex(last) || last.size() != 8) return std::nullopt;

  Key key;
  key.hash = Hex(parts[0]);
  // ComputeKey leaves bit 14 clear, so it is dropped here to let a stem that carries it match.
  key.shape = static_cast<u32>(Hex(last)) & ~(1u << 14);
  size_t next = 1;
  // The letter r is no hex digit, so it tells a region from a CLUT hash in the same place.
  if (parts.size() >= 3 && parts[1][0] != 'r') {
    if (!IsHex(parts[1])) return std::nullopt;
    key.clut_hash = Hex(parts[1]);
    next = 2;
  }
  if (next < parts.size() - 1) {
    const std::string_view region = parts[next++];
    const size_t x = region.find('x');
    if (region[0] != 'r' || x == std::string_view::npos) return std::nullopt;
    const auto width = Decimal(region.substr(1, x - 1));
    const auto height = Decimal(region.substr(x + 1));
    if (!width || !height) return std::nullopt;
    key.region_width = static_cast<u32>(*width);
    key.region_height = static_cast<u32>(*height);
  }
  // Refuses a stem whose region comes before another middle part, as the CLUT hash has to come
  // first.
  if (next != parts.size() - 1) return std::nullopt;
  return key;
}

}  // namespace ps2host::texture_pack
