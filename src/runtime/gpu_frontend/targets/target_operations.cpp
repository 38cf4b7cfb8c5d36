/*
 * Keeps the GPU's images and GS local memory in step, with one GpuTarget for each base, width,
 * format and kind. Before a draw, ReloadImage writes back other dirty targets that overlap and
 * refills the image where it is stale; after it, MarkTargetDrawn makes the target dirty and the
 * overlapping ones stale. The generation counter ties the two together: a target stamped with the
 * present value needs no new overlap check. The remaining functions find targets that contain
 * others, and work out which pages or rows a texture draw samples, so that needless reloads can be
 * avoided.
 */
#include "runtime/gpu_frontend/targets/target_operations.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/profile.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

u32 BlockOf(u32 page) { return page * kBlocksPerPage; }

// Rows at the page row height of the target, rounded up to whole page rows.
u32 AreaEnd(const GpuTarget& target, u32 rows) {
  return AreaEndBlock(target.base, target.width, rows, target.format);
}

void MarkAllStale(GpuTarget& target, ReloadReason reason) {
  target.stale_pages.set();
  target.keep_detail = false;
  // A target already waiting for a reload keeps its first reason, which is the one Reload counts.
  if (!target.needs_reload) target.reason = reason;
  target.needs_reload = true;
  target.stale_first_row = 0;
  target.stale_end_row = kNoBlock;
}

void SetUp(GpuTarget& target, u32 pixel_width, u32 height, u32 rows_needed) {
  // A width other than 0 is also the sign that the target has been set up.
  target.pixel_width = pixel_width;
  target.height = height;
  target.first_block = BlockOf(target.base);
  // Only the needed rows count as the drawn part; the image itself has all `height` rows.
  target.drawn_part_end_block = AreaEnd(target, rows_needed);
  target.allocated_end_block = AreaEnd(target, height);
  // No row is drawn yet, so FindContainingTarget does not take the target for one with a picture
  // until MarkTargetDrawn moves this end.
  target.drawn_rows_end_block = target.first_block;
  target.stale_pages.set();
  target.drawn_pages.reset();
}

// Writes back every other dirty target over this one's drawn part, which then lacks what they drew.
void CheckOverlaps(GpuFrontEndState& fe, GpuTarget& target) {
  fe.NewMemoryGeneration();
  for (auto& [key, other] : fe.targets.all()) {
    if (&other == &target || !other.dirty) continue;
    if (!Overlaps(other.dirty_start, other.dirty_end, target.first_block,
                  target.drawn_part_end_block))
      continue;
    // Read before the write-back, so that the stale range is the one that was dirty beforehand.
    const u32 start = other.dirty_start;
    const u32 end = other.dirty_end;
    WriteBackTarget(fe, other);
    // The last argument lets the image keep its detail only when the overlapping picture was
    // 16-bit.
    MarkTargetStale(fe, target, ReloadReason::kOverlapWritten, start, end, nullptr,
                    Is16BitFormat(other.format));
  }
  // Stamped after the loop: ReloadImage may skip the check until the generation moves on.
  target.overlap_generation = fe.counters.generation;
}

// The columns that the stale pages cover, or all of them.
std::pair<u32, u32> StaleColumns(const GpuTarget& target) {
  const u32 w = target.pixel_width;
  // Without page marks, or with an area past the end of memory, the columns cannot be told from
  // the pages, so all are taken.
  if (target.stale_pages.none() || target.allocated_end_block > kBlocks) return {0, w};
  u32 lowest = kNoBlock;
  u32 highest = 0;
  for (u32 page = 0; page < kPages; ++page) {
    if (!target.stale_pages[page]) continue;
    // A page before the target has no column in it, and the unsigned subtraction below would wrap.
    if (page < target.FirstPage()) return {0, w};
    // With 10 pages a row and first page 100, stale pages 112 and 123 lie in columns 2 and 3,
    // giving pixels 128 to 256.
    const u32 column = (page - target.FirstPage()) % target.Fbw();
    lowest = std::min(lowest, column);
    highest = std::max(highest, column);
  }
  return {std::min(w, 64 * lowest), std::min(w, 64 * highest + 64)};
}

void Reload(GpuFrontEndState& fe, GpuTarget& target) {
  // The refill overwrites the image, so its own undelivered drawing goes to memory first.
  if (target.dirty) WriteBackTarget(fe, target);
  const ProfileZone zone(Zone::kGpuMemoryInStep);
  const TraceSpan span("sync: an image reloaded");
  ++fe.counters.reloads;
  // Must come before the reload calls, which fill the image from these blocks.
  SyncBlocks(fe, target.first_block, std::min(target.allocated_end_block, kBlocks), true);

  const u32 h = target.height;
  // Clipping turns an open end into the image height. With height 448, stale rows 64 to 128 reload
  // 64 rows. Rows stale from 512 on lie outside the image, so a colour target copies nothing, yet
  // its marks are still cleared below.
  const u32 r0 = std::min(h, target.stale_first_row);
  const u32 r1 = std::min(h, target.stale_end_row);
  if (fe.model().trace().enabled) {
    std::fprintf(stderr, "[gpu] reload %s %X/%u/%02X why %d rows %u-%u\n",
                 target.IsDepth() ? "Z" : "C", target.base, target.width, target.format,
                 static_cast<int>(target.reason), r0, r1);
  }
  ps2gpu::GsRenderer& gpu = fe.gpu();
  // Detail is kept only in images that are not 16-bit themselves. The mode is the renderer's, not
  // the target's, so it is switched off again after the reload.
  gpu.SetReloadMode(target.keep_detail && !Is16BitFormat(target.format));
  const bool partial = r0 > 0 || r1 < h;
  // Depth is reloaded whole even when only some rows are stale.
  if (target.IsDepth()) {
    gpu.ReloadDepth(target.base, target.pixel_width, h, target.width, target.format);
  } else if (!partial) {
    gpu.ReloadTarget(target.base, target.width, target.format, target.pixel_width, h);
  } else if (target.stale_first_row < r1) {
    const auto [first_column, end_column] = StaleColumns(target);
    gpu.ReloadTargetRows(target.base, target.width, target.format, target.pixel_width, h, r0,
                         r1 - r0, first_column, end_column);
  }
  gpu.SetReloadMode(false);

  ++target.reloads[static_cast<u32>(target.reason)];
  target.stale_first_row = 0;
  target.stale_end_row = kNoBlock;
  target.stale_pages.reset();
  target.needs_reload = false;
  // A reload that stops above the last row has not fetched the changes further down, so the flag
  // stays.
  if (!partial || r1 >= h) target.past_drawn_part = false;
}

// The rectangle's pages, as page columns and page rows.
struct PageRect {
  // Both ends are inclusive.
  u32 c0, c1, r0, r1;

  bool Inside(const GpuTarget& t) const {
    return t.last_rect_valid && c0 >= t.last_rect_c0 && c1 <= t.last_rect_c1 &&
           r0 >= t.last_rect_r0 && r1 <= t.last_rect_r1;
  }
};

// A filtered sample takes the texels within half a texel of its coordinate: under repeat, one that
// lies that close to an edge reaches round to the far side of the texture.
bool FilteredReachesRound(float lowest, float highest, u32 size) {
  // Over 256 texels the reach is about 0.00195, so a coordinate of 0.001 also takes texels from
  // the far edge.
  const float reach = 0.5f / static_cast<float>(size);
  return lowest < reach || highest > 1 - reach;
}

// The first of the visible (q > 0, finite) coordinates' span over `size` texels, widened by one
// texel each way; nothing when some coordinate is unusable.
std::optional<std::pair<u32, u32>> SampledRange(std::span<const ps2gpu::DrawVertex> vertices,
                                                bool along_t, u32 size, float shift, bool clamped,
                                                bool filtered) {
  float lowest = INFINITY;
  float highest = -INFINITY;
  for (const ps2gpu::DrawVertex& v : vertices) {
    // A q of 0 stands for no perspective and divides by 1.
    const float q = v.q == 0 ? 1.0f : v.q;
    const float coordinate = (along_t ? v.t : v.s) / q - shift;
    // Written as a negation so that a NaN q fails too.
    if (!(q > 0) || !std::isfinite(coordinate)) return std::nullopt;
    lowest = std::min(lowest, coordinate);
    highest = std::max(highest, coordinate);
  }
  const double first = std::floor(lowest * size) - 1;
  const double end = std::ceil(highest * size) + 1;
  // Under repeat, a span that leaves 0 to 1 or filters round an edge can touch any texel, so the
  // whole size is returned.
  if (!clamped &&
      (lowest < 0 || highest > 1 || (filtered && FilteredReachesRound(lowest, highest, size))))
    return std::pair<u32, u32>{0, size};
  // Keeps at least one texel inside the texture. Coordinates 0.25 to 0.5 over 256 texels give 63
  // to 129, the end exclusive.
  const u32 start = static_cast<u32>(std::clamp<double>(first, 0, size - 1));
  const u32 stop = static_cast<u32>(std::clamp<double>(end, start + 1, size));
  return std::pair<u32, u32>{start, stop};
}

}  // namespace

GpuTarget& ReloadImage(GpuFrontEndState& fe, u32 base, u32 width, u32 format, TargetKind kind,
                       u32 pixel_width, u32 height, u32 rows_needed, bool rows_only) {
  const TargetKey key{base, width, format, kind};
  GpuTarget* remembered = fe.targets.remembered;
  // Draws often repeat the last target, so its key is tried before the lookup.
  GpuTarget& target = remembered && remembered->Key() == key ? *remembered : fe.targets.Get(key);
  fe.targets.remembered = &target;

  if (target.pixel_width == 0) {
    SetUp(target, pixel_width, height, rows_needed);
  } else if (const u32 end = AreaEnd(target, rows_needed); end > target.drawn_part_end_block) {
    target.drawn_part_end_block = end;
    // The added rows were never checked against other targets; dropping the stamp forces that
    // check.
    target.overlap_generation = 0;
    // Changes beyond the drawn part were only noted, without their rows. Now that the part grows
    // towards them, the whole image counts as stale.
    if (target.past_drawn_part) {
      fe.NewMemoryGeneration();
      MarkAllStale(target, ReloadReason::kMemoryWritten);
    }
  }

  if (target.needs_reload) {
    // The stale rows lie below those needed, so the reload is put off and the marks stay: stale
    // from row 256 with 224 rows needed returns at once.
    if (rows_only && target.stale_first_row >= rows_needed) return target;
  } else if (target.overlap_generation == fe.counters.generation) {
    return target;
  }
  // Comes before the test below because it can itself make this target stale.
  CheckOverlaps(fe, target);
  if (target.needs_reload) Reload(fe, target);
  return target;
}

void MarkTargetDrawn(GpuFrontEndState& fe, GpuTarget& target, u32 x0, u32 x1, u32 y0, u32 y1) {
  const u32 fbw = target.Fbw();
  // The incoming ends are exclusive. The clipping keeps at least one pixel, so an empty rectangle
  // from y 100 to 100 counts as row 100.
  const u32 x1c = std::min(fbw * 64, x1);
  const u32 x0c = x1c == 0 ? 0 : std::min(x0, x1c - 1);
  const u32 y1c = std::min(target.height, std::max(y0 + 1, y1));
  const u32 y0c = y1c == 0 ? 0 : std::min(y1c - 1, y0);
  const u32 row_height = PageRowHeight(target.format);
  const PageRect rect{x0c / 64, (std::max(x1c, 1u) - 1) / 64, y0c / row_height,
                      (std::max(y1c, 1u) - 1) / row_height};

  target.drawn_width = std::max(target.drawn_width, std::min(target.pixel_width, x1));
  target.drawn_height = std::max(target.drawn_height, y1c);
  // Counted before the early return, so that repeated draws still show which target was drawn
  // last.
  ++fe.counters.draw_stamp;
  target.last_draw_stamp = fe.counters.draw_stamp;
  // The rectangle's pages were all marked by an earlier draw. The shortcut holds only as long as
  // the marks from that draw do, which is what `last_rect_valid` stands for.
  if (rect.Inside(target)) return;

  PageMask mask;
  for (u32 r = rect.r0; r <= rect.r1; ++r)
    for (u32 c = rect.c0; c <= rect.c1; ++c)
      if (const u32 page = target.FirstPage() + fbw * r + c; page < kPages) mask.set(page);
  // The range takes whole page rows, whatever the columns: from block 0 with 10 pages a row, page
  // rows 1 to 2 give blocks 320 to 960.
  const u32 d = target.first_block + rect.r0 * fbw * kBlocksPerPage;
  const u32 e = target.first_block + (rect.r1 + 1) * fbw * kBlocksPerPage;
  // Must be worked out before the updates below, after which nothing would look new.
  const bool nothing_new = target.dirty && d >= target.dirty_start && e <= target.dirty_end &&
                           (mask & ~target.drawn_pages).none();

  target.dirty = true;
  const u32 drawn_end = AreaEnd(target, y1c);
  target.drawn_rows_end_block = std::max(target.drawn_rows_end_block, drawn_end);
  target.drawn_part_end_block = std::max(target.drawn_part_end_block, drawn_end);
  target.dirty_start = std::min(target.dirty_start, d);
  target.dirty_end = std::max(target.dirty_end, e);
  target.drawn_pages |= mask;
  target.last_rect_c0 = rect.c0;
  target.last_rect_c1 = rect.c1;
  target.last_rect_r0 = rect.r0;
  target.last_rect_r1 = rect.r1;
  target.last_rect_valid = true;
  if (nothing_new) return;

  fe.NewMemoryGeneration();
  // Outdates the stamp of each target, so their next ReloadImage looks for overlaps again.
  ++fe.counters.generation;
  for (auto& [key, other] : fe.targets.all()) {
    if (&other == &target || other.pixel_width == 0) continue;
    if (!Overlaps(other.first_block, other.allocated_end_block, d, e)) continue;
    if (d < other.drawn_part_end_block) {
      MarkTargetStale(fe, other, ReloadReason::kOtherTarget, d, e, &mask,
                      Is16BitFormat(target.format));
    } else {
      // Nothing this target has needed so far was hit, so a note is enough until ReloadImage grows
      // the drawn part.
      other.past_drawn_part = true;
    }
  }
}

void MarkTargetStale(GpuFrontEndState& fe, GpuTarget& target, ReloadReason reason, u32 first_block,
                     u32 end_block, const PageMask* mask, bool keep_detail) {
  fe.NewMemoryGeneration();
  const u32 b = first_block;
  const u32 e = end_block;
  // A mask names the pages exactly; a block range marks each page it touches; an empty or
  // open-ended range marks them all.
  if (mask) {
    target.stale_pages |= *mask;
  } else if (b >= e || e == kNoBlock) {
    target.stale_pages.set();
  } else if (b < kBlocks) {
    for (u32 page = b / kBlocksPerPage; page <= std::min((e - 1) / kBlocksPerPage, kPages - 1);
         ++page)
      target.stale_pages.set(page);
  }

  // These defaults mean all rows, and stay when the range is empty, open-ended or ends before the
  // target.
  u32 first_row = 0;
  u32 end_row = kNoBlock;
  if (b < e && e != kNoBlock && e > target.first_block) {
    const u32 row_blocks = target.Fbw() * kBlocksPerPage;
    const u32 row_height = PageRowHeight(target.format);
    end_row = (e - target.first_block + row_blocks - 1) / row_blocks * row_height;
    first_row = (std::max(b, target.first_block) - target.first_block) / row_blocks * row_height;
  }
  // Marks that wait together are merged: the rows grow to span both, detail is kept only if both
  // allow it, and the first reason stays.
  if (target.needs_reload) {
    target.keep_detail = target.keep_detail && keep_detail;
    target.stale_first_row = std::min(target.stale_first_row, first_row);
    target.stale_end_row = std::max(target.stale_end_row, end_row);
  } else {
    target.keep_detail = keep_detail;
    target.needs_reload = true;
    target.reason = reason;
    target.stale_first_row = first_row;
    target.stale_end_row = end_row;
  }
}

std::optional<Container> FindContainingTarget(GpuFrontEndState& fe, u32 base, u32 width, u32 format,
                                              bool columns, u32 rows_needed) {
  // Read once per run; the variable being set is what counts, not its value.
  static const bool off = std::getenv("PS2HOST_GPU_NO_CONTAINING") != nullptr;
  if (off) return std::nullopt;
  const u32 block = base * kBlocksPerPage;
  // A first pass asks whether the block lies in rows drawn by a colour target of this width, in
  // any format. Without one the search ends here.
  bool inside_some = false;
  for (const auto& [key, target] : fe.targets.all()) {
    if (target.kind == TargetKind::kColour && target.width == width &&
        block >= target.first_block && block < target.drawn_rows_end_block) {
      inside_some = true;
      break;
    }
  }
  if (!inside_some) return std::nullopt;

  const u32 fbw = std::max<u32>(width, 1);
  std::optional<Container> best;
  for (auto& [key, target] : fe.targets.all()) {
    if (target.kind != TargetKind::kColour || target.width != width || target.format != format ||
        target.base >= base)
      continue;
    const u32 pages = base - target.base;
    // Without `columns` the inner buffer must start at the container's left edge.
    if (!columns && pages % fbw != 0) continue;
    // With 10 pages a row of 32 lines, a base 23 pages further on lies 64 rows down and 192 pixels
    // across.
    const u32 rows_down = pages / fbw * PageRowHeight(format);
    const u32 column_offset = pages % fbw * 64;
    // The container must reach far enough down to hold all the needed rows.
    if (rows_down >= target.height || target.height < rows_needed + rows_down) continue;
    // Of several containers the one that starts nearest before the base wins.
    if (!best || target.base > best->target->base)
      best = Container{&target, rows_down, column_offset};
  }
  // The set accepts a key once, so each buffer is reported a single time.
  if (best && fe.targets.reported_containers.emplace(base, width, format).second) {
    std::fprintf(stderr, "[gpu] %X/%u/%02X drawn inside %X, %u rows down\n", base, width, format,
                 best->target->base, best->rows_down);
  }
  return best;
}

bool HasTargetKey(GpuFrontEndState& fe, const TargetKey& key) { return fe.targets.Has(key); }

GpuTarget& TargetFor(GpuFrontEndState& fe, const TargetKey& key) { return fe.targets.Get(key); }

bool IsMemoryDrawnOnGpu(GpuFrontEndState& fe, u32 first_block, u32 end_block, u32 texture_format) {
  const bool top_byte = ReadsTopByte(texture_format);
  for (const auto& [key, target] : fe.targets.all()) {
    // Drawing in a 24-bit format leaves the top byte alone, so it does not matter to a texture
    // that reads just that byte.
    if (!target.dirty || (top_byte && Is24BitFormat(target.format))) continue;
    if (Overlaps(target.dirty_start, target.dirty_end, first_block, end_block)) return true;
  }
  // Drawing that has left its target can still be newer on the GPU than in the CPU's memory; the
  // block states tell. For top-byte textures it counts only where the upper byte was written.
  const BlockStates& blocks = fe.blocks;
  for (u32 block = first_block; block < std::min(end_block, kBlocks); ++block) {
    if (blocks.state[block] != BlockState::kGpuNewer) continue;
    if (!top_byte || blocks.upper_written[block]) return true;
  }
  return false;
}

void RefreshTextureTarget(GpuFrontEndState& fe, GpuTarget& target, const PageMask& sampled) {
  // Stale pages outside the sampled ones do not matter yet and stay marked.
  bool reload = target.needs_reload && (target.stale_pages & sampled).any();
  for (const auto& [key, other] : fe.targets.all()) {
    if (reload) break;
    // Another target's drawing that is not yet written back also makes the sampled pages old.
    reload = &other != &target && other.dirty && (other.drawn_pages & sampled).any();
  }
  if (!reload) return;
  // Asks for one row, so that sampling the image does not stretch its drawn part.
  ReloadImage(fe, target.base, target.width, target.format, target.kind, target.pixel_width,
              target.height, 1, false);
}

PageMask TargetPageMask(const GpuTarget& target, u32 pixel_width, u32 rows) {
  PageMask mask;
  const u32 fbw = target.Fbw();
  // A width or row count of 0 still covers one page. 512 pixels and 224 rows in pages of 32 lines
  // give columns 0 to 7 and page rows 0 to 6.
  const u32 last_column = (std::max<u32>(std::min(pixel_width, fbw * 64), 1) - 1) / 64;
  const u32 last_row = (std::max<u32>(rows, 1) - 1) / PageRowHeight(target.format);
  for (u32 r = 0; r <= last_row; ++r)
    for (u32 c = 0; c <= last_column; ++c)
      if (const u32 page = target.FirstPage() + fbw * r + c; page < kPages) mask.set(page);
  return mask;
}

std::optional<PageMask> TextureAreaPageMask(const GpuTarget& target, u64 clamp_word, u32 width,
                                            u32 height,
                                            std::span<const ps2gpu::DrawVertex> vertices,
                                            u32 rows_down, bool filtered) {
  const gs::Clamp clamp = gs::Clamp::Decode(clamp_word);
  const auto is_region = [](gs::WrapMode mode) {
    return mode == gs::WrapMode::kRegionClamp || mode == gs::WrapMode::kRegionRepeat;
  };
  // Region modes move coordinates in ways the span does not follow, and a texture wider than the
  // target's rows does not match its pages.
  if (is_region(clamp.wms) || is_region(clamp.wmt) || target.Fbw() * 64 < width)
    return std::nullopt;
  // The vertices' t counts from the container's top, so the offset comes off for the wrap test and
  // goes back on below. With height 256, 64 rows down and clamping, t from 0.25 to 0.5 ends up as
  // rows 64 to 129.
  const float shift = static_cast<float>(rows_down) / static_cast<float>(height);
  const auto columns =
      SampledRange(vertices, false, width, 0, clamp.wms == gs::WrapMode::kClamp, filtered);
  const auto rows =
      SampledRange(vertices, true, height, shift, clamp.wmt == gs::WrapMode::kClamp, filtered);
  if (!columns || !rows) return std::nullopt;

  u32 first_row = rows->first + rows_down;
  u32 end_row = std::min(rows->second + rows_down, rows_down + height);
  if (target.height != 0) end_row = std::min(end_row, target.height);
  // Clipping to the target may put the end above the start; this keeps one row.
  first_row = std::min(first_row, std::max(end_row, 1u) - 1);
  const u32 row_height = PageRowHeight(target.format);
  const u32 fbw = target.Fbw();
  const u32 last_column = (std::min({width, fbw * 64, columns->second}) - 1) / 64;
  PageMask mask;
  for (u32 r = first_row / row_height; r <= (std::max(end_row, 1u) - 1) / row_height; ++r)
    for (u32 c = columns->first / 64; c <= last_column; ++c)
      if (const u32 page = target.FirstPage() + fbw * r + c; page < kPages) mask.set(page);
  return mask;
}

u32 TextureRowsUsed(u64 clamp_word, u32 height, std::span<const ps2gpu::DrawVertex> vertices,
                    bool filtered) {
  const gs::Clamp clamp = gs::Clamp::Decode(clamp_word);
  // `maxv` is the last row that can be read, hence the 1.
  if (clamp.wmt == gs::WrapMode::kRegionClamp) return std::min(clamp.maxv + 1, height);
  // Region repeat masks the row with `minv` and then sets the bits of `maxv`, so no row exceeds
  // the two combined: 63 and 128 give 192 rows.
  if (clamp.wmt == gs::WrapMode::kRegionRepeat)
    return std::min((clamp.minv | clamp.maxv) + 1, height);
  float lowest = INFINITY;
  // Starts at 0, not at minus infinity: coordinates above the texture clamp to its first row.
  float highest = 0;
  for (const ps2gpu::DrawVertex& v : vertices) {
    const float q = v.q == 0 ? 1.0f : v.q;
    const float t = v.t / q;
    if (!(q > 0) || !std::isfinite(t)) return height;
    // Outside 0 to 1 a repeated coordinate may land on any row.
    if (clamp.wmt == gs::WrapMode::kRepeat && (t < 0 || t > 1)) return height;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  if (clamp.wmt == gs::WrapMode::kRepeat && filtered &&
      FilteredReachesRound(lowest, highest, height))
    return height;
  // Rounds up to whole rows, at least one: 0.3 of 256 gives 77.
  return static_cast<u32>(std::clamp<double>(std::ceil(highest * height), 1, height));
}

bool TextureRowsInRange(u64 clamp_word, u32 height, std::span<const ps2gpu::DrawVertex> vertices,
                        bool filtered) {
  const gs::Clamp clamp = gs::Clamp::Decode(clamp_word);
  // Both clamping modes hold the rows in range whatever the vertices say.
  if (clamp.wmt == gs::WrapMode::kClamp || clamp.wmt == gs::WrapMode::kRegionClamp) return true;
  // The masked rows are not traced here, so the answer is no.
  if (clamp.wmt == gs::WrapMode::kRegionRepeat) return false;
  float lowest = INFINITY;
  float highest = -INFINITY;
  for (const ps2gpu::DrawVertex& v : vertices) {
    const float q = v.q == 0 ? 1.0f : v.q;
    const float t = v.t / q;
    // Both tests are negated so that NaN fails them; one unusable vertex decides for the whole
    // draw.
    if (!(q > 0) || !(t >= 0 && t <= 1)) return false;
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  // Under repeat, coordinates within 0 to 1 can still filter across an edge, which counts as out
  // of range.
  return !(filtered && FilteredReachesRound(lowest, highest, height));
}

}  // namespace ps2host
