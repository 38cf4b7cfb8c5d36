// The GPU's copy of GS local memory, pixel by pixel. Shaders that only read define READ_ONLY.

#include "layout.glsl"

#ifdef READ_ONLY
#define ACCESS readonly
#else
#define ACCESS
#endif

layout(set = 0, binding = 0) ACCESS buffer Memory { uint memory[]; };
layout(set = 0, binding = 1) ACCESS buffer Linear { uint linear[]; };
layout(set = 0, binding = 2) ACCESS buffer Clut { uint clut[256]; };
// The bit offset in its block of every PSMT8 pixel (16 x 16), then of every PSMT4 pixel (32 x 16).
layout(set = 0, binding = 3) ACCESS buffer Tables { uint tables[768]; };

const uint kTable4 = 256u;

struct Place {
  uint word;
  uint shift;
  uint mask;  // 0 for a format that the GS does not have
};

Place PlaceInBlock(uint block_word, uint bit, uint mask) {
  return Place((block_word + bit / 32u) & kWordMask, bit % 32u, mask);
}

Place PixelPlace(uint base, uint width, uint psm, uvec2 p) {
  if (Is16Bit(psm)) {
    uint half_word = HalfWord16(base, width, psm, p);
    return Place(half_word / 2u, half_word % 2u * 16u, 0xFFFFu);
  }
  if (psm == PSMT8) {
    uint block_word = BlockWord(base, width / 2u, p / uvec2(128, 64), Block32(p / 16u));
    return PlaceInBlock(block_word, tables[p.y % 16u * 16u + p.x % 16u], 0xFFu);
  }
  if (psm == PSMT4) {
    uint block_word = BlockWord(base, width / 2u, p / 128u, Block16(p / uvec2(32, 16)));
    return PlaceInBlock(block_word, tables[kTable4 + p.y % 16u * 32u + p.x % 32u], 0xFu);
  }
  uint word = Word32(base, width, psm, p);
  if (psm == PSMCT32 || psm == PSMZ32) return Place(word, 0u, 0xFFFFFFFFu);
  if (Is24Bit(psm)) return Place(word, 0u, 0xFFFFFFu);
  if (psm == PSMT8H) return Place(word, 24u, 0xFFu);
  if (psm == PSMT4HL) return Place(word, 24u, 0xFu);
  return Place(word, 28u, psm == PSMT4HH ? 0xFu : 0u);
}

uint ReadPixel(uint base, uint width, uint psm, uvec2 p) {
  Place place = PixelPlace(base, width, psm, p);
  return memory[place.word] >> place.shift & place.mask;
}

#ifndef READ_ONLY
void WritePixel(uint base, uint width, uint psm, uvec2 p, uint value) {
  Place place = PixelPlace(base, width, psm, p);
  uint mask = place.mask << place.shift;
  uint bits = value << place.shift & mask;
  if (place.mask > 0xFFFFu) {
    memory[place.word] = (memory[place.word] & ~mask) | bits;
  } else {  // other invocations write the rest of the word
    atomicAnd(memory[place.word], ~mask);
    atomicOr(memory[place.word], bits);
  }
}
#endif
