// The environment switches that change how the GS model works.
#pragma once

#include <optional>

#include "runtime/gs/registers/psm.h"

namespace ps2host::gs {

struct GsOptions {
  struct TextureId {
    u32 tbp0;
    Psm psm;
  };

  // Long vertex streams go to `on_draw_run`. Off with PS2HOST_GS_FAST_RUN=0.
  bool batched_runs = true;
  // In field mode, XYOFFSET's fraction of a line is dropped. Off with PS2HOST_HALF_OFFSET.
  bool half_line_rule = true;
  // Local memory is dumped before the first traced draw with this texture (PS2HOST_GS_DUMP_BEFORE).
  std::optional<TextureId> dump_before;

  static GsOptions FromEnvironment();
};

}  // namespace ps2host::gs
