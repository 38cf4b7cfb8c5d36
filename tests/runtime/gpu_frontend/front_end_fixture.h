// A front end in mode 2 over a GS model of its own and a renderer that records its calls.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/gpu_frontend/front_end_state.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"
#include "support/gpu_frontend/recording_renderer.h"

namespace ps2host::gpu_frontend {

class FrontEndTest : public testing::Test {
 protected:
  FrontEndTest() {
    // gpu() casts this pointer without a check, so whatever replaces it in a test must be a
    // RecordingRenderer as well.
    fe.renderer = std::make_unique<test::RecordingRenderer>();
    fe.gs = &model;
    fe.gpu_instead = true;
    context.frame = gs::Frame{.fbp = 0, .fbw = 10}.Encode();
    context.scissor = gs::Scissor{0, 639, 0, 447}.Encode();
    context.zbuf = gs::Zbuf{.zbp = 0x100, .zmsk = true}.Encode();
    context.test = gs::Test{.atst = gs::AlphaTest::kAlways}.Encode();
  }

  test::RecordingRenderer& gpu() { return static_cast<test::RecordingRenderer&>(*fe.renderer); }

  static gs::Vertex At(float x, float y, u32 rgba = 0x80808080) {
    return {.x = x, .y = y, .z = 0x1000, .rgba = rgba};
  }

  // The draw points at the shared context, so a later change of a register also shows through
  // draws made earlier; generation is taken as it is now.
  gs::DrawCall Call(gs::Prim prim, const std::vector<gs::Vertex>& vertices) {
    kept_.push_back(vertices);
    gs::DrawCall draw;
    draw.prim = prim.Encode();
    draw.context = &context;
    draw.generation = generation;
    draw.vertices = kept_.back();
    return draw;
  }

  gs::DrawCall Sprite(float x0, float y0, float x1, float y1) {
    return Call({.type = gs::PrimType::kSprite}, {At(x0, y0), At(x1, y1)});
  }

  // Declared before fe, which holds its address, and so destroyed after it.
  gs::Gs model;
  GpuFrontEndState fe;
  gs::ContextRegisters context;
  // Tests raise it after changing context, so that the next draw is not taken for one with the
  // same registers.
  u64 generation = 1;

 private:
  // Growth moves the inner vectors, and their elements stay at the same addresses.
  std::vector<std::vector<gs::Vertex>> kept_;
};

}  // namespace ps2host::gpu_frontend
