// Setters of single GS registers. `gs_context` is 1 for the first drawing context; anything else
// means the second.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/registers/records.h"
#include "runtime/gs/registers/pixel.h"

namespace lifted {

namespace gs = ps2host::gs;

#include "lifted/render/registers/routines.def"

// What is drawn is added to the picture, or taken from it, as far as its alpha says.
inline void SetAdditiveBlend(i32 gs_context) {
  using enum gs::BlendColour;
  SetAlphaBlend(kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination, 0, gs_context);
}
inline void SetSubtractiveBlend(i32 gs_context) {
  using enum gs::BlendColour;
  SetAlphaBlend(kZero, kSource, gs::BlendFactor::kSourceAlpha, kDestination, 0, gs_context);
}

// Every pixel reaches the frame, and none the depth buffer.
inline void SetFrameOnlyTest(i32 gs_context) {
  SetPixelTest(1, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
               gs::DepthTest::kAlways, gs_context);
}

}  // namespace lifted
