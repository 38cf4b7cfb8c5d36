// CSC and PACK: one macroblock of colour conversion per step.
#include <algorithm>
#include <cstring>

#include "video/ipu/commands.h"

namespace ps2host {
namespace {

// Offsets from -4 to 3, repeated every 4 by 4 pixels, spread the error of the three low bits that
// Rgb16 cuts.
constexpr i32 kDither[4][4] = {{-4, 0, -3, 1}, {2, -2, 3, -1}, {-3, 1, -4, 0}, {3, -1, 2, -2}};

void Queue(IpuState& ipu, const u8* bytes, u32 size) {
  for (u32 at = 0; at < size; at += 16) {
    Qword qword;
    std::memcpy(qword.data(), bytes + at, 16);
    ipu.output.push_back(qword);
  }
}

// Red is lowest and alpha is the top bit: (255, 0, 8, true) gives 31 | 1 << 10 | 0x8000 = 0x841F.
u16 Rgb16(u32 r, u32 g, u32 b, bool alpha) {
  return static_cast<u16>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10 | (alpha ? 0x8000 : 0));
}

// The count is unsigned and would wrap from 0, so callers return early when it is 0.
void EndMacroblock(IpuState& ipu) {
  if (--ipu.macroblocks == 0) ipu.busy = 0;
}

}  // namespace

void IpuCsc(IpuState& ipu, IpuBitReader& bits) {
  if (ipu.macroblocks == 0) {
    ipu.busy = 0;
    return;
  }
  u8 raw[384];
  // Takes 256 luma, 64 Cb and 64 Cr bytes, the first of each word in its top bits. All input is
  // read before anything is queued, so a step that runs dry leaves no output.
  for (u32 group = 0; group < 96; ++group) {
    const u32 word = bits.Read(32);
    for (u32 i = 0; i < 4; ++i) raw[4 * group + i] = static_cast<u8>(word >> (24 - 8 * i));
  }
  i32 terms[64][3];
  for (int i = 0; i < 64; ++i) {
    const i32 cb = raw[256 + i] - 128, cr = raw[320 + i] - 128;
    // The factors are in 128ths but shifted by 6, which keeps one fraction bit; the + 1 rounds the
    // later >> 1. Four pixels share each set of terms.
    terms[i][0] = ((cr * 204) >> 6) + 1;
    terms[i][1] = ((cr * -104) >> 6) + ((cb * -50) >> 6) + 1;
    terms[i][2] = ((cb * 258) >> 6) + 1;
  }
  const bool rgb16 = ipu.command >> 27 & 1;
  const bool dither = ipu.command >> 26 & 1;
  u8 out[1024];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Luma of 16 or less is black. With 235 and neutral chroma, 219 * 149 >> 6 = 509, and (509 +
      // 1) >> 1 = 255.
      const i32 l = ((std::max<i32>(raw[16 * y + x], 16) - 16) * 149) >> 6;
      const i32* term = terms[(y >> 1) * 8 + (x >> 1)];
      i32 c[3];
      for (int k = 0; k < 3; ++k) c[k] = std::clamp((l + term[k]) >> 1, 0, 255);
      const i32 largest = std::max({c[0], c[1], c[2]});
      // Alpha follows the largest channel, before dithering. In 16-bit output 0x40 and 0x80 both
      // become a set alpha bit.
      const u32 alpha = largest < static_cast<i32>(ipu.threshold0)   ? 0
                        : largest < static_cast<i32>(ipu.threshold1) ? 0x40
                                                                     : 0x80;
      const int pixel = 16 * y + x;
      if (!rgb16) {
        const u32 value = static_cast<u32>(c[0]) | static_cast<u32>(c[1]) << 8 |
                          static_cast<u32>(c[2]) << 16 | alpha << 24;
        std::memcpy(out + 4 * pixel, &value, 4);
        continue;
      }
      const i32 d = dither ? kDither[y & 3][x & 3] : 0;
      // Without the clamp, 2 - 4 would become a huge unsigned value and spill into the other
      // fields.
      const u16 value = Rgb16(static_cast<u32>(std::clamp(c[0] + d, 0, 255)),
                              static_cast<u32>(std::clamp(c[1] + d, 0, 255)),
                              static_cast<u32>(std::clamp(c[2] + d, 0, 255)), alpha != 0);
      std::memcpy(out + 2 * pixel, &value, 2);
    }
  }
  Queue(ipu, out, rgb16 ? 512 : 1024);
  EndMacroblock(ipu);
}

void IpuPack(IpuState& ipu, IpuBitReader& bits) {
  if (ipu.macroblocks == 0) {
    ipu.busy = 0;
    return;
  }
  u8 rgba[1024];
  for (u8& byte : rgba) byte = static_cast<u8>(bits.Read(8));
  u8 out[512] = {};
  if (ipu.command >> 27 & 1) {
    for (int pixel = 0; pixel < 256; ++pixel) {
      const u8* p = rgba + 4 * pixel;
      const u16 value = Rgb16(p[0], p[1], p[2], p[3] != 0);
      std::memcpy(out + 2 * pixel, &value, 2);
    }
    Queue(ipu, out, 512);
  } else {
    for (int pixel = 0; pixel < 256; ++pixel) {
      const u8* p = rgba + 4 * pixel;
      const i32 r = p[0] >> 3, g = p[1] >> 3, b = p[2] >> 3;
      u32 best = 0;
      i32 best_distance = -1;
      for (u32 j = 0; j < 16; ++j) {
        const u16 e = ipu.vq_table[j];
        const i32 dr = r - (e & 31), dg = g - (e >> 5 & 31), db = b - (e >> 10 & 31);
        const i32 distance = dr * dr + dg * dg + db * db;
        // The first entry is taken through the -1, and the strict comparison keeps the lowest
        // index when distances tie.
        if (best_distance < 0 || distance < best_distance) {
          best = j;
          best_distance = distance;
        }
      }
      // Two pixels share a byte, the even one in the low half: indices 3 and 10 give 0xA3. The OR
      // relies on `out` starting as zeros.
      out[pixel / 2] |= static_cast<u8>(pixel % 2 ? best << 4 : best);
    }
    Queue(ipu, out, 128);
  }
  EndMacroblock(ipu);
}

}  // namespace ps2host
