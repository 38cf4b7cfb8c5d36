/*
 * Checks how a guest draw becomes renderer commands, by comparing the calls and draws that a
 * recording renderer keeps. TranslateDraw finds or makes the target that the frame register names,
 * brings stale rows in from GS memory, picks a texture source and sends the expanded vertices with
 * a full or an unchanged state. Tests that change registers between draws raise the generation
 * number, then look at what the next draw sends and what it leaves out. Others follow the way
 * back, from target to GS memory to the CPU, through block states, counters and the log.
 */
#include "runtime/gpu_frontend/draws/draw_translation.h"

#include "base/profile.h"
#include "base/profile/trace.h"
#include "platform/environment.h"
#include "runtime/gpu_frontend/draws/vertex_expansion.h"
#include "runtime/gpu_frontend/front_end_fixture.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/statistics.h"

namespace ps2host::gpu_frontend {
namespace {

using test::RecordedDraw;
using testing::ElementsAre;
using testing::IsEmpty;

// A sprite becomes two triangles, six vertices in all. Colour, depth and fog come from the second
// corner throughout, while s follows x and t follows y. Only q is uneven: 2 for the first vertex,
// then 4 for the other five.
TEST(VertexExpansion, SpriteTakesTheSecondCornersColourAndTheFirstCornersQFirst) {
  gs::Vertex a{.x = 1, .y = 2, .z = 5, .rgba = 0x11, .s = 0.25f, .t = 0.5f, .q = 2};
  gs::Vertex b{.x = 9, .y = 8, .z = 7, .rgba = 0x22, .s = 0.75f, .t = 1, .q = 4, .fog = 9};
  const gs::Vertex queue[] = {a, b};
  const ExpandedPrimitive out =
      ExpandPrimitive({.type = gs::PrimType::kSprite}, queue, TexelScale::For(false, 0, 0), false);
  ASSERT_EQ(out.count, 6u);
  EXPECT_EQ(out.vertices[0].q, 2);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(out.vertices[i].q, 4);
  for (const ps2gpu::DrawVertex& v : out.vertices) {
    EXPECT_EQ(v.rgba, 0x22u);
    EXPECT_EQ(v.z, 7u);
    EXPECT_EQ(v.fog, 9);
    EXPECT_EQ(v.s, v.x == 1 ? 0.25f : 0.75f);
    EXPECT_EQ(v.t, v.y == 2 ? 0.5f : 1.0f);
  }
}

TEST(VertexExpansion, PointsAndShortLinesCoverAWholePixelOnAnUpscaledTarget) {
  const gs::Vertex point[] = {{.x = 10, .y = 20}};
  // Returns the bounding box as left, right, top, bottom, so the checks do not depend on the order
  // of the vertices.
  const auto corners = [](const ExpandedPrimitive& out) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (size_t i = 0; i < out.count; ++i) {
      x0 = std::min(x0, out.vertices[i].x), x1 = std::max(x1, out.vertices[i].x);
      y0 = std::min(y0, out.vertices[i].y), y1 = std::max(y1, out.vertices[i].y);
    }
    return std::array{x0, x1, y0, y1};
  };
  const TexelScale scale = TexelScale::For(false, 0, 0);
  // With the last argument true the pixel reaches right and down from its coordinate, 10 to 11;
  // with false it is centred on it, 9.5 to 10.5.
  EXPECT_EQ(corners(ExpandPrimitive({}, point, scale, true)), (std::array{10.f, 11.f, 20.f, 21.f}));
  EXPECT_EQ(corners(ExpandPrimitive({}, point, scale, false)),
            (std::array{9.5f, 10.5f, 19.5f, 20.5f}));
  // Both ends are the same point. Without a minimum size the line would have no area and draw
  // nothing.
  const gs::Vertex line[] = {{.x = 4, .y = 4}, {.x = 4, .y = 4}};
  EXPECT_EQ(corners(ExpandPrimitive({.type = gs::PrimType::kLine}, line, scale, true)),
            (std::array{4.f, 5.f, 4.f, 5.f}));
}

TEST_F(FrontEndTest, ANewTargetIsFilledFromMemoryBeforeTheFirstDraw) {
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  EXPECT_THAT(gpu().Calls("Reload"), ElementsAre("ReloadTarget 0/10/0"));
  ASSERT_EQ(gpu().draws.size(), 1u);
  EXPECT_EQ(gpu().draws[0].kind, RecordedDraw::kDraw);
  EXPECT_EQ(gpu().draws[0].vertices.size(), 6u);
  // Dirty means the target now holds drawing that GS memory lacks, which a later read of that
  // memory must fetch.
  EXPECT_TRUE(fe.targets.Find({0, 10, 0, TargetKind::kColour})->dirty);
}

TEST_F(FrontEndTest, TheSecondOfTwoDrawsWithUnchangedRegistersKeepsTheState) {
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  TranslateDraw(fe, Sprite(8, 0, 16, 8), 0);
  ++generation;  // a register store that changes nothing still allows the fast path
  TranslateDraw(fe, Sprite(16, 0, 24, 8), 0);
  ASSERT_EQ(gpu().draws.size(), 3u);
  EXPECT_EQ(gpu().draws[1].kind, RecordedDraw::kSameState);
  EXPECT_EQ(gpu().draws[2].kind, RecordedDraw::kSameState);
  EXPECT_EQ(gpu().Calls("Reload").size(), 1u);

  // A changed value, unlike a mere new generation, must send the full state, or the draw would
  // blend with the old constant.
  context.alpha = gs::Alpha{.fix = 3}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(24, 0, 32, 8), 0);
  EXPECT_EQ(gpu().draws.back().kind, RecordedDraw::kDraw);
  EXPECT_EQ(gpu().draws.back().state.fix, 3u);
}

TEST_F(FrontEndTest, DrawsIntoAFormatThatNoTargetHasAreDropped) {
  context.frame = gs::Frame{.fbw = 10, .psm = gs::Psm::kT8}.Encode();
  for (int i = 0; i < 10; ++i) TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  EXPECT_THAT(gpu().draws, IsEmpty());
  // Each refused draw is counted, ten here; a run of primitives into such a format counts once.
  EXPECT_EQ(fe.counters.dropped_draws, 10u);
}

TEST_F(FrontEndTest, DepthThatIsNeitherTestedNorWrittenNeedsNoDepthTarget) {
  context.test =
      gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kAlways}
          .Encode();
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  ASSERT_EQ(gpu().draws.size(), 1u);
  // A test that always passes, with nothing written, is switched off in the state, so no depth
  // target is loaded for it.
  EXPECT_FALSE(gpu().draws[0].state.zte);
  EXPECT_THAT(gpu().Calls("ReloadDepth"), IsEmpty());

  context.zbuf = gs::Zbuf{.zbp = 0x100, .psm = gs::Psm::kZ24}.Encode();
  context.test =
      gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kGreaterEqual}
          .Encode();
  ++generation;
  gs::DrawCall draw = Sprite(0, 0, 8, 8);
  std::vector<gs::Vertex> high = {At(0, 0), At(8, 8)};
  // One more than 24 bits can hold. The depth is clamped to 0xFFFFFF; masking it would give 0, the
  // opposite end of the range. The first vertex sent shows it too, because a sprite takes its
  // depth from the second corner.
  high[1].z = 0x01000000;
  draw.vertices = high;
  TranslateDraw(fe, draw, 0);
  EXPECT_THAT(gpu().Calls("ReloadDepth"), ElementsAre("ReloadDepth 100/31"));
  EXPECT_EQ(gpu().draws.back().vertices[0].z, 0xFFFFFFu);
}

TEST_F(FrontEndTest, DrawingOverPagesThatAnotherTargetUsedReloadsOnlyThoseRowsAndColumns) {
  // Target B at page 0, 640 wide; target A is a 64-pixel-wide buffer over B's page row 1.
  TranslateDraw(fe, Sprite(0, 0, 640, 64), 0);
  // A page is 64 x 32 pixels in this format and B has 10 pages to a row, so page 12 is B's row 1,
  // column 2: pixel rows 32 to 63, columns 128 to 191.
  context.frame = gs::Frame{.fbp = 12, .fbw = 1}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  GpuTarget& b = *fe.targets.Find({0, 10, 0, TargetKind::kColour});
  // B is only marked here. The copying waits until a draw touches the stale rows.
  EXPECT_TRUE(b.needs_reload);
  EXPECT_EQ(b.reason, ReloadReason::kOtherTarget);

  context.frame = gs::Frame{.fbp = 0, .fbw = 10}.Encode();
  ++generation;
  gpu().calls.clear();
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);  // above the stale rows: no reload yet
  EXPECT_THAT(gpu().Calls("ReloadTarget"), IsEmpty());
  ++generation;
  // Rows 32 to 40 meet the stale strip. Both targets must reach memory before B reads it back, or
  // the reload would bring in old pixels. B's own part is just the small sprite above, widened to
  // a whole page.
  TranslateDraw(fe, Sprite(0, 32, 8, 40), 0);
  // A's drawing goes to memory first, then B's own, and B takes page row 1 of page column 2 back.
  EXPECT_THAT(gpu().Calls("TargetToMemory"),
              ElementsAre("TargetToMemory C/1/0 rows 0-32 cols 0-64",
                          "TargetToMemory 0/10/0 rows 0-32 cols 0-64"));
  EXPECT_THAT(gpu().Calls("ReloadTarget"),
              ElementsAre("ReloadTargetRows 0/10/0 rows 32+32 cols 128-192"));
}

TEST_F(FrontEndTest, AFrameOnePageRowIntoALargerTargetIsDrawnThere) {
  TranslateDraw(fe, Sprite(0, 0, 640, 448), 0);
  // With 10 pages to a row, page 10 starts exactly one page row, 32 lines, into the first target.
  // The draw keeps that target's base and moves its vertices and scissor down by 32.
  context.frame = gs::Frame{.fbp = 10, .fbw = 10}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  ASSERT_EQ(gpu().draws.size(), 2u);
  EXPECT_EQ(gpu().draws[1].state.fbp, 0u);
  EXPECT_EQ(gpu().draws[1].state.scissor_y0, 32u);
  EXPECT_EQ(gpu().draws[1].vertices[0].y, 32);
}

TEST_F(FrontEndTest, TheCpuReadsWhatTheGpuDrewOnceAndOnlyOnce) {
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  gpu().calls.clear();
  SyncMemoryForCpu(0, 32, false);  // no front end installed: nothing
  EXPECT_THAT(gpu().calls, IsEmpty());
  SetFrontEnd(&fe);
  SyncMemoryForCpu(0, 32, false);
  // The first call left the blocks equal on both sides, so this one adds nothing to the list
  // below.
  SyncMemoryForCpu(0, 32, false);
  // The installed pointer is global and must not outlive this test's front end. It is cleared
  // before the checks.
  SetFrontEnd(nullptr);
  // The renderer's block range is in hex: 0-20 is the 32 blocks of one page.
  EXPECT_THAT(gpu().calls,
              ElementsAre("TargetToMemory 0/10/0 rows 0-32 cols 0-64", "MemoryRead 0-20"));
  EXPECT_EQ(fe.blocks.state[0], BlockState::kEqual);
}

TEST_F(FrontEndTest, AFailedReadBackLeavesTheBlocksToTheGpu) {
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  gpu().memory_read_works = false;
  MemoryForCpu(fe, 0, 32, false, ~0u);
  // The blocks may be marked equal only after the copy has arrived. Were they marked earlier, the
  // retry below would find nothing to do and the CPU would keep old bytes.
  EXPECT_EQ(fe.blocks.state[0], BlockState::kGpuNewer);
  EXPECT_EQ(fe.counters.blocks_read, 0u);
  gpu().memory_read_works = true;
  MemoryForCpu(fe, 0, 32, false, ~0u);
  EXPECT_EQ(fe.blocks.state[0], BlockState::kEqual);
}

TEST_F(FrontEndTest, WorkToKeepMemoryInStepIsOnTheTimeline) {
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  // Profiling is a global switch, turned on around the read-back alone, so the draw before it is
  // not recorded. The reason set next supplies the "a write" in the last event's name.
  ProfilingActive = true;
  fe.blocks.reason = SyncReason::kWrite;
  MemoryForCpu(fe, 0, 32, false, ~0u);
  ProfilingActive = false;
  std::vector<std::string> names;
  for (const TraceEvent& event : ThreadTrace::Current().Snapshot().events)
    names.push_back(event.name);
  // A superset is enough, since the thread's trace may hold other events as well.
  EXPECT_THAT(names, testing::IsSupersetOf({"sync: memory for the CPU", "sync: a write-back",
                                            "GPU to CPU: a write"}));
}

TEST_F(FrontEndTest, AReadBackForAWriteIsLoggedWithTheImagesOverIt) {
  fe.switches.write_log = true;
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  fe.blocks.reason = SyncReason::kWrite;
  testing::internal::CaptureStderr();
  MemoryForCpu(fe, 0, 32, true, ~0u);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, testing::HasSubstr("[gpu] blocks 0-20 back to the CPU for a write: bp 0 bw 0"));
  // The log also names the image lying over the blocks that are read back, which shows whose
  // drawing the write made the GPU give up.
  EXPECT_THAT(log, testing::HasSubstr("[gpu]   over image C 0/10/00 640x512 blocks 0-"));
}

TEST_F(FrontEndTest, TheCountsOfTheLastHundredFramesNameTheDecodes) {
  fe.switches.count = true;
  // Width and height are given as powers of two: 6 and 5 make the 64x32 in the log.
  context.tex0 = gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 6, .th = 5}.Encode();
  TranslateDraw(
      fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 32)}),
      0);
  testing::internal::CaptureStderr();
  GpuFrameReport(fe, 100);
  GpuFrameReport(fe, 200);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, testing::HasSubstr("[gpu]   last 100 frames: "));
  EXPECT_THAT(
      log, testing::HasSubstr("[gpu]     GPU decodes 1: psm 00 tbp 2000 tbw 1 64x32 clutrows 0\n"));
  // The first and the last place found are the same, so the report at frame 200 did not repeat the
  // decode from frame 100. The check above already proved that the text is there at all.
  EXPECT_EQ(log.find("GPU decodes"), log.rfind("GPU decodes")) << "the counts start again";
  EXPECT_THAT(GpuRunSummary(fe), testing::HasSubstr("\ngpu: 0 submissions"));
}

TEST_F(FrontEndTest, AStaticSceneDecodesItsTextureOnce) {
  context.tex0 = gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 6, .th = 6}.Encode();
  for (int frame = 0; frame < 3; ++frame) {
    // A new generation in each frame makes the draw look its texture up again; the unchanged key
    // is what spares the decode.
    ++generation;
    TranslateDraw(
        fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
        0);
  }
  EXPECT_EQ(gpu().Calls("DecodeTexture").size(), 1u);
  EXPECT_EQ(gpu().draws.back().state.texture_key, gpu().draws.front().state.texture_key);

  // A write of the same bytes over it costs a check, not a decode; other bytes decode anew.
  const gs::Coverage whole[16] = {gs::Coverage::kWhole};
  OnGsMemoryWritten(fe, 0x2000, 0x2001, std::span(whole, 1));
  ++generation;
  TranslateDraw(
      fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
      0);
  EXPECT_EQ(gpu().Calls("DecodeTexture").size(), 1u);
  // A GS block is 256 bytes, so this flips one bit in the texture's first block. The bytes are
  // changed behind the front end's back, and only the notice that follows makes it compare them
  // again.
  model.memory().bytes()[0x2000 * 256] ^= 1;
  OnGsMemoryWritten(fe, 0x2000, 0x2001, std::span(whole, 1));
  ++generation;
  TranslateDraw(
      fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
      0);
  EXPECT_EQ(gpu().Calls("DecodeTexture").size(), 2u);
}

TEST_F(FrontEndTest, BesideTheSoftwareGsATextureIsUploadedAgainOnlyAfterAFrameIsDrawnOverIt) {
  // The software GS now draws into memory itself, so textures are uploaded from there and targets
  // need no filling.
  fe.gpu_instead = false;
  const auto textured = [&] {
    // Put back on each call, because the plain sprites below move the frame elsewhere.
    context.frame = gs::Frame{.fbp = 0, .fbw = 10}.Encode();
    context.tex0 = gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 4, .th = 4}.Encode();
    ++generation;
    TranslateDraw(fe, Call({.type = gs::PrimType::kSprite, .tme = true}, {At(0, 0), At(8, 8)}), 0);
  };
  textured();
  textured();
  EXPECT_EQ(gpu().Calls("UploadTexture").size(), 1u);
  EXPECT_THAT(gpu().Calls("Reload"), IsEmpty());  // the software GS keeps the memory

  // A frame drawn elsewhere changes nothing; one over the texture's blocks does.
  context.frame = gs::Frame{.fbp = 0x40, .fbw = 1}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  textured();
  EXPECT_EQ(gpu().Calls("UploadTexture").size(), 1u);
  // A page has 32 blocks, so this frame begins at the texture's own block 0x2000. The one before,
  // at page 0x40, began at block 0x800, well away from it.
  context.frame = gs::Frame{.fbp = 0x2000 / 32, .fbw = 1}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  textured();
  EXPECT_EQ(gpu().Calls("UploadTexture").size(), 2u);
}

// A picture of 640 x 224 in a texture of 1024 x 256 at page 140, drawn over the screen from its
// first texel with repeat. A filtered sample there also takes the texture's last row.
class RepeatedPictureTest : public FrontEndTest {
 protected:
  // The far corner is in fractions of the texture: 0.625 x 1024 = 640 and 0.875 x 256 = 224, so
  // texels map one to one onto pixels. The frame at page 300 lies clear of the picture's pages, so
  // drawing does not change its own source.
  void DrawPicture(bool filtered) {
    context.frame = gs::Frame{.fbp = 300, .fbw = 10}.Encode();
    context.tex0 = gs::Tex0{.tbp0 = 140 * 32, .tbw = 10, .tw = 10, .th = 8}.Encode();
    context.tex1 = gs::Tex1{.mmag = filtered}.Encode();
    ++generation;
    TranslateDraw(fe,
                  Call({.type = gs::PrimType::kSprite, .tme = true},
                       {{.x = 0, .y = 0, .z = 0x1000, .q = 1},
                        {.x = 640, .y = 224, .z = 0x1000, .s = 0.625f, .t = 0.875f, .q = 1}}),
                  0);
  }

  void DrawFrame(u32 fbp, float rows) {
    context.frame = gs::Frame{.fbp = fbp, .fbw = 10}.Encode();
    ++generation;
    TranslateDraw(fe, Sprite(0, 0, 640, rows), 0);
  }
};

TEST_F(RepeatedPictureTest, FilteredItIsTakenFromMemoryNotFromTheTargetThatHoldsItLowerDown) {
  // The frame at page 70 holds page 140 from its row 224 on, down to its row 480.
  DrawFrame(70, 480);
  DrawPicture(false);
  const ps2gpu::DrawState nearest = gpu().draws.back().state;
  EXPECT_TRUE(nearest.from_target);
  EXPECT_EQ(nearest.src_fbp, 70u);
  EXPECT_EQ(nearest.wmt, ps2gpu::WrapMode::kRegionClamp);
  EXPECT_EQ(nearest.minv, 224u);
  EXPECT_THAT(gpu().Calls("DecodeTexture"), IsEmpty());
  // Clamped to the target's rows 224 to 479, the last row would be the first.
  DrawPicture(true);
  EXPECT_FALSE(gpu().draws.back().state.from_target);
  // The decode starts at block 140 x 32, which is 1180 in hex.
  EXPECT_THAT(gpu().Calls("DecodeTexture"), ElementsAre(testing::EndsWith(" at 1180")));
}

TEST_F(RepeatedPictureTest, FilteredItBringsTheLastRowOfItsOwnTargetUpToDate) {
  // The picture's own target has drawn its 224 rows; the texture's rows below them change.
  DrawFrame(140, 224);
  std::vector<gs::Coverage> rows_below(10 * 32, gs::Coverage::kWhole);
  OnGsMemoryWritten(fe, (140 + 70) * 32, (140 + 80) * 32, rows_below);
  gpu().calls.clear();
  DrawPicture(false);
  // Unfiltered samples stay within the 224 drawn lines, so the stale ones below cost nothing yet.
  EXPECT_THAT(gpu().Calls("ReloadTarget 8C/"), IsEmpty());
  DrawPicture(true);
  EXPECT_TRUE(gpu().draws.back().state.from_target);
  EXPECT_THAT(gpu().Calls("ReloadTarget 8C/"), ElementsAre("ReloadTarget 8C/10/0"));
}

}  // namespace
}  // namespace ps2host::gpu_frontend
