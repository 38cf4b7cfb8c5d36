/*
 * Turns one GS draw into a renderer draw: it decodes the registers, expands the primitive, finds
 * the frame, texture and depth images, and issues the result. TranslateDraw first tries the state
 * cached in fe.last_draw; a miss clears that cache, builds the state in full and stores it again
 * if the draw cannot change its own texture. With gpu_instead set, targets are loaded before the
 * draw and marked as drawn after it. Beside the software GS, textures and initial depth come from
 * the model instead. A native mesh candidate replaces the vertices at the moment of issue.
 */
#include "runtime/gpu_frontend/draws/draw_translation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/profile.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/draws/register_key.h"
#include "runtime/gpu_frontend/draws/shuffle.h"
#include "runtime/gpu_frontend/draws/vertex_expansion.h"
#include "runtime/gpu_frontend/frame_end.h"
#include "runtime/gpu_frontend/meshes/native_draws.h"
#include "runtime/gpu_frontend/shadow_comparison.h"
#include "runtime/gpu_frontend/targets/target_operations.h"
#include "runtime/gpu_frontend/textures/resolve_texture.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/mipmaps.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

// An index in the high byte can come straight from a 32-bit target's pixels, but only when the GPU
// replaces the software GS. Formats not listed count as indexed, which keeps them away from the
// target search.
ps2gpu::TexelClass ClassOf(u32 psm, bool gpu_instead) {
  switch (psm) {
    case 0x00: return ps2gpu::TexelClass::kColour32;
    case 0x01: return ps2gpu::TexelClass::kColour24;
    case 0x02:
    case 0x0A: return ps2gpu::TexelClass::kColour16;
    case 0x1B:
      return gpu_instead ? ps2gpu::TexelClass::kIndexInHighByte : ps2gpu::TexelClass::kIndexed;
    default: return ps2gpu::TexelClass::kIndexed;
  }
}

// Selector values 2 and 3 both give zero.
ps2gpu::BlendColour Colour(gs::BlendColour value) {
  return static_cast<u32>(value) >= 2 ? ps2gpu::BlendColour::kZero
                                      : static_cast<ps2gpu::BlendColour>(value);
}

ps2gpu::BlendFactor Factor(gs::BlendFactor value) {
  return static_cast<u32>(value) >= 2 ? ps2gpu::BlendFactor::kFixed
                                      : static_cast<ps2gpu::BlendFactor>(value);
}

// Gives the mask bits that make no difference because the format does not store them. For a 16-bit
// frame, mask 0x80F8F8F8 combined with these bits is all ones, so such a draw writes no colour.
u32 IgnoredBits(u32 psm) {
  if (psm == 0x01) return 0xFF000000;
  return Is16BitFormat(psm) ? 0x7F070707 : 0;
}

// The environment is read once, at the first call. Being set is enough, whatever the value.
bool ModernTextures() {
  static const bool set = std::getenv("PS2HOST_MODERN_TEXTURES") != nullptr;
  return set;
}

void Offset(std::span<ps2gpu::DrawVertex> vertices, float dx, float dy) {
  for (ps2gpu::DrawVertex& v : vertices) {
    v.x += dx;
    v.y += dy;
  }
}

// T is already multiplied by Q, so the shift is too: 32 rows in a 128 row texture at Q 2 add 0.5.
// A Q of 0 counts as 1.
void ShiftTexture(std::span<ps2gpu::DrawVertex> vertices, u32 rows_down, u32 height) {
  if (rows_down == 0) return;
  for (ps2gpu::DrawVertex& v : vertices)
    v.t += static_cast<float>(rows_down) * (v.q == 0 ? 1.0f : v.q) / static_cast<float>(height);
}

void ClampDepth(std::span<ps2gpu::DrawVertex> vertices, u32 z_max) {
  for (ps2gpu::DrawVertex& v : vertices) v.z = std::min(v.z, z_max);
}

// The ends x1 and y1 are exclusive.
struct Rect {
  u32 x0, x1, y0, y1;
};

// The pixel rectangle of the vertices inside the scissor and the target; nothing when empty.
std::optional<Rect> Bounds(std::span<const ps2gpu::DrawVertex> vertices, const gs::Scissor& s,
                           u32 w, u32 h) {
  float min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
  for (const ps2gpu::DrawVertex& v : vertices) {
    min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
  }
  // The scissor limits are inclusive, so they are compared with the last pixel, w - 1 or h - 1.
  // With a last column of 639, a left edge at 639.5 rounds up to 640 and the draw is outside.
  if (s.scax0 > std::floor(max_x) || std::ceil(min_x) > std::min<double>(w - 1, s.scax1) ||
      s.scay0 > std::floor(max_y) || std::ceil(min_y) > std::min<double>(h - 1, s.scay1))
    return std::nullopt;
  const auto clamp = [](float value, u32 limit) {
    return static_cast<u32>(std::clamp<double>(value, 0, limit));
  };
  // X from 10.25 to 20.5 gives 10 to 21. A shape with no width, such as one lying at x 10
  // throughout, gives 10 to 10, so an empty rectangle can still come back here.
  return Rect{std::max(s.scax0, clamp(std::floor(min_x), w)),
              std::min(s.scax1 + 1, clamp(std::ceil(max_x), w)),
              std::max(s.scay0, clamp(std::floor(min_y), h)),
              std::min(s.scay1 + 1, clamp(std::ceil(max_y), h))};
}

// The state of a draw before targets and textures are found.
ps2gpu::DrawState BaseState(const gs::DrawCall& draw, gs::Prim prim, const gs::Frame& frame, u32 w,
                            u32 h, bool upscaled_sprite) {
  const gs::ContextRegisters& c = *draw.context;
  const gs::Scissor scissor = gs::Scissor::Decode(c.scissor);
  const gs::Test test = gs::Test::Decode(c.test);
  const gs::Alpha alpha = gs::Alpha::Decode(c.alpha);
  const u32 psm = static_cast<u32>(frame.psm);
  ps2gpu::DrawState state;
  state.fbp = frame.fbp;
  // A width of 0 is taken as one page, here and wherever areas are computed.
  state.fbw = std::max<u32>(frame.fbw, 1);
  state.psm = psm;
  state.fbmsk = frame.fbmsk;
  state.width = w;
  state.height = h;
  state.scissor_x0 = scissor.scax0;
  state.scissor_y0 = scissor.scay0;
  state.scissor_x1 = scissor.scax1;
  state.scissor_y1 = scissor.scay1;
  const bool sprite = prim.type == gs::PrimType::kSprite;
  state.gouraud = sprite || prim.type == gs::PrimType::kPoint ? true : prim.iip;
  state.sprite = sprite;
  state.upscaled_sprite = sprite && upscaled_sprite;
  state.textured = prim.tme;
  state.flags = prim.tme && ModernTextures() ? ps2gpu::draw_flags::kModernSampling : 0;

  state.ate = test.ate;
  state.atst = static_cast<ps2gpu::AlphaTest>(test.atst);
  state.aref = test.aref;
  state.afail = static_cast<ps2gpu::AlphaFail>(test.afail);
  // The 24-bit format stores no alpha, so there is no destination alpha to test.
  state.date = test.date && psm != 0x01;
  state.datm = test.datm;
  state.abe = prim.abe;
  state.blend_a = Colour(alpha.a);
  state.blend_b = Colour(alpha.b);
  state.blend_d = Colour(alpha.d);
  state.blend_c = Factor(alpha.c);
  state.fix = alpha.fix;
  state.pabe = draw.pabe;
  state.fge = prim.fge;
  state.fogcol = static_cast<u32>(draw.fogcol & 0xFFFFFF);
  return state;
}

void FillTextureFields(ps2gpu::DrawState& state, const gs::ContextRegisters& c, u64 texa_word) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(c.tex0);
  const gs::Tex1 tex1 = gs::Tex1::Decode(c.tex1);
  const gs::Clamp clamp = gs::Clamp::Decode(c.clamp);
  const gs::Texa texa = gs::Texa::Decode(texa_word);
  state.tfx = static_cast<ps2gpu::TextureFunction>(tex0.tfx);
  state.tcc = tex0.tcc;
  // FindTextureTarget reads this flag to count the rows a filter touches, so these fields must be
  // filled before the search.
  state.linear = gs::IsBaseLevelBilinear(tex1);
  state.wms = static_cast<ps2gpu::WrapMode>(clamp.wms);
  state.wmt = static_cast<ps2gpu::WrapMode>(clamp.wmt);
  state.minu = clamp.minu;
  state.maxu = clamp.maxu;
  state.minv = clamp.minv;
  state.maxv = clamp.maxv;
  state.tex_width = tex0.Width();
  state.tex_height = tex0.Height();
  state.ta0 = texa.ta0;
  state.ta1 = texa.ta1;
  state.aem = texa.aem;
}

struct TextureSource {
  // Stays null when the software GS runs too: the renderer then has the target, but the front end
  // does no bookkeeping for it.
  GpuTarget* target = nullptr;
  u32 rows_down = 0;
};

// Step by step the search for a GPU target that holds the texture (modes 1 and 2).
std::optional<TextureSource> FindTextureTarget(GpuFrontEndState& fe, const gs::Tex0& tex0,
                                               ps2gpu::TexelClass texel_class, u64 clamp,
                                               std::span<ps2gpu::DrawVertex> vertices,
                                               ps2gpu::DrawState& state) {
  // Targets start on page boundaries, so a texture that starts inside a page is left to the memory
  // path, as are indexed textures.
  if (texel_class == ps2gpu::TexelClass::kIndexed || tex0.tbp0 % kBlocksPerPage != 0)
    return std::nullopt;
  const u32 psm = static_cast<u32>(tex0.psm);
  u32 candidates[2] = {psm, psm};
  // The index sits in the top byte of 32-bit pixels, so a 32-bit target is what to look for.
  if (texel_class == ps2gpu::TexelClass::kIndexInHighByte) candidates[0] = candidates[1] = 0x00;
  if (texel_class == ps2gpu::TexelClass::kColour32 || texel_class == ps2gpu::TexelClass::kColour24)
    candidates[0] = 0x00, candidates[1] = 0x01;
  const u32 w = tex0.Width();
  const u32 h = tex0.Height();
  const u32 used = TextureRowsUsed(clamp, h, vertices, state.linear);
  const bool in_range = TextureRowsInRange(clamp, h, vertices, state.linear);
  const u32 tbw = std::max<u32>(tex0.tbw, 1);

  for (const u32 format : candidates) {
    u32 page = tex0.tbp0 / kBlocksPerPage;
    u32 rows_down = 0;
    // Here the renderer alone is asked whether it holds the target; nothing is reloaded, because
    // memory is kept by the software GS.
    if (!fe.gpu_instead) {
      if (fe.gpu().HasTarget(page, tbw, format)) {
        state.from_target = true;
        state.src_fbp = page, state.src_fbw = tbw, state.src_psm = format;
        return TextureSource{};
      }
      continue;
    }
    // With no target under this exact key, the texture may be a lower part of a larger target.
    // That search is limited to textures whose rows stay in range and whose memory was drawn on
    // the GPU.
    if (in_range && !HasTargetKey(fe, {page, tbw, format, TargetKind::kColour})) {
      // The first block after the rows in use: page 100, 10 pages wide and 3 page rows high, ends
      // at page 130.
      const u32 end = (page + tbw * PageRows(used, format)) * kBlocksPerPage;
      if (IsMemoryDrawnOnGpu(fe, tex0.tbp0, end, ~0u)) {
        if (const auto container = FindContainingTarget(fe, page, tbw, format, false, used)) {
          page = container->target->base;
          rows_down = container->rows_down;
        }
      }
    }
    GpuTarget* target = fe.targets.Find({page, tbw, format, TargetKind::kColour});
    // A target too short for the rows in use would be sampled past its end, so the next format is
    // tried.
    if (!target || target->height < used + rows_down) continue;

    // The vertices change only once a target is accepted; a shift before the check above would
    // spoil them for the next format or for the memory path.
    ShiftTexture(vertices, rows_down, h);
    if (fe.native.candidate && rows_down != 0)
      fe.native.candidate->texture_inside_other_target = true;
    const u32 n = std::min(std::max(used + rows_down, 1u), target->height);
    // Three ways to make the target current: a reload when the texture reaches past the part that
    // was drawn, a refresh of just the pages it samples when these are known, and otherwise a
    // reload asking for one row.
    if (target->past_drawn_part &&
        target->drawn_part_end_block < AreaEndBlock(page, tbw, n, format)) {
      ReloadImage(fe, page, tbw, format, TargetKind::kColour, target->pixel_width, target->height,
                  n, false);
    } else if (const auto mask =
                   TextureAreaPageMask(*target, clamp, w, h, vertices, rows_down, state.linear)) {
      RefreshTextureTarget(fe, *target, *mask);
    } else {
      ReloadImage(fe, page, tbw, format, TargetKind::kColour, target->pixel_width, target->height,
                  1, false);
    }
    state.from_target = true;
    state.src_fbp = page, state.src_fbw = tbw, state.src_psm = format;
    return TextureSource{target, rows_down};
  }
  return std::nullopt;
}

// The indexed formats that live in the upper bits of 32-bit pixels fall to 32, since they take up
// as much memory as the full pixel.
u32 TexelBits(gs::Psm psm) {
  if (Is16BitFormat(static_cast<u32>(psm))) return 16;
  if (psm == gs::Psm::kT8) return 8;
  return psm == gs::Psm::kT4 ? 4 : 32;
}

}  // namespace

// Depth formats are accepted too, because the GS can draw colour into a buffer laid out as depth.
bool IsFrameFormat(u32 psm) {
  switch (psm) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x0A:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x3A: return true;
    default: return false;
  }
}

bool OverlapsDrawnFrame(const GpuFrontEndState& fe, u32 first_block, u32 blocks) {
  for (const auto& [first, count] : fe.drawn_frames)
    if (Overlaps(first, first + count, first_block, first_block + blocks)) return true;
  return false;
}

namespace {

// Modes 0 and 1: the texture decoded by the GS model, uploaded when it changed or when a frame
// was drawn over its memory since.
u64 CpuTexture(GpuFrontEndState& fe, const gs::DrawCall& draw) {
  // The palette generation is part of the comparison because new palette entries change the
  // decoded picture while the registers stay the same.
  const auto registers =
      std::tuple{draw.context->tex0, draw.context->tex1, draw.texa, fe.model().clut_generation()};
  const gs::Tex0 tex0 = gs::Tex0::Decode(draw.context->tex0);
  // A block holds 2048 bits. An 8-bit texture with a buffer 256 pixels wide and 256 rows high
  // covers 256 blocks.
  const u32 blocks = std::max<u32>(
      1, TexelBits(tex0.psm) * std::max<u32>(tex0.tbw, 1) * 64 * tex0.Height() / 2048);
  if (registers != fe.cpu_texture_registers || OverlapsDrawnFrame(fe, tex0.tbp0, blocks)) {
    // The decode below takes in whatever was drawn so far, so the list starts empty again and the
    // next upload waits for new drawing or new registers.
    fe.drawn_frames.clear();
    fe.cpu_texture_registers = registers;
    std::vector<u32> pixels;
    u32 width = 0;
    u32 height = 0;
    fe.model().DecodeTexture(pixels, width, height);
    // The top three bits of TEX0 control palette loading and not the picture, so they are left out
    // of the key.
    fe.cpu_texture_key = draw.context->tex0 & ~(u64{7} << 61);
    fe.gpu().UploadTexture(fe.cpu_texture_key, pixels.data(), width, height);
  }
  return fe.cpu_texture_key;
}

// `same_state` may be passed as true only when the previous issued draw used this very state. The
// counter lets callers check that.
void Issue(GpuFrontEndState& fe, const ps2gpu::DrawState& state,
           std::span<const ps2gpu::DrawVertex> vertices, bool same_state) {
  ++fe.counters.draws_issued;
  if (same_state) {
    fe.gpu().DrawSameState(state, vertices.data(), vertices.size());
  } else {
    fe.gpu().Draw(state, vertices.data(), vertices.size());
  }
}

// The fast path: the registers, memory and targets are those of the cached draw.
bool TryFastPath(GpuFrontEndState& fe, const gs::DrawCall& draw, ExpandedPrimitive& primitive,
                 Rect rect, u32 rows) {
  // Returns true when the draw is dealt with, even if nothing was drawn. On false the vertices
  // must be untouched, because TranslateDraw goes on to use them; so the checks come before the
  // offsets.
  LastDrawCache& cache = fe.last_draw;
  if (!cache.valid || cache.memory_generation != fe.counters.memory_generation ||
      (cache.state.textured && cache.texture_settings != TextureSettingsGeneration()) ||
      cache.context != draw.context || cache.rows_needed < rows)
    return false;
  // An unchanged write generation proves the registers are the same. Otherwise their values are
  // compared, which still catches a game that writes identical values again.
  if (cache.register_writes != draw.generation && !(MakeRegisterKey(draw) == cache.key))
    return false;
  if (cache.source && cache.source->needs_reload) return false;

  cache.register_writes = draw.generation;
  // Shading is taken from this primitive rather than from the cached draw.
  cache.state.gouraud = primitive.gouraud;
  const std::span vertices(primitive.vertices.data(), primitive.count);
  ClampDepth(vertices, cache.z_max);
  Offset(vertices, 0, static_cast<float>(cache.rows_down));
  ShiftTexture(vertices, cache.texture_rows_down, cache.texture_height);
  if (NativeCandidate* candidate = fe.native.candidate) {
    // The mesh stands in for the covering triangle, or nothing is drawn.
    if (fe.switches.native_decline) return true;
    // The shift above moved the expanded vertices and not the mesh, so a mesh cannot follow a
    // texture that lies lower in another target. The draw still counts as handled.
    if (cache.texture_rows_down != 0) {
      ReportNativeDecline(fe, "its texture moved within another target (fast)", cache.state,
                          candidate->words);
      return true;
    }
    if (cache.z_max < 0xFFFFFF) {
      ReportNativeDecline(fe, "its Z clamped below 24 bits (fast)", cache.state, candidate->words);
      return true;
    }
    if (!DrawHeldMesh(fe, cache.state, 0, cache.rows_down)) return true;
    candidate->drawn = true;
  } else {
    // When the counter has not moved since the cached draw, the renderer still holds this state
    // and can skip setting it.
    Issue(fe, cache.state, vertices, fe.counters.draws_issued == cache.draws_issued);
  }
  cache.draws_issued = fe.counters.draws_issued;
  // The rectangle is in the draw's own rows; marking needs rows of the containing target.
  rect.y0 += cache.rows_down;
  rect.y1 += cache.rows_down;
  if (cache.colour_written) MarkTargetDrawn(fe, *cache.frame, rect.x0, rect.x1, rect.y0, rect.y1);
  if (cache.depth) MarkTargetDrawn(fe, *cache.depth, rect.x0, rect.x1, rect.y0, rect.y1);
  return true;
}

// Prints for the first eight such draws and then stays quiet, while the count goes on.
void ReportDroppedFormat(GpuFrontEndState& fe, const gs::Frame& frame) {
  if (fe.counters.dropped_draws++ >= 8) return;
  std::fprintf(stderr, "[gpu] a draw into FRAME %X/%u psm %02X (no frame's format): not drawn\n",
               frame.fbp, frame.fbw, static_cast<u32>(frame.psm));
  std::fflush(stderr);
}

}  // namespace

// A finished frame may be held back. Drawing into the shown buffer itself leaves it pending;
// drawing elsewhere, or having no shown buffer, presents it first.
void ShowFrameBeforeOtherDrawing(GpuFrontEndState& fe, u32 fbp) {
  if (!fe.frame_pending) return;
  const std::optional<gs::DispFb> shown = gs::ShownFrameBuffer(fe.model());
  if (!shown || shown->fbp != fbp) ShowPendingFrame(fe);
}

// Looks at the low four bits, so 0x30 and 0x00 both give the 32-bit maximum. The two 16-bit
// formats share the last case.
u32 DepthMaximum(u32 zpsm) {
  switch (zpsm & 0xF) {
    case 0: return 0xFFFFFFFF;
    case 1: return 0xFFFFFF;
    default: return 0xFFFF;
  }
}

// `rows_hint` lets a run ask for more target rows than this primitive covers; 0 asks for none.
// Early returns after the cache is cleared leave it empty, so the next draw takes the full path.
void TranslateDraw(GpuFrontEndState& fe, const gs::DrawCall& draw, u32 rows_hint) {
  const gs::Prim prim = gs::Prim::Decode(draw.prim);
  if (prim.type == gs::PrimType::kReserved) return;
  const bool instead = fe.gpu_instead;
  // Beside the software GS, points and lines are not sent to the GPU.
  if (!instead && (prim.type == gs::PrimType::kPoint || prim.type == gs::PrimType::kLine ||
                   prim.type == gs::PrimType::kLineStrip))
    return;

  const gs::ContextRegisters& c = *draw.context;
  const gs::Frame frame = gs::Frame::Decode(c.frame);
  const u32 psm = static_cast<u32>(frame.psm);
  ShowFrameBeforeOtherDrawing(fe, frame.fbp);
  if (instead && !IsFrameFormat(psm)) {
    ReportDroppedFormat(fe, frame);
    return;
  }
  const u32 w = std::min<u32>(std::max<u32>(frame.fbw, 1) * 64, 2048);
  const u32 h = Is16BitFormat(psm) ? 1024 : 512;
  // Asked for this particular frame, because its scale may differ from the general one.
  const bool upscaled = instead && fe.gpu().ScaleFor(frame.fbp, w) >= 2;
  const gs::Tex0 tex0 = gs::Tex0::Decode(c.tex0);

  ExpandedPrimitive primitive =
      ExpandPrimitive(prim, draw.vertices, TexelScale::For(prim.fst, tex0.tw, tex0.th), upscaled);
  if (primitive.count == 0) return;
  std::span vertices(primitive.vertices.data(), primitive.count);
  const gs::Scissor scissor = gs::Scissor::Decode(c.scissor);
  const gs::Test test = gs::Test::Decode(c.test);
  auto rect = Bounds(vertices, scissor, w, h);
  // When the GPU replaces the software GS, a draw that can touch no pixel ends here. Otherwise it
  // goes on with an empty rectangle.
  if (instead && (!rect || (test.zte && test.ztst == gs::DepthTest::kNever))) return;
  if (!rect) rect = Rect{0, 0, 0, 0};

  // Such a sprite may be a shuffle of colour channels rather than a picture. TryShuffle handles
  // the draw completely when it returns true.
  if (instead && prim.type == gs::PrimType::kSprite && prim.tme && Is16BitFormat(psm)) {
    if (TryShuffle(fe, draw)) return;
  }

  // At least one row is asked for, and the hint is limited to the target's height.
  u32 rows = std::max({1u, rect->y1, std::min(h, rows_hint)});
  if (instead && TryFastPath(fe, draw, primitive, *rect, rows)) return;
  // Cleared before anything is looked up, because the steps below can reload or replace the
  // targets that the cached draw refers to.
  fe.last_draw.Clear();
  const ProfileZone zone(Zone::kGpuBookkeeping);

  ps2gpu::DrawState state = BaseState(
      draw, prim, frame, w, h, prim.type == gs::PrimType::kSprite && fe.gpu().GetScale() >= 2);
  state.gouraud = primitive.gouraud;
  const gs::Zbuf zbuf = gs::Zbuf::Decode(c.zbuf);
  const u32 zpsm = static_cast<u32>(zbuf.psm);
  const u32 fbw = std::max<u32>(frame.fbw, 1);

  // The frame target, which may lie inside a larger one.
  u32 rows_down = 0;
  u32 zbp = zbuf.zbp;
  GpuTarget* frame_target = nullptr;
  if (instead) {
    if (!HasTargetKey(fe, {frame.fbp, frame.fbw, psm, TargetKind::kColour})) {
      const auto container = FindContainingTarget(fe, frame.fbp, frame.fbw, psm, false, rows);
      // Only a target whose left edge lines up is used, since the shift below moves rows and never
      // columns.
      if (container && container->column_offset == 0) {
        const u32 d = frame.fbp - container->target->base;
        // Frame and depth share one set of coordinates, so depth has to move by the same number of
        // pages. A frame at page 150 inside a target at 140 gives d 10, and Z at 290 then needs a
        // depth target at 280. Without depth testing there is nothing to match.
        const bool z_follows =
            !test.zte || (zbuf.zbp >= d &&
                          HasTargetKey(fe, {zbuf.zbp - d, frame.fbw, zpsm, TargetKind::kDepth}));
        if (z_follows) {
          rows_down = container->rows_down;
          state.fbp = container->target->base;
          if (test.zte) zbp = zbuf.zbp - d;
        }
      }
    }
    // Scissor, vertices and rectangle move together into the container's rows. Leaving one behind
    // would clip or mark the wrong part.
    if (rows_down != 0) {
      state.scissor_y0 += rows_down;
      state.scissor_y1 += rows_down;
      Offset(vertices, 0, static_cast<float>(rows_down));
      rect->y0 += rows_down;
      rect->y1 += rows_down;
      rows = std::max({1u, rect->y1, rows + rows_down});
    }
    frame_target =
        &ReloadImage(fe, state.fbp, frame.fbw, psm, TargetKind::kColour, w, h, rows, true);
    // Comes before the draw is issued, so a dump of the previous pass does not contain it.
    NotePassTarget(fe, frame_target->base, frame_target->width, psm, draw.prim, draw.context);
  }

  // The texture: a GPU target, or one from GS memory.
  TextureSource source;
  if (prim.tme) {
    const ps2gpu::TexelClass texel_class = ClassOf(static_cast<u32>(tex0.psm), instead);
    state.tex_format = texel_class;
    // Must come before the target search, which reads the filter flag and sets the source fields
    // in the same state.
    FillTextureFields(state, c, draw.texa);
    std::optional<TextureSource> found;
    if (instead || fe.render_target_textures)
      found = FindTextureTarget(fe, tex0, texel_class, c.clamp, vertices, state);
    if (found) {
      source = *found;
      // An 8-bit index in the top byte of a target's pixels needs the palette on the GPU.
      const u32 missing = fe.blocks.clut_on_cpu & ~fe.blocks.clut_on_gpu;
      // Uploads just the palette parts that the CPU has and the GPU lacks, then records them so
      // that the next draw does not send them again.
      if (texel_class == ps2gpu::TexelClass::kIndexInHighByte && missing && fe.model().clut()) {
        fe.gpu().UploadClut(fe.model().clut()->data(), missing);
        fe.blocks.clut_on_gpu |= missing;
      }
    } else if (instead) {
      state.mip = gs::MipmapKey(c);
      // No target holds the texture, so it is taken from GS memory through the texture cache.
      state.texture_key = ResolveTexture(fe, c, draw.texa, tex0.Width(), tex0.Height(), 1);
    } else {
      state.texture_key = CpuTexture(fe, draw);
    }
    if (source.rows_down != 0) {
      // Inside a larger target the texture's edges are no longer the image's edges, so sampling is
      // held to its own rows: 128 rows lying 64 down are limited to 64 to 191. A region the game
      // set itself is moved by the same amount.
      if (state.wmt == ps2gpu::WrapMode::kRegionClamp) {
        state.minv += source.rows_down;
        state.maxv += source.rows_down;
      } else {
        state.wmt = ps2gpu::WrapMode::kRegionClamp;
        state.minv = source.rows_down;
        state.maxv = tex0.Height() - 1 + source.rows_down;
      }
      if (source.target && source.target->height != 0) {
        // Keeps the region inside the target, and then its start no later than its end.
        state.maxv = std::min(source.target->height - 1, state.maxv);
        state.minv = std::min(state.maxv, state.minv);
      }
    }
  }

  // Depth.
  const bool never_writes_z =
      test.ate && test.atst == gs::AlphaTest::kNever && test.afail != gs::AlphaFail::kDepthOnly;
  // An alpha test that never passes still writes depth if its failure mode is depth only; with
  // other modes Z stays as it is.
  state.zwrite = !(zbuf.zmsk || never_writes_z);
  state.zte = test.zte;
  state.ztst = static_cast<ps2gpu::DepthTest>(test.ztst);
  state.zbp = zbp;
  GpuTarget* depth_target = nullptr;
  bool z_as_colour = false;
  // A test that always passes and writes nothing has no effect, so no depth target needs to be
  // loaded for it.
  if (state.zte && test.ztst == gs::DepthTest::kAlways && !state.zwrite) state.zte = false;
  if (state.zte && instead) {
    // Depth that overlaps the frame's own memory cannot be a separate image. With an always
    // passing test the Z values are simply written, so they are drawn as colour after the main
    // draw.
    if (test.ztst == gs::DepthTest::kAlways &&
        Overlaps(zbp * kBlocksPerPage, AreaEndBlock(zbp, fbw, rows, zpsm),
                 state.fbp * kBlocksPerPage, AreaEndBlock(state.fbp, fbw, rows, psm))) {
      z_as_colour = true;
      state.zte = false;
    } else {
      depth_target =
          &ReloadImage(fe, zbp, frame.fbw, zpsm, TargetKind::kDepth, w, 512, rows, false);
    }
  } else if (state.zte && fe.written_depth.insert(zbp).second) {
    // Beside the software GS, the GPU's depth buffer starts from what the model's memory holds.
    const gs::PixelBuffer buffer(zbp * kBlocksPerPage, fbw, zbuf.psm);
    // This copy runs once per depth base, because the insert above succeeds only for a base not
    // yet in the set. Later draws find the GPU's own depth there.
    std::vector<u32> z(size_t{w} * h);
    for (u32 y = 0; y < h; ++y)
      for (u32 x = 0; x < w; ++x) z[size_t{y} * w + x] = buffer.Read(fe.model().memory(), x, y);
    fe.gpu().WriteDepth(zbp, w, h, z.data());
  }
  const u32 z_max = DepthMaximum(zpsm);

  // Done just before issue, so that both the main draw and the Z as colour passes below get values
  // that fit the format.
  ClampDepth(vertices, z_max);
  if (NativeCandidate* candidate = fe.native.candidate) {
    if (!instead || fe.switches.native_decline) return;
    // The mesh is drawn from its own data, without the shift and clamp applied to the expanded
    // vertices, so cases that depend on them are declined. The first reason that applies is
    // reported.
    const char* reason = source.rows_down != 0 ? "its texture moved within another target"
                         : z_as_colour         ? "its Z drawn as colour"
                         : state.width > 1024  ? "its target wider than a picture"
                         : z_max < 0xFFFFFF    ? "its Z clamped below 24 bits"
                                               : nullptr;
    if (reason) return ReportNativeDecline(fe, reason, state, candidate->words);
    // A mesh that was not drawn leaves the targets unmarked and the cache empty.
    if (!DrawHeldMesh(fe, state, 0, rows_down)) return;
    candidate->drawn = true;
  } else {
    Issue(fe, state, vertices, false);
  }
  // A mask that covers each stored bit means the colour is unchanged, so the frame is not marked.
  const bool colour_written = (frame.fbmsk | IgnoredBits(psm)) != 0xFFFFFFFF;
  if (!instead) {
    // Drawing that the texture above may read next time.
    u32& blocks = fe.drawn_frames[frame.fbp * kBlocksPerPage];
    // Keeps the largest extent seen for this base, and at least one block. A frame 10 pages wide
    // drawn down to row 448 in 32 bits covers 4480 blocks.
    blocks =
        std::max(blocks, std::max<u32>(fbw * rect->y1 * 64 * TexelBits(frame.psm), 4095) / 2048);
    if (colour_written && rect->x1 > rect->x0)
      NoteShadowFrameDrawn(fe, frame.fbp, frame.fbw, psm, rect->x1, rect->y1);
    return;
  }
  if (colour_written) MarkTargetDrawn(fe, *frame_target, rect->x0, rect->x1, rect->y0, rect->y1);
  // A draw that only tests depth leaves the target's contents as they were, so memory stays
  // current.
  if (depth_target && state.zwrite)
    MarkTargetDrawn(fe, *depth_target, rect->x0, rect->x1, rect->y0, rect->y1);

  if (z_as_colour) {
    // The draw's Z goes into its own frame's memory: drawn as colour where that memory lies.
    const bool z_shifted = zbp != zbuf.zbp;
    bool drawn = false;
    // The views work on the depth base the game gave; when it moved along with the frame's
    // container, the separate pass below is used instead.
    if (!z_shifted) {
      // Marking the colour as drawn may have left the frame in need of a reload, which has to
      // happen before its memory is drawn again as depth.
      if (frame_target->needs_reload)
        ReloadImage(fe, state.fbp, frame.fbw, psm, TargetKind::kColour, w, h, rows, false);
      drawn = DrawZAsColourViews(fe, *frame_target, state, zpsm, vertices, 0, rows_down);
    }
    if (!drawn)
      DrawZAsColourPass(fe, state, zpsm, vertices, 0, {rect->x0, rect->x1, rect->y0, rect->y1},
                        rows);
    // Not remembered, because the fast path issues a single draw and would leave out the Z pass.
    return;
  }

  // Remember it for the fast path, unless the texture may change under the draw itself.
  if (source.target == frame_target && source.target) return;
  if (source.rows_down != 0 && state.wmt == ps2gpu::WrapMode::kRepeat) return;
  if (prim.tme && !state.from_target) {
    const u32 bits = Is16BitFormat(static_cast<u32>(tex0.psm)) ? 16
                     : tex0.psm == gs::Psm::kT8                ? 8
                     : tex0.psm == gs::Psm::kT4                ? 4
                                                               : 32;
    const u32 first = tex0.tbp0;
    // Adds a margin of 32 blocks and stops at the end of memory. An 8-bit texture at block 1000,
    // 128 by 128, ends at 1000 + 64 + 32 = 1096.
    const u32 end = std::min<u32>(
        first + bits * std::max<u32>(tex0.tbw, 1) * 64 * tex0.Height() / 2048 + 32, kBlocks);
    const bool reaches_frame =
        !(first >= AreaEndBlock(state.fbp, fbw, rows, psm) || frame_target->first_block >= end);
    const bool reaches_depth = depth_target && depth_target->first_block < end &&
                               first < AreaEndBlock(depth_target->base, fbw, rows, zpsm);
    // Drawing into memory the texture was read from would make the cached texture key stale, so
    // the next draw must resolve it again.
    if (reaches_frame || reaches_depth) return;
  }
  LastDrawCache& cache = fe.last_draw;
  cache.valid = true;
  cache.register_writes = draw.generation;
  // Any later change of the memory generation makes this entry invalid, which protects the target
  // pointers and the texture key stored below.
  cache.memory_generation = fe.counters.memory_generation;
  cache.texture_settings = TextureSettingsGeneration();
  cache.context = draw.context;
  // Used when registers were written again, to see whether their values really changed.
  cache.key = MakeRegisterKey(draw);
  cache.rows_needed = rows;
  cache.z_max = z_max;
  cache.state = state;
  // Equal to the counter until another draw is issued, which is how the fast path decides on
  // DrawSameState.
  cache.draws_issued = fe.counters.draws_issued;
  cache.frame = frame_target;
  // Depth that is tested but not written is left out, so that the fast path does not mark it as
  // drawn.
  cache.depth = state.zwrite ? depth_target : nullptr;
  cache.source = source.target;
  cache.colour_written = colour_written;
  cache.rows_down = rows_down;
  cache.texture_rows_down = source.rows_down;
  cache.texture_height = tex0.Height();
}

}  // namespace ps2host
