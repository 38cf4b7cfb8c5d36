// The lock-on reticles at high frame rates: each reticle glides a quarter of the way toward its
// target at every game step, so the glide advances only on pictures that follow a step, and every
// picture draws the reticle between where it stood before and after the last step. The reticle
// overrides of the widescreen layer call in here; EE thread only.
#pragma once

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

// One reticle's place before and after the last step, in GS screen units (12.4 fixed point).
struct ReticleEaseEntry {
  u32 address = 0;    // Of the lock-on target entry.
  u32 reference = 0;  // The entry's reference word when it was eased.
  i32 old_x = 0;
  i32 old_y = 0;
  i32 new_x = 0;
  i32 new_y = 0;
  bool valid = false;
};

// Runs one of the game's lock-on reticle routines (a0: the block of target entries, a1: their
// count) for the current picture. Returns true when it ran the routine itself; false when the
// caller must run it as usual.
bool EaseLockOnReticles(lifted::Context& ctx, lifted::HostFunction routine);

// After a screen projection called with (a0, a1) returned to `return_address`: while a reticle
// routine runs under EaseLockOnReticles, puts the reticle's interpolated place in the result.
void InterpolateReticleProjection(u32 return_address, u32 a0, u32 a1);

// Forgets every reticle's glide.
void ClearReticleTable();

}  // namespace gv2
