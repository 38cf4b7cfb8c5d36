// A render target or depth buffer that the GPU keeps for an area of GS local memory, and what the
// front end knows of how it and memory differ. GS thread.
#pragma once

#include <compare>

#include "runtime/gpu_frontend/geometry.h"

namespace ps2host::gpu_frontend {

enum class TargetKind : u8 { kColour, kDepth };

// Why a target must be filled from memory again.
enum class ReloadReason : u32 {
  kNew,             // new, or every target was invalidated
  kMemoryWritten,   // the CPU side or a local copy wrote its memory, or it grew past changes
  kOtherTarget,     // another target drew into the rows this one has needed
  kOverlapWritten,  // an overlapping target was written back into memory
};

// Ordered by base, then width, then format, then kind.
struct TargetKey {
  u32 base = 0;   // in pages
  u32 width = 1;  // FBW
  u32 format = 0;
  TargetKind kind = TargetKind::kColour;

  auto operator<=>(const TargetKey&) const = default;
};

struct GpuTarget {
  u32 base = 0;
  u32 width = 1;
  u32 format = 0;
  TargetKind kind = TargetKind::kColour;
  u32 pixel_width = 0;  // 0 until the target is set up
  u32 height = 0;
  u32 first_block = 0;
  u32 drawn_part_end_block = 0;  // covers the rows drawn or needed so far
  u32 allocated_end_block = 0;   // covers all rows
  u32 drawn_rows_end_block = 0;  // covers the rows drawn so far
  u32 dirty_start = kNoBlock;
  u32 dirty_end = 0;
  u32 drawn_width = 0;
  u32 drawn_height = 0;
  bool dirty = false;  // drawn on the GPU and not yet written back
  bool needs_reload = true;
  bool past_drawn_part = false;  // memory beyond the drawn part changed
  ReloadReason reason = ReloadReason::kNew;
  bool keep_detail = false;
  u32 stale_first_row = 0;
  u32 stale_end_row = kNoBlock;
  PageMask stale_pages;
  PageMask drawn_pages;
  u32 last_rect_c0 = 0, last_rect_c1 = 0, last_rect_r0 = 0, last_rect_r1 = 0;
  bool last_rect_valid = false;
  u64 reloads[4] = {};
  u64 last_draw_stamp = 0;
  u64 overlap_generation = 0;  // the front end's generation at the last overlap check

  TargetKey Key() const { return {base, width, format, kind}; }
  u32 FirstPage() const { return first_block / kBlocksPerPage; }
  u32 Fbw() const { return std::max<u32>(width, 1); }
  bool IsDepth() const { return kind == TargetKind::kDepth; }
};

}  // namespace ps2host::gpu_frontend
