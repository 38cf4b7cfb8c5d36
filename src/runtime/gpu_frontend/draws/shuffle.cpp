/*
 * Moves data between depth buffers and colour frames by reinterpreting GS memory, where the same
 * word belongs to different pixels under different formats. TryShuffle recognises a sprite that
 * copies a depth buffer, read as a 16-bit texture, into a 16-bit view of a 32-bit frame, and
 * issues it as one GPU shuffle. DrawZAsColourViews and DrawZAsColourPass write a draw's Z values
 * as colour instead, into the frame's own target or a colour target at the Z address. The two that
 * return a bool finish their checks before drawing, so false means nothing was drawn. Address maps
 * and remembered results are unguarded statics, which ties the code to one thread.
 */
#include "runtime/gpu_frontend/draws/shuffle.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "runtime/gpu_frontend/draws/address_map.h"
#include "runtime/gpu_frontend/targets/target_operations.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

// The limit is tested before an insert, so the results can reach 4097 entries before they are
// dropped together.
constexpr size_t kMostCached = 4096;

// The bits of a 16-bit pixel that FBMSK lets through.
u32 WriteMask16(u32 fbmsk) {
  // FBMSK is laid out for 32-bit pixels, so the top five bits of each colour byte and the top bit
  // of alpha are folded into 5:5:5:1. An FBMSK of 0x00FFFFFF leaves just the alpha byte open and
  // gives 0x8000.
  const u32 open = ~fbmsk;
  return (open >> 3 & 0x1F) | (open >> 11 & 0x1F) << 5 | (open >> 19 & 0x1F) << 10 |
         (open >> 31 & 1) << 15;
}

bool Whole(float value) { return value == std::floor(value); }

// Both maps are consulted for each pixel of the same loop, so each side has its own. The results
// are keyed by the packed inputs of the check.
struct Check {
  AddressMap destination;
  AddressMap source;
  std::map<std::array<u32, 13>, bool> results;
};

Check& Checks() {
  static Check check;
  return check;
}

// Walks the rectangle pixel by pixel and requires that the frame word lies in the colour target
// and the texel in the depth target. That walk is slow, so its answer is remembered. The caller
// must already have ensured that the rectangle shifted by du and dv stays at or above zero.
bool PixelsLandInBothTargets(const GpuTarget& destination, const GpuTarget& source,
                             const gs::Tex0& tex0, u32 fbp, u32 fbw, u32 psm, const PixelRect& rect,
                             i32 du, i32 dv) {
  Check& check = Checks();
  const std::array<u32, 13> inputs{destination.base,
                                   destination.pixel_width,
                                   source.base,
                                   source.pixel_width,
                                   source.format,
                                   tex0.tbp0,
                                   tex0.tbw | static_cast<u32>(tex0.psm) << 8,
                                   fbp,
                                   fbw | psm << 8,
                                   rect.x0 | rect.x1 << 16,
                                   rect.y0 | rect.y1 << 16,
                                   static_cast<u32>(du),
                                   static_cast<u32>(dv)};
  if (const auto found = check.results.find(inputs); found != check.results.end())
    return found->second;
  if (check.results.size() > kMostCached) check.results.clear();

  const AddressMap& to =
      check.destination.BuildAddressMap(destination.first_block, destination.width, 0x00,
                                        destination.pixel_width, destination.height);
  const AddressMap& from = check.source.BuildAddressMap(
      source.first_block, source.width, source.format, source.pixel_width, source.height);
  bool fits = true;
  for (u32 y = rect.y0; fits && y < rect.y1; ++y) {
    for (u32 x = rect.x0; fits && x < rect.x1; ++x) {
      const u32 frame_word = WordOf(fbp * kBlocksPerPage, fbw, x, y, psm);
      // A negative du or dv wraps in the unsigned addition and still lands right: x = 10 with du =
      // -4 gives 6.
      const u32 texel_address = gs::PixelAddress(tex0.tbp0, tex0.tbw, x + du, y + dv, tex0.psm);
      // Texel addresses are in bytes and the map is indexed by words, hence the division by four.
      // A zero entry means that no pixel of the target holds that word, and the first miss ends
      // both loops.
      fits = to.At(frame_word) != 0 && from.At(texel_address / 4) != 0;
      // A 24-bit depth buffer keeps nothing in the upper half of its words.
      if (source.format == 0x31 && texel_address % 4 >= 2) fits = false;
    }
  }
  check.results.emplace(inputs, fits);
  return fits;
}

}  // namespace

// Returns true when the draw has been dealt with, which includes a draw whose mask lets nothing
// through. The register tests come first and admit a draw only if its texels would reach the frame
// unchanged; then come the geometry, the two targets and the per-pixel address check.
bool TryShuffle(GpuFrontEndState& fe, const gs::DrawCall& draw) {
  static const bool off = std::getenv("PS2HOST_GPU_NO_SHUFFLE") != nullptr;
  if (off || draw.vertices.size() < 2 || !fe.gpu().HasShuffle()) return false;
  const gs::ContextRegisters& c = *draw.context;
  const gs::Prim prim = gs::Prim::Decode(draw.prim);
  const gs::Tex0 tex0 = gs::Tex0::Decode(c.tex0);
  const gs::Tex1 tex1 = gs::Tex1::Decode(c.tex1);
  const gs::Alpha alpha = gs::Alpha::Decode(c.alpha);
  const gs::Test test = gs::Test::Decode(c.test);
  const gs::Zbuf zbuf = gs::Zbuf::Decode(c.zbuf);
  const gs::Frame frame = gs::Frame::Decode(c.frame);

  if (tex0.psm != gs::Psm::kZ16 && tex0.psm != gs::Psm::kZ16S) return false;
  // Decal with texture alpha passes the texel straight through, and without fog nothing alters it
  // afterwards. FST is needed because the code below works from the integer u and v.
  if (!tex0.tcc || tex0.tfx != gs::TextureFunction::kDecal || !prim.fst || prim.fge) return false;
  // Blending computes (A - B) * C + D, so with A equal to B and D the source the result is the
  // source colour itself.
  if (prim.abe && (alpha.d != gs::BlendColour::kSource || alpha.a != alpha.b)) return false;
  // A test that never passes is also acceptable if failing pixels still write the frame: the
  // colour arrives as usual and just the Z write is lost, which ZMSK suppresses anyway.
  const bool alpha_test_harmless =
      !test.ate || test.atst == gs::AlphaTest::kAlways ||
      (test.atst == gs::AlphaTest::kNever && test.afail == gs::AlphaFail::kFrameOnly);
  if (test.date || !alpha_test_harmless) return false;
  if ((test.zte && test.ztst != gs::DepthTest::kAlways) || !zbuf.zmsk) return false;
  if (tex1.mmag || tex1.mmin != gs::MinFilter::kNearest) return false;

  const gs::Vertex& a = draw.vertices[draw.vertices.size() - 2];
  const gs::Vertex& b = draw.vertices[draw.vertices.size() - 1];
  // The corners may come in either order, so u is taken from the left one and v from the top one.
  const gs::Vertex& left = a.x <= b.x ? a : b;
  const gs::Vertex& top = a.y <= b.y ? a : b;
  const float x_min = std::min(a.x, b.x), x_max = std::max(a.x, b.x);
  const float y_min = std::min(a.y, b.y), y_max = std::max(a.y, b.y);
  if (!Whole(x_min) || !Whole(x_max) || !Whole(y_min) || !Whole(y_max) || x_min < 0 || y_min < 0)
    return false;
  // u and v carry four fraction bits, so a remainder of 8 is the centre of a texel.
  if (left.u % 16 != 8 || top.v % 16 != 8) return false;
  const u32 u_span = std::max(a.u, b.u) - std::min(a.u, b.u);
  const u32 v_span = std::max(a.v, b.v) - std::min(a.v, b.v);
  // The texture span must equal the sprite's size in sixteenths, one texel for each pixel; a
  // scaled copy cannot be described by a single du and dv.
  if (u_span != (x_max - x_min) * 16 || v_span != (y_max - y_min) * 16) return false;

  const gs::Scissor scissor = gs::Scissor::Decode(c.scissor);
  // The scissor's far edges are inclusive while the rectangle's are exclusive, hence the + 1: a
  // sprite from 0 to 1024 under SCAX1 = 639 ends at 640.
  const PixelRect rect{std::max(static_cast<u32>(x_min), scissor.scax0),
                       std::min(scissor.scax1 + 1, static_cast<u32>(x_max)),
                       std::max(static_cast<u32>(y_min), scissor.scay0),
                       std::min(scissor.scay1 + 1, static_cast<u32>(y_max))};
  if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1) return false;
  // The constant distance from a pixel to its texel. With x_min = 0 and u = 136, 136 / 16 = 8, so
  // column 0 reads texel column 8.
  const i32 du = static_cast<i32>(left.u / 16) - static_cast<i32>(x_min);
  const i32 dv = static_cast<i32>(top.v / 16) - static_cast<i32>(y_min);
  // Reads must stay inside the texture, because wrapping and clamping are not reproduced here. The
  // base must start a page, since the search below works in whole pages.
  if (static_cast<i32>(rect.x0) + du < 0 || static_cast<i32>(rect.y0) + dv < 0 ||
      static_cast<i32>(rect.x1) + du > static_cast<i32>(tex0.Width()) ||
      static_cast<i32>(rect.y1) + dv > static_cast<i32>(tex0.Height()) ||
      tex0.tbp0 % kBlocksPerPage != 0)
    return false;

  // The 32-bit target that the 16-bit frame views, and the depth buffer that the texture views.
  GpuTarget* destination = fe.targets.Find({frame.fbp, frame.fbw, 0x00, TargetKind::kColour});
  // How far the frame starts below the top of a larger target that contains it; it stays zero when
  // a target matches the frame exactly.
  u32 rows_down = 0;
  if (!destination) {
    const auto container = FindContainingTarget(fe, frame.fbp, frame.fbw, 0x00, false, 1);
    if (!container) return false;
    destination = container->target;
    rows_down = container->rows_down;
  }
  if (destination->pixel_width == 0) return false;
  const u32 page = tex0.tbp0 / kBlocksPerPage;
  const u32 tbw = std::max<u32>(tex0.tbw, 1);
  GpuTarget* source = nullptr;
  // Looks for the depth buffer that holds the texture's first page in its leftmost page column.
  // With base 100, width 10 and page 120, the texture starts two page rows down, at row 64, so the
  // height must exceed 64. The test for a base beyond the page must precede the unsigned
  // subtraction.
  for (auto& [key, target] : fe.targets.all()) {
    if (target.kind != TargetKind::kDepth || (target.format != 0x30 && target.format != 0x31) ||
        target.width != tex0.tbw || target.base > page || (page - target.base) % tbw != 0 ||
        (page - target.base) / tbw * 32 >= target.height)
      continue;
    // Among several candidates the one starting nearest to the texture's page wins.
    if (!source || target.base > source->base) source = &target;
  }
  if (!source) return false;
  if (!PixelsLandInBothTargets(*destination, *source, tex0, frame.fbp, frame.fbw,
                               static_cast<u32>(frame.psm), rect, du, dv))
    return false;

  const u32 write_mask = WriteMask16(frame.fbmsk);
  // FBMSK protects all the bits of the 16-bit pixel, so the draw is complete without touching
  // either image.
  if (write_mask == 0) return true;
  ReloadImage(fe, destination->base, destination->width, 0x00, TargetKind::kColour,
              destination->pixel_width, destination->height, 1, false);
  ReloadImage(fe, source->base, source->width, source->format, TargetKind::kDepth,
              source->pixel_width, source->height, 1, false);
  const gs::Texa texa = gs::Texa::Decode(draw.texa);
  fe.gpu().Shuffle({.dst_fbp = destination->base,
                    .dst_fbw = destination->width,
                    .view_fbp = frame.fbp,
                    .view_psm = static_cast<u32>(frame.psm),
                    .x0 = static_cast<i32>(rect.x0),
                    .y0 = static_cast<i32>(rect.y0),
                    .x1 = static_cast<i32>(rect.x1),
                    .y1 = static_cast<i32>(rect.y1),
                    .du = du,
                    .dv = dv,
                    .src_tbp = tex0.tbp0,
                    .src_tbw = tex0.tbw,
                    .src_psm = static_cast<u32>(tex0.psm),
                    .zbp = source->base,
                    .z_width = source->pixel_width,
                    .z_height = source->height,
                    .write_mask = write_mask,
                    .ta0 = texa.ta0,
                    .ta1 = texa.ta1,
                    .aem = texa.aem,
                    .force_alpha = (c.fba & 1) != 0});
  // A page is 64x64 pixels in 16-bit formats but 64x32 in 32-bit ones, so the drawn area is
  // widened to whole pages and its rows are halved. Rows 70 to 130 of the view become rows 32 to
  // 96 of the target, plus rows_down.
  MarkTargetDrawn(fe, *destination, rect.x0 / 64 * 64, (rect.x1 + 63) / 64 * 64,
                  rows_down + rect.y0 / 64 * 32, rows_down + (rect.y1 + 63) / 64 * 32);
  return true;
}

// Writes a flat sprite's Z value straight into the colour frame whose memory the Z buffer shares.
// The sprite is cut into tiles, each of which is redrawn where its words appear in the frame's
// colour layout.
bool DrawZAsColourViews(GpuFrontEndState& fe, GpuTarget& frame, const ps2gpu::DrawState& state,
                        u32 zpsm, std::span<const ps2gpu::DrawVertex> vertices, u32 column_offset,
                        u32 row_offset) {
  static const bool off = std::getenv("PS2HOST_GPU_Z_VIEWS") != nullptr;
  if (off || vertices.size() != 6 || !state.sprite || (zpsm != 0x30 && zpsm != 0x31) ||
      frame.format != 0x00 || frame.base != state.fbp || frame.width != state.fbw)
    return false;
  // Each tile is filled with a single colour taken from the first vertex, so a Z that varies
  // cannot be handled.
  for (const ps2gpu::DrawVertex& v : vertices)
    if (v.z != vertices[0].z) return false;
  float min_x = vertices[0].x, max_x = min_x, min_y = vertices[0].y, max_y = min_y;
  for (const ps2gpu::DrawVertex& v : vertices) {
    min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
  }
  const double c = column_offset;
  const double r = row_offset;
  // A pixel is covered when its centre is, so edges 10.0 and 20.0 give pixels 10 up to, but not
  // including, 20. Doubles let a scissor edge left of the offset go negative and be rejected below
  // instead of wrapping.
  const double x0 = std::max<double>(state.scissor_x0 - c, std::ceil(min_x - c - 0.5));
  const double y0 = std::max<double>(state.scissor_y0 - r, std::ceil(min_y - r - 0.5));
  const double x1 = std::min<double>(state.scissor_x1 - c + 1, std::ceil(max_x - c - 0.5));
  const double y1 = std::min<double>(state.scissor_y1 - r + 1, std::ceil(max_y - r - 0.5));
  if (x0 < 0 || y0 < 0) return false;
  if (x0 >= x1 || y0 >= y1) return true;

  struct View {
    u32 x0, y0, x1, y1;
    i32 dx, dy;
  };
  static AddressMap map;
  map.BuildAddressMap(frame.first_block, frame.width, 0x00, frame.pixel_width, frame.height);
  // The tiles are collected before the first draw, so a tile that fails leaves the frame untouched
  // and the caller can still take another path.
  std::vector<View> views;
  const u32 zbase = state.zbp * kBlocksPerPage;
  // Finds where the word of a Z pixel appears in the frame. Entries hold the position plus one,
  // with x in the low half and y in the high half, which leaves zero for absent words. For pixel
  // (0, 0), an entry of 0x00200041 gives dx = 64 and dy = 32.
  const auto displacement = [&](u32 x, u32 y, i32& dx, i32& dy) {
    const u32 entry = map.At(WordOf(zbase, state.fbw, x, y, zpsm));
    if (entry == 0) return false;
    dx = static_cast<i32>((entry - 1) & 0xFFFF) - static_cast<i32>(x);
    dy = static_cast<i32>((entry - 1) >> 16) - static_cast<i32>(y);
    return true;
  };
  // 32-bit Z and colour pages differ in where their 32x16 quarters lie, so an aligned quarter
  // moves as one piece. Its first and last covered pixels must agree on the displacement.
  for (u32 ty = static_cast<u32>(y0) / 16 * 16; ty < y1; ty += 16) {
    for (u32 tx = static_cast<u32>(x0) / 32 * 32; tx < x1; tx += 32) {
      const u32 ax = std::max<u32>(tx, static_cast<u32>(x0));
      const u32 ay = std::max<u32>(ty, static_cast<u32>(y0));
      const u32 bx = std::min<u32>(tx + 32, static_cast<u32>(x1));
      const u32 by = std::min<u32>(ty + 16, static_cast<u32>(y1));
      i32 dx0, dy0, dx1, dy1;
      if (!displacement(ax, ay, dx0, dy0) || !displacement(bx - 1, by - 1, dx1, dy1) ||
          dx0 != dx1 || dy0 != dy1)
        return false;
      views.push_back({ax, ay, bx, by, dx0, dy0});
    }
  }

  ps2gpu::DrawState view_state;
  view_state.fbp = frame.base;
  view_state.fbw = frame.Fbw();
  view_state.psm = 0x00;
  // 24-bit Z does not own the top byte of its words, so that byte is protected.
  view_state.fbmsk = zpsm == 0x31 ? 0xFF000000 : 0;
  view_state.width = frame.pixel_width;
  view_state.height = frame.height;
  view_state.scissor_x1 = frame.pixel_width - 1;
  view_state.scissor_y1 = frame.height - 1;
  view_state.sprite = true;
  view_state.zte = false;
  for (const View& view : views) {
    const float left = static_cast<float>(static_cast<i32>(view.x0) + view.dx);
    const float right = static_cast<float>(static_cast<i32>(view.x1) + view.dx);
    const float top = static_cast<float>(static_cast<i32>(view.y0) + view.dy);
    const float bottom = static_cast<float>(static_cast<i32>(view.y1) + view.dy);
    const ps2gpu::DrawVertex corner{.z = 0, .rgba = vertices[0].z, .q = 1, .fog = 255};
    const auto at = [&](float x, float y) {
      ps2gpu::DrawVertex v = corner;
      v.x = x;
      v.y = y;
      return v;
    };
    const ps2gpu::DrawVertex quad[6] = {at(left, top),  at(right, top),    at(left, bottom),
                                        at(right, top), at(right, bottom), at(left, bottom)};
    ++fe.counters.draws_issued;
    fe.gpu().Draw(view_state, quad, 6);
    MarkTargetDrawn(fe, frame, static_cast<u32>(left), static_cast<u32>(right),
                    static_cast<u32>(top), static_cast<u32>(bottom));
  }
  return true;
}

// Draws the triangles into a colour target placed at the Z buffer's address, with each vertex's Z
// as its colour. Columns are shifted left by column_offset in the scissor, vertices and drawn area
// alike; these must stay in step.
void DrawZAsColourPass(GpuFrontEndState& fe, const ps2gpu::DrawState& state, u32 zpsm,
                       std::span<const ps2gpu::DrawVertex> vertices, u32 column_offset,
                       const PixelRect& rect, u32 rows_needed) {
  ps2gpu::DrawState pass;
  pass.fbp = state.zbp;
  pass.fbw = state.fbw;
  pass.psm = zpsm;
  pass.fbmsk = zpsm == 0x31 ? 0xFF000000 : 0;
  pass.width = state.width;
  pass.height = state.height;
  pass.gouraud = state.gouraud;
  // The subtraction stops at zero instead of wrapping: with an offset of 64, a scissor from 32 to
  // 639 becomes 0 to 575.
  pass.scissor_x0 = state.scissor_x0 - std::min(column_offset, state.scissor_x0);
  pass.scissor_x1 = state.scissor_x1 - std::min(column_offset, state.scissor_x1);
  pass.scissor_y0 = state.scissor_y0;
  pass.scissor_y1 = state.scissor_y1;
  pass.zte = false;

  std::array<ps2gpu::DrawVertex, 6> coloured{};
  const bool sixteen = Is16BitFormat(zpsm);
  for (size_t i = 0; i < vertices.size() && i < coloured.size(); ++i) {
    ps2gpu::DrawVertex v = vertices[i];
    v.x -= static_cast<float>(column_offset);
    v.fog = 255;
    if (sixteen) {
      const u32 z = v.z;
      // Spreads the 16-bit value over the high bits of the four colour bytes, the reverse of the
      // folding in WriteMask16. A Z of 0x8421 becomes 0x80080808.
      v.rgba = (z & 0x1F) << 3 | ((z >> 5) & 0x1F) << 11 | ((z >> 10) & 0x1F) << 19 |
               (z & 0x8000 ? 0x80000000u : 0);
    } else {
      v.rgba = v.z;
    }
    coloured[i] = v;
  }
  GpuTarget& target = ReloadImage(fe, state.zbp, state.fbw, zpsm, TargetKind::kColour, state.width,
                                  state.height, rows_needed, false);
  ++fe.counters.draws_issued;
  fe.gpu().Draw(pass, coloured.data(), vertices.size());
  MarkTargetDrawn(fe, target, rect.x0 - std::min(column_offset, rect.x0),
                  rect.x1 - std::min(column_offset, rect.x1), rect.y0, rect.y1);
}

}  // namespace ps2host
