// Where the GS keeps a pixel: pages of 32 blocks, blocks of 64 words, each format in its own order.
// A buffer is a base in blocks, a width in units of 64 pixels and a format.

const uint PSMCT32 = 0x00u, PSMCT24 = 0x01u, PSMCT16 = 0x02u, PSMCT16S = 0x0Au;
const uint PSMT8 = 0x13u, PSMT4 = 0x14u, PSMT8H = 0x1Bu, PSMT4HL = 0x24u, PSMT4HH = 0x2Cu;
const uint PSMZ32 = 0x30u, PSMZ24 = 0x31u, PSMZ16 = 0x32u, PSMZ16S = 0x3Au;

const uint kWordMask = 0xFFFFFu;

bool Is24Bit(uint psm) { return psm == PSMCT24 || psm == PSMZ24; }
bool Is16Bit(uint psm) {
  return psm == PSMCT16 || psm == PSMCT16S || psm == PSMZ16 || psm == PSMZ16S;
}

// The Z formats use their colour format's order with the page's quarters exchanged.
uint BlockFlip(uint psm) { return psm >= PSMZ32 ? 24u : 0u; }
bool IsShort16(uint psm) { return (psm & 8u) != 0u; }

// A block's number interleaves the bits of its column and row in the page.
uint Block32(uvec2 b) {
  return (b.x & 1u) | (b.y & 1u) << 1 | (b.x & 2u) << 1 | (b.y & 2u) << 2 | (b.x & 4u) << 2;
}
uint Block16(uvec2 b) {
  return (b.y & 1u) | (b.x & 1u) << 1 | (b.y & 2u) << 1 | (b.x & 2u) << 2 | (b.y & 4u) << 2;
}
uint Block16S(uvec2 b) {
  return (b.y & 1u) | (b.x & 1u) << 1 | (b.y & 4u) | (b.y & 2u) << 2 | (b.x & 2u) << 3;
}
uint WordInBlock(uvec2 p) {
  return (p.x & 1u) | (p.y & 1u) << 1 | (p.x & 6u) << 1 | (p.y & 6u) << 3;
}

uint BlockWord(uint base, uint pages_per_row, uvec2 page, uint block) {
  return (base + (page.y * max(pages_per_row, 1u) + page.x) * 32u + block) * 64u;
}

uint Word32(uint base, uint width, uint psm, uvec2 p) {
  uint block = Block32(p >> 3) ^ BlockFlip(psm);
  return (BlockWord(base, width, p / uvec2(64, 32), block) + WordInBlock(p)) & kWordMask;
}

// Pixels x and x + 8 share a word.
uint HalfWord16(uint base, uint width, uint psm, uvec2 p) {
  uvec2 b = p / uvec2(16, 8);
  uint block = (IsShort16(psm) ? Block16S(b) : Block16(b)) ^ BlockFlip(psm);
  uint word = (BlockWord(base, width, p / 64u, block) + WordInBlock(p)) & kWordMask;
  return word * 2u + (p.x >> 3 & 1u);
}

// The way back, from an address to the pixel of a buffer that lies there.

uvec2 PixelInBlock(uint word) {
  return uvec2((word & 1u) | (word >> 1 & 6u), (word >> 1 & 1u) | (word >> 3 & 6u));
}

// The page's column and row, and the block's number.
uvec3 PageAndBlock(uint base, uint width, uint psm, uint word) {
  uint blocks = ((word - base * 64u) & kWordMask) / 64u;
  uint page = blocks / 32u;
  return uvec3(page % max(width, 1u), page / max(width, 1u), blocks % 32u ^ BlockFlip(psm));
}

uvec2 PixelOfWord32(uint base, uint width, uint psm, uint word) {
  uvec3 at = PageAndBlock(base, width, psm, word);
  uint n = at.z;
  uvec2 b = uvec2((n & 1u) | (n >> 1 & 2u) | (n >> 2 & 4u), (n >> 1 & 1u) | (n >> 2 & 2u));
  return at.xy * uvec2(64, 32) + b * 8u + PixelInBlock(word);
}

uvec2 PixelOfHalfWord16(uint base, uint width, uint psm, uint half_word) {
  uvec3 at = PageAndBlock(base, width, psm, half_word / 2u);
  uint n = at.z;
  uvec2 b = IsShort16(psm)
                ? uvec2((n >> 1 & 1u) | (n >> 3 & 2u), (n & 1u) | (n >> 2 & 2u) | (n & 4u))
                : uvec2((n >> 1 & 1u) | (n >> 2 & 2u), (n & 1u) | (n >> 1 & 2u) | (n >> 2 & 4u));
  return at.xy * 64u + b * uvec2(16, 8) + PixelInBlock(half_word / 2u) +
         uvec2(half_word % 2u * 8u, 0);
}

// 16-bit colours.

uint From16(uint c) {
  return (c & 0x1Fu) << 3 | (c & 0x3E0u) << 6 | (c & 0x7C00u) << 9 | (c & 0x8000u) << 16;
}
uint To16(uint c) {
  return (c >> 3 & 0x1Fu) | (c >> 6 & 0x3E0u) | (c >> 9 & 0x7C00u) | (c >> 16 & 0x8000u);
}
