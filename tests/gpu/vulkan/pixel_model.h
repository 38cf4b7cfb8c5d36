// The GS's pixel pipeline for sprites, written out plainly: what the GPU's drawing is held against.
#pragma once

#include <algorithm>
#include <cmath>

#include "support/renderer/test_renderer.h"

namespace test {

// Draws sprites into a frame and a depth picture in plain integer arithmetic, pixel by pixel, for
// a GPU's output to be compared with. Draw keeps a copy of the state for its helpers, then takes
// each pixel inside both sprite and scissor through colour, texture and fog to Write, which tests,
// blends and stores. The caller fills the pictures first, and the order of the draws matters,
// since Write reads what earlier sprites left.
class PixelModel {
 public:
  Picture frame, depth, texture;

  static u32 StoredBits(u32 psm) { return psm == 0 ? ~0u : psm == 1 ? 0xFFFFFF : 0x80F8F8F8; }

  void Draw(const ps2gpu::DrawState& state, const Sprite& sprite) {
    s_ = state;
    const auto first = [](float edge, u32 scissor) {
      // The near edge is covered and the far one is not, so 20.5 to 52.5 gives pixels 21 to 52;
      // the scissor's last row and column are still drawn.
      return std::max<i32>(std::ceil(edge), scissor);
    };
    for (i32 y = first(sprite.y0, s_.scissor_y0); y < sprite.y1 && y <= i32(s_.scissor_y1); ++y) {
      for (i32 x = first(sprite.x0, s_.scissor_x0); x < sprite.x1 && x <= i32(s_.scissor_x1); ++x) {
        Colour c = Split(sprite.rgba);
        if (s_.textured) {
          const double s =
              std::lerp(sprite.s0, sprite.s1, (x - sprite.x0) / (sprite.x1 - sprite.x0));
          const double t =
              std::lerp(sprite.t0, sprite.t1, (y - sprite.y0) / (sprite.y1 - sprite.y0));
          c = Combine(Sample(s * s_.tex_width, t * s_.tex_height), c);
        }
        // Even fog 255 darkens a little, as 255 * 255 >> 8 is 254. Alpha takes no fog.
        for (int i = 0; i < 3 && s_.fge; ++i) {
          c[i] = (c[i] * sprite.fog + (255 - sprite.fog) * Channel(s_.fogcol, i)) >> 8;
        }
        Write(frame.At(x, y), depth.At(x, y), c, sprite.z);
      }
    }
  }

 private:
  using Colour = std::array<i32, 4>;

  static Colour Split(u32 p) {
    return {Channel(p, 0), Channel(p, 1), Channel(p, 2), Channel(p, 3)};
  }

  static i32 Wrap(i32 i, ps2gpu::WrapMode mode, i32 size, i32 min, i32 max) {
    // Repeat needs a size that is a power of two; -1 & 15 is then 15. In the last mode min is a
    // mask and max the bits set over it: 5 with 3 and 12 gives 13.
    const std::array by_mode = {i & (size - 1), std::clamp(i, 0, size - 1),
                                std::min(std::max(i, min), max), (i & min) | max};
    return by_mode[static_cast<u32>(mode)];
  }

  Colour Texel(i32 u, i32 v) const {
    return Split(texture.At(Wrap(u, s_.wms, texture.width, s_.minu, s_.maxu),
                            Wrap(v, s_.wmt, texture.height, s_.minv, s_.maxv)));
  }

  Colour Sample(double u, double v) const {
    if (!s_.linear) return Texel(std::floor(u), std::floor(v));
    // Sixteenths of a texel, counted from texel centres: a u of 0.3 gives -4, which is texel -1 by
    // the shift and 12 sixteenths towards texel 0 by the mask.
    const i32 su = std::floor((u - 0.5) * 16), sv = std::floor((v - 0.5) * 16);
    const auto mix = [](Colour a, const Colour& b, i32 sixteenths) {
      for (int i = 0; i < 4; ++i) a[i] += (b[i] - a[i]) * (sixteenths & 15) >> 4;
      return a;
    };
    const auto row = [&](i32 y) { return mix(Texel(su >> 4, y), Texel((su >> 4) + 1, y), su); };
    return mix(row(sv >> 4), row((sv >> 4) + 1), sv);
  }

  Colour Combine(const Colour& t, const Colour& v) const {
    Colour c;
    for (int i = 0; i < 4; ++i) {
      // 128 stands for one, so a product can reach 508 before the cap at 255.
      const i32 product = t[i] * v[i] >> 7;
      const std::array by_function = {product, t[i], (i < 3 ? product : t[3]) + v[3],
                                      i < 3 ? product + v[3] : t[3]};
      c[i] = std::min(by_function[static_cast<u32>(s_.tfx)], 255);
    }
    if (!s_.tcc) c[3] = v[3];
    return c;
  }

  void Write(u32& pixel, u32& stored_z, Colour c, u32 z) const {
    const i32 ref = s_.aref;
    const std::array passes = {false,       true,        c[3] < ref, c[3] <= ref,
                               c[3] == ref, c[3] >= ref, c[3] > ref, c[3] != ref};
    u32 mask = s_.fbmsk;
    bool write_z = s_.zte && s_.zwrite;
    // A failing pixel still goes on to the later tests, because its action may let frame or depth
    // through.
    if (s_.ate && !passes[static_cast<u32>(s_.atst)]) {
      mask |= std::array{~0u, 0u, ~0u, 0xFF000000u}[static_cast<u32>(s_.afail)];
      write_z &= s_.afail == ps2gpu::AlphaFail::kDepthOnly;
    }
    if (s_.date && pixel >> 31 != s_.datm) return;
    if (s_.zte &&
        !std::array{false, true, z >= stored_z, z > stored_z}[static_cast<u32>(s_.ztst)]) {
      return;
    }

    const Colour d = Split(pixel);
    const i32 factor = std::array<i32, 3>{c[3], s_.psm == 1 ? 128 : d[3],
                                          i32(s_.fix)}[static_cast<u32>(s_.blend_c)];
    u32 value = u32(c[3]) << 24;
    for (int i = 0; i < 3; ++i) {
      const auto pick = [&](ps2gpu::BlendColour which) {
        return std::array{c[i], d[i], 0}[u32(which)];
      };
      // The shift rounds down below zero too: -10 * 50 >> 7 is -4. Clamping waits until the last
      // term is added.
      const i32 blended = ((pick(s_.blend_a) - pick(s_.blend_b)) * factor >> 7) + pick(s_.blend_d);
      value |= (s_.abe && (!s_.pabe || c[3] >= 128) ? std::clamp(blended, 0, 255) : c[i]) << 8 * i;
    }
    pixel = ((pixel & mask) | (value & ~mask)) & StoredBits(s_.psm);
    if (write_z) stored_z = z;
  }

  ps2gpu::DrawState s_;
};

}  // namespace test
