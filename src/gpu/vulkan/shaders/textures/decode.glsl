// One level of a GS texture, texel by texel, as RGBA8.

#include "../common/wrap.glsl"
#include "../memory/memory.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(push_constant) uniform Decode {
  uint tbp, tbw, psm;
  int tw, th;
  uint wms, wmt;
  int minu, maxu, minv, maxv;
  uint texa_lo, ta1, csa;
  uint mode;
  int row0;  // where the level starts in its image
};

uint WithTa0(uint rgb) {
  bool transparent = (texa_lo & 0x8000u) != 0u && rgb == 0u;
  return transparent ? rgb : rgb | texa_lo << 24;
}

uint Expand(uint raw) {
  if (psm == PSMT8 || psm == PSMT8H) return clut[raw];
  if (psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH) return clut[(csa * 16u + raw) & 255u];
  if (Is24Bit(psm)) return WithTa0(raw);
  if (!Is16Bit(psm)) return raw;
  uint rgb = From16(raw & 0x7FFFu);
  return (raw & 0x8000u) != 0u ? rgb | ta1 << 24 : WithTa0(rgb);
}

uint DecodeTexel(ivec2 at) {
  uvec2 p = uvec2(Wrap(at.x, tw, wms, minu, maxu, 1), Wrap(at.y, th, wmt, minv, maxv, 1));
  return Expand(ReadPixel(tbp, tbw, psm, p));
}
