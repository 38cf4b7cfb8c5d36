/*
 * Measures what it saves to translate many primitives of one state as a run instead of one by one.
 * A front end is set up around a renderer that draws nothing, and the same sprites go through
 * TranslateDrawRun or, cut into single draw calls, through TranslateDraw. The renderer's draw
 * methods meet in one counter, so almost no time is spent behind the front end. The result is the
 * time of the single draws over the time of the run, so larger is better for runs.
 */
#include <vector>

#include "harness/figure.h"
#include "runtime/gpu_frontend/draws/draw_runs.h"
#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gs/registers/pixel.h"

namespace ps2host::gpu_frontend {
namespace {

// A renderer that only counts, so that the figures measure the front end alone.
class CountingRenderer final : public ps2gpu::GsRenderer {
 public:
  u64 vertices = 0;

  // A scale of 1 here and in ScaleFor keeps upscaling out of the measurement.
  u32 GetScale() const override { return 1; }
  void SetScale(u32) override {}
  u32 ScaleFor(u32, u32) const override { return 1; }
  void SetUpscaledRegion(u32, u32, u32) override {}
  void UploadTexture(u64, const u32*, u32, u32) override {}
  bool UploadReplacement(u64, ps2gpu::ReplacementFormat, u32, u32, u32, const void*,
                         size_t) override {
    // Refuses the replacement, in line with HasReplacement, which reports none.
    return false;
  }
  bool HasReplacement(u64) override { return false; }
  void UseReplacement(u64, u64) override {}
  void LinkReplacement(u64, u64) override {}
  bool BlockCompression() override { return false; }
  void WriteDepth(u32, u32, u32, const u32*) override {}
  void WriteTarget(u32, u32, u32, const u32*, u32, u32) override {}
  void DropTexture(u64) override {}
  bool HasTarget(u32, u32, u32) override { return false; }
  void Draw(const ps2gpu::DrawState&, const ps2gpu::DrawVertex* v, size_t count) override {
    Count(v, count);
  }
  void DrawSameState(const ps2gpu::DrawState&, const ps2gpu::DrawVertex* v, size_t count) override {
    Count(v, count);
  }
  void DrawRun(const ps2gpu::DrawState&, const ps2gpu::DrawVertex* v, size_t per_draw,
               size_t draws) override {
    // A run counts as the vertices of its separate draws, so 10 draws of 6 vertices add 60, the
    // same as ten calls of Draw.
    Count(v, per_draw * draws);
  }
  // This and the other capability queries answer no, so the renderer offers just the plain draw
  // calls.
  bool HasNativeMeshes() const override { return false; }
  bool HasGpuMipmaps() const override { return false; }
  bool HasGpuUpscaler() const override { return false; }
  u64 TextureBudget() const override { return u64{64} << 20; }
  bool HasMeshPipelines() const override { return false; }
  bool CanDrawMesh(const ps2gpu::DrawState&) const override { return false; }
  void UploadMesh(u64, const ps2gpu::MeshVertex*, size_t, const u32*, size_t) override {}
  void DropMesh(u64) override {}
  void DrawMesh(const ps2gpu::DrawState&, u64, const float*) override {}
  void DrawMeshParams(const ps2gpu::DrawState&, u64, const ps2gpu::MeshParams&) override {}
  void Flush() override {}
  void EndFrame() override {}
  void MemoryWrite(u32, u32, const void*) override {}
  // Reports success without filling the buffer; TargetToMemory and DepthToMemory likewise move
  // nothing. A benchmark built on this renderer must not depend on bytes read back.
  bool MemoryRead(u32, u32, void*) override { return true; }
  void PatchMemory(const ps2gpu::MemoryPatch*, u64) override {}
  bool TargetToMemory(u32, u32, u32, u32, u32, u32, u32) override { return true; }
  void ReloadTarget(u32, u32, u32, u32, u32) override {}
  bool DepthToMemory(u32, u32, u32, u32, u32, u32, u32, u32, u32) override { return true; }
  void ReloadDepth(u32, u32, u32, u32, u32) override {}
  void DecodeTexture(u64, const ps2gpu::TextureDecode&) override {}
  void LoadClut(const ps2gpu::ClutLoad&) override {}
  void UploadClut(const void*, u32) override {}
  bool HasShuffle() const override { return false; }
  void Shuffle(const ps2gpu::ShuffleOp&) override {}
  bool HasLocalCopy() const override { return false; }
  void LocalCopy(const ps2gpu::LocalCopyOp&) override {}
  bool HasEffects() const override { return false; }
  void RunEffect(const ps2gpu::EffectRequest&) override {}
  bool ReadDepth(u32, u32, u32, std::vector<u32>&) override { return false; }
  bool ReadTexture(u64, std::vector<u32>&, i32&, i32&) override { return false; }
  void SetReloadMode(bool) override {}
  void ReloadTargetRows(u32, u32, u32, u32, u32, u32, u32, u32, u32) override {}
  void ReloadDepthRows(u32, u32, u32, u32, u32, u32, u32) override {}
  bool DisplayTarget(u32, u32, u32, VkImage_T*&, u32&, u32&, u32&) override { return false; }
  bool ReadTarget(u32, u32, u32, std::vector<u32>&, i32&, i32&) override { return false; }
  bool ReadTargetFull(u32, u32, u32, std::vector<u32>&, i32&, i32&) override { return false; }

 private:
  void Count(const ps2gpu::DrawVertex* v, size_t count) {
    vertices += count;
    // Makes the vertex pointer count as used, so the compiler cannot treat the translated vertices
    // as unneeded.
    bench::DoNotOptimize(v);
  }
};

// 2,000 untextured, depth-tested sprites of one state, as one run or one primitive at a time.
double RunsVsSingleDraws() {
  gs::Gs model;
  GpuFrontEndState fe;
  fe.renderer = std::make_unique<CountingRenderer>();
  fe.gs = &model;
  fe.gpu_instead = true;
  gs::ContextRegisters context;
  // The width is in units of 64 pixels, so 10 matches the 640 columns that the scissor lets
  // through.
  context.frame = gs::Frame{.fbw = 10}.Encode();
  context.scissor = gs::Scissor{0, 639, 0, 447}.Encode();
  context.zbuf = gs::Zbuf{.zbp = 0x100, .psm = gs::Psm::kZ24}.Encode();
  context.test =
      gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kGreaterEqual}
          .Encode();
  constexpr u32 kSprites = 2000;
  std::vector<gs::Vertex> vertices;
  for (u32 i = 0; i < kSprites; ++i) {
    // The sprites tile a grid of 4 by 4 pixel cells, 160 to a row, without overlapping. Sprite 161
    // lands at (4, 4), and 2000 sprites fill 12 and a half rows, well inside the scissor.
    const float x = static_cast<float>(i % 160) * 4;
    const float y = static_cast<float>(i / 160) * 4;
    // A sprite is two opposite corners, pushed together because the run takes vertices in pairs.
    vertices.push_back({.x = x, .y = y, .z = 100 + i, .rgba = 0x80402010});
    vertices.push_back({.x = x + 4, .y = y + 4, .z = 100 + i, .rgba = 0x80402010 + i});
  }
  gs::DrawRunCall run;
  run.prim = gs::Prim{.type = gs::PrimType::kSprite}.Encode();
  // The run keeps a pointer, so the context must stay alive and in place until the timing ends.
  run.context = &context;
  run.generation = 1;
  run.vertices = vertices;
  run.vertices_per_primitive = 2;
  run.primitive_count = kSprites;

  const auto as_run = [&] {
    // Twenty rounds make one timed call long enough to measure, and both sides need the same
    // number for the ratio to hold.
    for (int round = 0; round < 20; ++round) TranslateDrawRun(fe, run);
  };
  const auto one_by_one = [&] {
    for (int round = 0; round < 20; ++round) {
      for (u32 i = 0; i < kSprites; ++i) {
        gs::DrawCall draw;
        // Copies just the state part that a run and a single draw share. This copy is part of the
        // cost of drawing singly, so it belongs inside the loop.
        static_cast<gs::DrawState&>(draw) = run;
        draw.vertices = run.Primitive(i);
        TranslateDraw(fe, draw, 0);
      }
    }
  };
  // The slower way comes first: a result of 3 means that the single draws took three times as
  // long.
  return bench::TimeRatio(one_by_one, as_run);
}

const bench::Figure kRunsVsSingleDraws("gpu.runs_vs_single_draws", bench::AtLeast(3),
                                       RunsVsSingleDraws);

}  // namespace
}  // namespace ps2host::gpu_frontend
