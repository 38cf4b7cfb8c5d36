// What the front end does with the GPU's targets: finding and filling them from memory, recording
// where they were drawn, marking them stale when memory changes behind them, and finding the
// larger target that holds a frame buffer. GS thread.
#pragma once

#include <optional>
#include <span>

#include "gpu/draw_records.h"
#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

using gpu_frontend::GpuTarget;
using gpu_frontend::PageMask;
using gpu_frontend::ReloadReason;
using gpu_frontend::TargetKey;
using gpu_frontend::TargetKind;

// Finds or makes the target and brings the rows that matter up to date. With `rows_only`, a
// pending reload is done only when its stale rows begin above `rows_needed`.
GpuTarget& ReloadImage(GpuFrontEndState& fe, u32 base, u32 width, u32 format, TargetKind kind,
                       u32 pixel_width, u32 height, u32 rows_needed, bool rows_only);

// Records a drawn pixel rectangle; the ends are exclusive.
void MarkTargetDrawn(GpuFrontEndState& fe, GpuTarget& target, u32 x0, u32 x1, u32 y0, u32 y1);

void MarkTargetStale(GpuFrontEndState& fe, GpuTarget& target, ReloadReason reason, u32 first_block,
                     u32 end_block, const PageMask* mask, bool keep_detail);

struct Container {
  GpuTarget* target = nullptr;
  u32 rows_down = 0;
  u32 column_offset = 0;
};

// The colour target of the same width and format that holds `base` further down (or, with
// `columns`, also further right), tall enough for `rows_needed` more rows.
std::optional<Container> FindContainingTarget(GpuFrontEndState& fe, u32 base, u32 width, u32 format,
                                              bool columns, u32 rows_needed);

bool HasTargetKey(GpuFrontEndState& fe, const TargetKey& key);
// Inserted empty when missing.
GpuTarget& TargetFor(GpuFrontEndState& fe, const TargetKey& key);

// Whether the GPU holds newer contents of some of these blocks than the CPU.
bool IsMemoryDrawnOnGpu(GpuFrontEndState& fe, u32 first_block, u32 end_block, u32 texture_format);

// Reloads the target when the pages that a draw samples are stale, or drawn by another target.
void RefreshTextureTarget(GpuFrontEndState& fe, GpuTarget& target, const PageMask& sampled);

PageMask TargetPageMask(const GpuTarget& target, u32 pixel_width, u32 rows);
// The pages that a draw samples, with or without filtering; nothing when they cannot be told.
std::optional<PageMask> TextureAreaPageMask(const GpuTarget& target, u64 clamp, u32 width,
                                            u32 height,
                                            std::span<const ps2gpu::DrawVertex> vertices,
                                            u32 rows_down, bool filtered);

// The rows of the texture that a draw samples, with or without filtering, counted from the first.
u32 TextureRowsUsed(u64 clamp, u32 height, std::span<const ps2gpu::DrawVertex> vertices,
                    bool filtered);
// Whether the draw samples only the texture's own rows, which a larger target then may hold lower
// down: never where repeat takes a sample round from one edge to the other.
bool TextureRowsInRange(u64 clamp, u32 height, std::span<const ps2gpu::DrawVertex> vertices,
                        bool filtered);

}  // namespace ps2host
