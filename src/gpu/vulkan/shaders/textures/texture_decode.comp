#version 450
// The decodes that write buffers: a texture into the linear buffer, a CLUT load, and the start-up
// fill of the address tables.

#include "decode.glsl"

const uint kLoadClut = 1u;
const uint kCopyTables = 2u;

void LoadClut(uint i) {
  if (tw == 256) {
    uint q = (i & 231u) | (i & 8u) << 1 | (i & 16u) >> 1;  // the GS stores bits 3 and 4 exchanged
    clut[i] = Expand(ReadPixel(tbp, tbw, psm, uvec2(q % 16u, q / 16u)));
  } else {
    clut[(csa * 16u + i) & 255u] = Expand(ReadPixel(tbp, tbw, psm, uvec2(i % 8u, i / 8u)));
  }
}

// A block of PSMT8 or PSMT4 has four columns of four rows. Every other pair of rows exchanges the
// halves of each group of eight pixels.
void CopyTables(uint i) {
  uint bits = i < kTable4 ? 8u : 4u;
  uint index = i < kTable4 ? i : i - kTable4;
  uint width = 128u / bits;
  uvec2 p = uvec2(index % width, index / width);
  uint x = (p.x & 7u) ^ ((p.y >> 1 ^ p.y >> 2) & 1u) * 4u;
  uint word = p.y / 4u * 16u + WordInBlock(uvec2(x, p.y & 1u));
  tables[i] = word * 32u + (p.x / 8u * 2u + (p.y >> 1 & 1u)) * bits;
}

void main() {
  ivec2 at = ivec2(gl_GlobalInvocationID.xy);
  if (mode == kCopyTables) {
    if (at.y == 0) CopyTables(uint(at.x));
  } else if (at.x < tw && at.y < th) {
    if (mode == kLoadClut) {
      LoadClut(uint(at.x));
    } else {
      linear[at.y * tw + at.x] = DecodeTexel(at);
    }
  }
}
