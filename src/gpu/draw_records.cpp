/*
 * Decides whether two draws can go in one batch by comparing their states in groups. The helpers
 * tie the fields of one group by reference; SameBatchState compares the frame fields and switches
 * first, and a feature's group just when that feature is on.
 */
#include "gpu/draw_records.h"

#include <cstring>
#include <tuple>

namespace ps2gpu {
namespace {

auto FrameFields(const DrawState& s) {
  return std::tie(s.flags, s.fbp, s.fbw, s.psm, s.fbmsk, s.scissor_x0, s.scissor_y0, s.scissor_x1,
                  s.scissor_y1, s.upscaled_sprite, s.sprite);
}

auto Switches(const DrawState& s) {
  return std::tie(s.textured, s.ate, s.abe, s.zte, s.fge, s.date);
}

auto TextureFields(const DrawState& s) {
  return std::tie(s.texture_key, s.tfx, s.tcc, s.linear, s.mip, s.wms, s.wmt, s.minu, s.maxu,
                  s.minv, s.maxv, s.tex_width, s.tex_height, s.from_target, s.src_fbp, s.src_fbw,
                  s.src_psm, s.tex_format, s.ta0, s.ta1, s.aem);
}

auto AlphaTestFields(const DrawState& s) { return std::tie(s.atst, s.aref, s.afail); }

auto BlendFields(const DrawState& s) {
  return std::tie(s.blend_a, s.blend_b, s.blend_c, s.blend_d, s.fix, s.pabe);
}

auto DepthFields(const DrawState& s) { return std::tie(s.zbp, s.ztst, s.zwrite); }

}  // namespace

bool SameBatchState(const DrawState& a, const DrawState& b) {
  // Equal bytes settle it at once; different bytes do not, because width, height, gouraud and the
  // fields of switched-off features may differ.
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  if (FrameFields(a) != FrameFields(b) || Switches(a) != Switches(b)) return false;
  // The switches are equal from here on, so testing the first state speaks for both.
  if (a.textured && TextureFields(a) != TextureFields(b)) return false;
  if (a.ate && AlphaTestFields(a) != AlphaTestFields(b)) return false;
  if (a.abe && BlendFields(a) != BlendFields(b)) return false;
  if (a.zte && DepthFields(a) != DepthFields(b)) return false;
  if (a.fge && a.fogcol != b.fogcol) return false;
  return !a.date || a.datm == b.datm;
}

}  // namespace ps2gpu
