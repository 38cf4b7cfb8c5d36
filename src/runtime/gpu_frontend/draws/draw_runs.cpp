/*
 * Translates a run of primitives with one shared state while doing the costly state work once.
 * TranslateDrawRun culls and expands the primitives into a per-thread scratch buffer and computes
 * their common box. If the cached last draw already fits, the whole run goes out at once;
 * otherwise the first kept primitive passes through TranslateDraw, which fills that cache, and the
 * rest follow through SendRunAsOne. When the state still cannot be reused, they are translated
 * singly.
 */
#include "runtime/gpu_frontend/draws/draw_runs.h"

#include <cmath>
#include <vector>

#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/draws/vertex_expansion.h"
#include "runtime/gpu_frontend/targets/target_operations.h"
#include "runtime/gpu_frontend/textures/resolve_texture.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

// Copies the state part that draws and runs share, then points the draw at one primitive's
// vertices.
gs::DrawCall DrawOf(const gs::DrawRunCall& run, u32 index) {
  gs::DrawCall draw;
  static_cast<gs::DrawState&>(draw) = run;
  draw.vertices = run.Primitive(index);
  return draw;
}

void OneByOne(GpuFrontEndState& fe, const gs::DrawRunCall& run, u32 first) {
  for (u32 i = first; i < run.primitive_count; ++i) TranslateDraw(fe, DrawOf(run, i), 0);
}

struct RunBox {
  u32 x0, x1, y0, y1;
};

// The vertices of the kept draws, which the run sends at once; they are reused between calls.
struct RunScratch {
  std::vector<ps2gpu::DrawVertex> vertices;
  u32 kept = 0;        // draws that are not culled
  u32 first_kept = 0;  // the index of the first of them
};

// One buffer per thread keeps its capacity between runs. Its contents hold until the next run on
// the same thread.
RunScratch& Scratch() {
  thread_local RunScratch scratch;
  return scratch;
}

// Sends the scratch vertices from primitive `first_kept` on with the cached state. The vertices
// are still in the draw's own coordinates, so the cached row offsets are applied here, as the fast
// path does for single draws.
void SendRunAsOne(GpuFrontEndState& fe, const gs::DrawRunCall& run, const RunBox& box, u32 per_draw,
                  bool gouraud, size_t first_kept) {
  RunScratch& scratch = Scratch();
  LastDrawCache& cache = fe.last_draw;
  const size_t kept = scratch.kept;
  ps2gpu::DrawVertex* vertices = scratch.vertices.data() + first_kept * per_draw;
  const size_t count = (kept - first_kept) * per_draw;
  const float rows_down = static_cast<float>(cache.rows_down);
  const u32 texture_rows_down = cache.texture_rows_down;
  for (size_t i = 0; i < count && (rows_down != 0 || texture_rows_down != 0); ++i) {
    ps2gpu::DrawVertex& v = vertices[i];
    v.y += rows_down;
    // T is stored multiplied by Q, so the shift is scaled by Q as well, with 0 counting as 1: 64
    // rows in a 256 row texture at Q 0.5 add 0.125.
    if (texture_rows_down != 0)
      v.t += (v.q == 0 ? 1.0f : v.q) * static_cast<float>(texture_rows_down) /
             static_cast<float>(cache.texture_height);
  }
  cache.register_writes = run.generation;
  cache.state.gouraud = gouraud;
  ++fe.counters.draws_issued;
  fe.gpu().DrawRun(cache.state, vertices, per_draw, kept - first_kept);
  // Recorded after the count went up, so a following draw can tell that nothing else was issued in
  // between and may use DrawSameState.
  cache.draws_issued = fe.counters.draws_issued;
  const u32 y0 = box.y0 + cache.rows_down;
  const u32 y1 = box.y1 + cache.rows_down;
  if (cache.colour_written && cache.frame)
    MarkTargetDrawn(fe, *cache.frame, box.x0, box.x1, y0, y1);
  if (cache.depth) MarkTargetDrawn(fe, *cache.depth, box.x0, box.x1, y0, y1);
}

}  // namespace

// The cached targets were loaded for `rows_needed` rows, so a run that reaches further must not
// reuse them. When no register was written since, the key comparison is skipped.
bool CanReuseRunState(GpuFrontEndState& fe, const gs::DrawRunCall& run, u32 rows,
                      const RegisterKey& key, bool same_writes) {
  const LastDrawCache& cache = fe.last_draw;
  return cache.valid && cache.memory_generation == fe.counters.memory_generation &&
         (!cache.state.textured || cache.texture_settings == TextureSettingsGeneration()) &&
         cache.context == run.context && rows <= cache.rows_needed &&
         (same_writes || key == cache.key) && !(cache.frame && cache.frame->needs_reload);
}

void TranslateDrawRun(GpuFrontEndState& fe, const gs::DrawRunCall& run) {
  const gs::Prim prim = gs::Prim::Decode(run.prim);
  if (run.primitive_count == 0 || prim.type == gs::PrimType::kReserved) return;
  const gs::ContextRegisters& c = *run.context;
  const gs::Frame frame = gs::Frame::Decode(c.frame);
  const u32 psm = static_cast<u32>(frame.psm);
  const bool sprite = prim.type == gs::PrimType::kSprite;
  // Textured sprites into 16-bit frames may be shuffles, which TranslateDraw has to examine one at
  // a time. Beside the software GS there is no run path at all.
  if (!fe.gpu_instead || (sprite && prim.tme && Is16BitFormat(psm))) return OneByOne(fe, run, 0);
  ShowFrameBeforeOtherDrawing(fe, frame.fbp);
  // One draw is enough for TranslateDraw to report the format and drop it, so a long run counts as
  // one dropped draw.
  if (!IsFrameFormat(psm)) return TranslateDraw(fe, DrawOf(run, 0), 0);
  const gs::Test test = gs::Test::Decode(c.test);
  if (test.zte && test.ztst == gs::DepthTest::kNever) return;

  const u32 width = std::min<u32>(std::max<u32>(frame.fbw, 1) * 64, 2048);
  const u32 height = Is16BitFormat(psm) ? 1024 : 512;
  const u32 z_max = DepthMaximum(static_cast<u32>(gs::Zbuf::Decode(c.zbuf).psm));
  const gs::Scissor s = gs::Scissor::Decode(c.scissor);
  const gs::Tex0 tex0 = gs::Tex0::Decode(c.tex0);
  const TexelScale scale = TexelScale::For(prim.fst, tex0.tw, tex0.th);
  const u32 per_draw = sprite ? 6 : 3;
  const bool gouraud = sprite || prim.iip;

  RunScratch& scratch = Scratch();
  scratch.vertices.resize(size_t{run.primitive_count} * per_draw);
  scratch.kept = 0;
  float min_x = static_cast<float>(width), min_y = static_cast<float>(height);
  float max_x = 0, max_y = 0;
  ps2gpu::DrawVertex* out = scratch.vertices.data();
  // ceil(x) > limit and floor(x) < start, for whole limits.
  const float last_x = static_cast<float>(std::min(width - 1, s.scax1));
  const float last_y = static_cast<float>(std::min(height - 1, s.scay1));
  const float first_x = static_cast<float>(s.scax0);
  const float first_y = static_cast<float>(s.scay0);
  const gs::Vertex* in = run.vertices.data();
  const size_t stride = run.vertices_per_primitive;
  for (u32 i = 0; i < run.primitive_count; ++i, in += stride) {
    const size_t corners = sprite ? 2 : 3;
    float lx = in[0].x, hx = in[0].x, ly = in[0].y, hy = in[0].y;
    for (size_t k = 1; k < corners; ++k) {
      lx = std::min(lx, in[k].x), hx = std::max(hx, in[k].x);
      ly = std::min(ly, in[k].y), hy = std::max(hy, in[k].y);
    }
    // Skips what lies wholly outside the scissor or target, by the rule TranslateDraw uses for
    // single draws. With a last column of 639, a left edge at 639 is kept and one at 639.5 is
    // skipped.
    if (lx > last_x || ly > last_y || hx < first_x || hy < first_y) continue;
    if (scratch.kept == 0) scratch.first_kept = i;
    ++scratch.kept;
    min_x = std::min(min_x, lx), max_x = std::max(max_x, hx);
    min_y = std::min(min_y, ly), max_y = std::max(max_y, hy);
    if (sprite) {
      ps2gpu::DrawVertex b = ToDrawVertex(in[1], scale);
      // A GS sprite takes its depth from the second vertex, so that is the one clamped.
      b.z = std::min(b.z, z_max);
      ps2gpu::DrawVertex a = ToDrawVertex(in[0], scale);
      SpriteVertices(a, b, out);
    } else {
      for (size_t k = 0; k < 3; ++k) {
        out[k] = ToDrawVertex(in[k], scale);
        out[k].z = std::min(out[k].z, z_max);
      }
    }
    out += per_draw;
  }
  if (scratch.kept == 0) return;

  const auto clamp = [](float value, u32 limit) {
    return static_cast<u32>(std::clamp<double>(value, 0, limit));
  };
  // The ends are exclusive, hence the 1 added to the inclusive scissor limits. X from 10.25 to
  // 20.5 becomes 10 to 21.
  const RunBox box{std::max(s.scax0, clamp(std::floor(min_x), width)),
                   std::min(s.scax1 + 1, clamp(std::ceil(max_x), width)),
                   std::max(s.scay0, clamp(std::floor(min_y), height)),
                   std::min(s.scay1 + 1, clamp(std::ceil(max_y), height))};
  const u32 rows = std::max(box.y1, 1u);
  const RegisterKey key = MakeRegisterKey(run);
  const LastDrawCache& cache = fe.last_draw;
  if (CanReuseRunState(fe, run, rows, key, cache.valid && cache.register_writes == run.generation))
    return SendRunAsOne(fe, run, box, per_draw, gouraud, 0);

  // The row count of the whole run goes along as a hint, so the targets are loaded far enough for
  // the primitives that follow.
  TranslateDraw(fe, DrawOf(run, scratch.first_kept), rows);
  if (scratch.kept < 2) return;
  // The first kept primitive is already drawn, so sending starts at index 1. The check fails when
  // TranslateDraw chose not to cache the state, for example because the texture is the frame
  // itself.
  if (CanReuseRunState(fe, run, rows, key, cache.valid && cache.register_writes == run.generation))
    return SendRunAsOne(fe, run, box, per_draw, gouraud, 1);
  OneByOne(fe, run, scratch.first_kept + 1);
}

void DrawCallHook(const gs::DrawCall& draw) {
  if (GpuFrontEndState* fe = FrontEnd()) TranslateDraw(*fe, draw, 0);
}

void TranslateDrawRun(const gs::DrawRunCall& run) {
  if (GpuFrontEndState* fe = FrontEnd()) TranslateDrawRun(*fe, run);
}

}  // namespace ps2host
