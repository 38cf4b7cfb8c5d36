// Channel shuffles. A game draws one as many narrow strips at a steady distance, so the last one is
// held back until it is clear that no further strip follows, and the run becomes one dispatch.
#pragma once

#include <optional>

#include "gpu/memory_records.h"
#include "gpu/vulkan/memory/targets.h"
#include "gpu/vulkan/pipelines/compute_program.h"

namespace ps2gpu::vulkan {

class Shuffler {
 public:
  Shuffler(Context& context, const Targets& targets);

  // True when the shuffle is the next strip of the pending run.
  bool Extend(const ShuffleOp& op);
  // None may be pending.
  void Begin(const ShuffleOp& op) { pending_ = {op, 1, op.x1 - op.x0}; }

  void RunPendingShuffle() {
    if (pending_) Execute(*std::exchange(pending_, std::nullopt));
  }

 private:
  struct Run {
    ShuffleOp first;
    i32 count;
    i32 period;

    i32 EndColumn() const { return (count - 1) * period + first.x1; }
  };

  struct Params {
    u32 dst_bp, dst_bw, dst_view, view_bp;
    i32 rx0, ry0;
    u32 cols, rows;
    i32 qx0, qy0, qx1, qy1, period, run, du, dv;
    u32 src_bp, src_bw, src_view, img_bp, img_w, img_h, write16, ta0, ta1, flags, scale;
  };

  static Rect PagesTouched(const Run& run);
  void Execute(const Run& run);

  Context& context_;
  const Targets& targets_;
  ComputeProgram<Params> program_;
  std::optional<Run> pending_;
};

}  // namespace ps2gpu::vulkan
