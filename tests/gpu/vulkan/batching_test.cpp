// How draws become batches and passes, and what they see of one another.
#include <gmock/gmock.h>

#include "gpu/gpu_times.h"
#include "gpu/vulkan/pixel_model.h"
#include "gpu/work_counters.h"
#include "platform/environment.h"
#include "support/renderer/test_renderer.h"

namespace test {
namespace {

using namespace ps2gpu;
using testing::HasSubstr;

// Red is in the lowest byte, then green, blue and alpha, which is 0x80 in all three.
constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00, kBlue = 0x80FF0000;

// Returns a copy of `state` that takes its texture from the pixels `source` draws into: same
// address, width, format and size. Decal passes the texel's colour on, so a draw with it is a
// plain copy. When both states name one target, the draw reads what it is drawing into.
DrawState SamplingTarget(DrawState state, const DrawState& source) {
  state.textured = state.from_target = true;
  state.tfx = TextureFunction::kDecal;
  std::tie(state.src_fbp, state.src_fbw, state.src_psm) =
      std::tie(source.fbp, source.fbw, source.psm);
  std::tie(state.tex_width, state.tex_height) = std::tie(source.width, source.height);
  return state;
}

// A sprite that copies `size` texels of a 64 x 64 texture from (u, v) to (x, y).
Sprite Copying(float u, float v, float x, float y, float size) {
  // Both ends are moved by half a texel and lie `size` texels apart, so a step of one pixel is a
  // step of exactly one texel, taken at its middle. With u = 16 and size = 16 the span is 16.5 /
  // 64 to 32.5 / 64.
  return {x,
          y,
          x + size,
          y + size,
          kRed,
          0,
          (u + 0.5f) / 64,
          (v + 0.5f) / 64,
          (u + size + 0.5f) / 64,
          (v + size + 0.5f) / 64};
}

TEST(Batching, AThousandDrawsOfOneStateAreOneDrawCall) {
  TestRenderer renderer;
  DrawState state = StateFor(0, 64, 64);
  state.abe = true;
  std::tie(state.blend_b, state.blend_c) = std::tuple(BlendColour::kZero, BlendFactor::kFixed);
  // Taking a report also clears the counters, so the work of setting up is not counted below.
  GpuWorkReport();
  for (int i = 0; i < 1000; ++i) {
    state.aref = i;  // Of no account while the test is off.
    const float x = i % 10;
    renderer.Draw(state, {x, 0, x + 1, 1, 0x000002});
  }
  // The thousand sprites fall on ten pixels, a hundred on each, and every one adds 2 to red: 100 *
  // 2 = 200. A sprite lost in the batching would show as a smaller sum.
  EXPECT_EQ(renderer.Read(state).At(9, 0), 200u);
  EXPECT_THAT(GpuWorkReport(), HasSubstr("0 dispatches, 1 draws, 1 passes, 0 feedback copies"));
  EXPECT_THAT(GpuWorkReport(), HasSubstr("0 barriers, 0 transitions, 0 dispatches, 0 draws"));
}

TEST(Batching, ShadesFlatOrSmoothWithinOneBatchAndDropsLeftOverVertices) {
  TestRenderer renderer;
  DrawState state = StateFor(0, 64, 64);
  // Four vertices make one triangle and leave one over. It must be dropped, or the next call's
  // first triangle would begin with it.
  std::vector<DrawVertex> vertices = {{0, 0, 0, kRed}, {32, 0, 0, kGreen}, {0, 32, 0, kBlue}, {}};
  renderer->Draw(state, vertices.data(), 4);
  for (DrawVertex& vertex : vertices) vertex.x += 32;
  // Flat shading takes the colour of the triangle's last vertex, here blue. The change of shading
  // must not split the batch, which the draw count at the end checks.
  state.gouraud = false;
  renderer->DrawSameState(state, vertices.data(), 3);

  const Picture picture = renderer.Read(state);
  // At (8, 8) the green and blue corners weigh 8 / 32 each and the red one the remaining half,
  // hence 0x40, 0x40 and 0x80.
  EXPECT_TRUE(Alike(picture.At(8, 8), 0x80404080, 1));
  EXPECT_EQ(picture.At(40, 8), kBlue);
  EXPECT_EQ(GetGpuWorkCounters().draws.Get(), 1u);
}

TEST(Batching, APassEndsOnlyForAReason) {
  platform::SetEnv("PS2HOST_GPU_PROFILE", "1");
  TestRenderer renderer;
  DrawState first = StateFor(0, 64, 64), second = StateFor(0xA0, 64, 64), textured = first;
  for (const DrawState& state : {first, second}) renderer.Write(state, Filled(64, 64, 0));
  renderer.Texture(textured, 1, Filled(2, 2, kGreen));
  DrawState with_depth = first, with_date = first;
  with_depth.zte = with_date.date = true;
  // The first two draws share a pass, and each of the other five begins a new one, which makes
  // six. In turn they need depth, another target, that target as a source, a copy of their own
  // target, and the destination alpha test. The read-back ends the last pass as other work, so six
  // endings are counted too.
  const std::array order = {first,
                            textured,
                            with_depth,
                            second,
                            SamplingTarget(first, second),
                            SamplingTarget(first, first),
                            with_date};
  for (int round = 0; round < 2; ++round) {  // The first round makes the images.
    // Drops the counts of the round before, so that the report after the loop covers the second
    // round alone.
    GpuWorkReport();
    for (const DrawState& state : order) renderer.Draw(state, {0, 0, 64, 64});
    renderer.Read(first);
  }
  EXPECT_THAT(
      GpuWorkReport(),
      HasSubstr("7 draws, 6 passes, 1 feedback copies (0 for blending alone); passes ended "
                "by: alpha test 1, own copy 1, a source 1, target 1, depth 1, other work 1"));
  EXPECT_THAT(GpuTimeReport(), HasSubstr("draws into 0/00, from target A0"));
  // The submission report is not cleared by the work report, so it holds the read-backs of both
  // rounds.
  EXPECT_THAT(GpuSubmissionReport(), HasSubstr("a target read-back 2"));
}

class BetweenTargets : public testing::TestWithParam<DrawingPath> {};
// The indices tie these cases to the order of the list that AllDrawingPaths() returns: a change of
// that order changes which paths are run.
INSTANTIATE_TEST_SUITE_P(Batching, BetweenTargets,
                         testing::Values(AllDrawingPaths()[0], AllDrawingPaths()[6]),
                         testing::PrintToStringParamName());

TEST_P(BetweenTargets, DrawsSeeWhatWasDrawnBefore) {
  TestRenderer renderer(GetParam());
  const DrawState source = StateFor(0, 64, 64), other = StateFor(8, 64, 64);
  // The targets at 0 and 8 are just 64 pixels wide, and a target that narrow is scaled only inside
  // this region. Without it the round at scale 3 would be drawn at scale 1.
  renderer->SetUpscaledRegion(0, 16, 1);
  for (const u32 scale : {1, 3}) {
    renderer->SetScale(scale);
    const Picture noise = Noise(64, 64, scale);
    renderer.Write(source, noise);
    // The second copy reads what the first, in the same state, has just written.
    renderer.Draw(SamplingTarget(source, source), Copying(0, 0, 16, 16, 16));
    renderer.Draw(SamplingTarget(source, source), Copying(16, 16, 40, 40, 16));
    // The block has now gone from (0, 0) to (16, 16), on to (40, 40), and from there into the
    // other target at (8, 0). If any draw read its source too early, noise from the wrong place or
    // zeros would arrive here.
    renderer.Draw(SamplingTarget(other, source), Copying(40, 40, 8, 0, 16));

    const Picture picture = renderer.Read(other);
    Picture expected = Filled(64, 64, 0);
    // Index 17 stands for pixel (9, 1), which must hold the noise from (1, 1). All pixels outside
    // the 16 x 16 block stay zero.
    for (i32 i = 0; i < 16 * 16; ++i) expected.At(8 + i % 16, i / 16) = noise.At(i % 16, i / 16);
    EXPECT_TRUE(Alike(picture, expected)) << "at scale " << scale;
  }
}

TEST(Batching, ATextureWiderThanItsTargetFindsTheTexelsPastItInTheTargetsNextPageRow) {
  // A target one 32-bit page wide and two high, sampled as a texture of 128 x 32 texels, which
  // finds its texel (64 + x, y) in the second page, at (x, 32 + y), as GS memory has it.
  TestRenderer renderer;
  const DrawState source = StateFor(0, 64, 64);
  const Picture pixels = Noise(64, 64, 5);
  renderer.Write(source, pixels);
  PixelModel model{};
  model.texture = Filled(128, 32, 0);
  for (i32 i = 0; i < 128 * 32; ++i) {
    const i32 x = i % 128, y = i / 128;
    // Texel (70, 5), for example, comes from pixel (6, 37): 70 % 64 = 6, and 5 + 70 / 64 * 32 =
    // 37.
    model.texture.At(x, y) = pixels.At(x % 64, y + x / 64 * 32);
  }
  // Two texels a pixel, from texel 0, where a filtered sample reaches round to the last column
  // and the last row.
  const Sprite sprite{0, 0, 64, 32, kRed, 0, 0, 0, 1, 1};
  for (const bool linear : {false, true}) {
    DrawState state = SamplingTarget(StateFor(8, 64, 32), source);
    // This must follow SamplingTarget, which sets the texture's size to that of the target, 64 x
    // 64. The source width stays one page, and that is what makes the texture wider than its
    // target.
    std::tie(state.tex_width, state.tex_height, state.linear) = std::tuple(128, 32, linear);
    // The model and the renderer both start from zeros in each round, so the filtered result
    // cannot lean on the unfiltered one.
    model.frame = model.depth = Filled(64, 32, 0);
    renderer.Write(state, model.frame);
    renderer.Draw(state, sprite);
    model.Draw(state, sprite);
    EXPECT_TRUE(Alike(renderer.Read(state), model.frame)) << "filtered " << linear;
  }
}

TEST(Batching, ExpandsATargetsPixelsByTexaOrTheClut) {
  TestRenderer renderer;
  const DrawState source = StateFor(0, 64, 64);
  Picture texels = Filled(64, 64, 0);
  std::ranges::copy(std::array{0x05000000u, 0x05070707u, 0x7F1F2F3Fu, 0x80000000u},
                    texels.pixels.begin());
  renderer.Write(source, texels);
  const Picture clut = Noise(256, 1, 4);
  renderer->UploadClut(clut.pixels.data(), 0xFFFF);

  // The four pixels read in three ways. As 24-bit colour they take alpha from ta0, 0x11, and
  // become 0 where the colour is black, as aem asks. As 16-bit colour each channel keeps its upper
  // five bits, so 0x3F becomes 0x38, and the top bit picks ta0 or ta1: 0x05070707 falls to black
  // with the bit clear and so to 0, while 0x80000000 has it set and gets 0x22. As an index the top
  // byte alone counts, so the first two pixels share entry 5.
  const std::pair<TexelClass, std::array<u32, 4>> cases[] = {
      {TexelClass::kColour24, {0, 0x11070707, 0x111F2F3F, 0}},
      {TexelClass::kColour16, {0, 0, 0x11182838, 0x22000000}},
      {TexelClass::kIndexInHighByte,
       {clut.At(5, 0), clut.At(5, 0), clut.At(0x7F, 0), clut.At(0x80, 0)}}};
  for (const auto& [texel_class, expected] : cases) {
    DrawState state = SamplingTarget(StateFor(8, 64, 64), source);
    std::tie(state.tex_format, state.ta0, state.ta1, state.aem) =
        std::tuple(texel_class, 0x11, 0x22, true);
    renderer.Draw(state, Copying(0, 0, 0, 0, 4));
    const Picture picture = renderer.Read(state);
    for (i32 x = 0; x < 4; ++x) EXPECT_TRUE(Alike(picture.At(x, 0), expected[x], 0)) << x;
  }
}

// Two tiles of an atlas whose other texels are red, drawn side by side with filtering.
TEST(Upscaling, KeepsSpritesAndQuadsWithinTheirTexelsButJoinsThem) {
  TestRenderer renderer;
  renderer->SetScale(4);
  // The target is 384 wide because one of 320 or less would not be scaled here. At scale 4 it is
  // 1536 x 64.
  DrawState state = StateFor(0, 384, 16);
  Picture atlas = Filled(16, 16, kRed);
  // Fills an 8 x 4 block at (4, 4), its left half green and its right half blue. Each tile takes
  // one half: 0.25 to 0.5 of 16 texels is 4 to 8.
  for (i32 i = 0; i < 8 * 4; ++i) atlas.At(4 + i % 8, 4 + i / 8) = i % 8 < 4 ? kGreen : kBlue;
  renderer.Texture(state, 1, atlas);
  state.linear = true;
  const std::array tiles = {Sprite{8, 2, 16, 10, 0, 0, 0.25f, 0.25f, 0.5f, 0.5f},
                            Sprite{16, 2, 24, 10, 0, 0, 0.5f, 0.25f, 0.75f, 0.5f}};

  for (const bool as_sprites : {true, false}) {
    renderer.Write(state, Filled(384, 16, 0));
    for (const Sprite& tile : tiles) {
      if (as_sprites) renderer.Draw(state, tile);
      if (!as_sprites) renderer->DrawRun(state, tile.Vertices().data(), 3, 2);
    }
    const Picture picture = renderer.ReadFull(state);
    // The mask keeps the lowest byte, which is red. One filtered sample that reaches past the
    // block into the red texels around it fails this.
    EXPECT_TRUE(Alike(picture, Filled(picture.width, picture.height, 0), 0, 0xFF)) << "red shows";
    // This pixel and the next lie in the outer corners of the pair, top left and bottom right,
    // where a sample is most likely to reach outside its tile.
    EXPECT_EQ(picture.At(34, 10), kGreen);
    EXPECT_EQ(picture.At(97, 41), kBlue);
    // Where the tiles touch, half green and half blue are wanted. Holding each tile strictly to
    // its own texels would keep the red out but leave a visible seam.
    EXPECT_TRUE(Alike(picture.At(65, 20), 0x80808000, 20)) << "the tiles meet in a hard edge";
  }
}

TEST(Upscaling, FollowsTheScaleRuleAndDropsTargetsWhenItChanges) {
  TestRenderer renderer;
  renderer->SetScale(12);
  // Larger scales are cut to 8.
  EXPECT_EQ(renderer->GetScale(), 8u);
  renderer->SetScale(2);
  renderer->SetUpscaledRegion(0x100, 0x200, 10);
  // Each case is a base, a width and the scale expected. Widths from 321 to 1023 are scaled
  // wherever the target lies. From base 0x100 up to but not including 0x200 narrower ones are too,
  // while 1024 stays at 1 even there.
  const std::array<u32, 3> cases[] = {{0, 320, 1},     {0, 321, 2},     {0, 1023, 2},
                                      {0, 1024, 1},    {0x100, 320, 2}, {0x200, 320, 1},
                                      {0x100, 1024, 1}};
  for (const auto [base, width, scale] : cases) EXPECT_EQ(renderer->ScaleFor(base, width), scale);

  const DrawState state = StateFor(0, 384, 16);
  renderer.Draw(state, {0, 0, 384, 16, kRed});
  VkImage image = nullptr;
  u32 layout = 0, width = 0, height = 0;
  // The target was drawn with a width of 6 pages, 384 / 64, so asking for one of 5 must find
  // nothing.
  EXPECT_FALSE(renderer->DisplayTarget(0, 5, 0, image, layout, width, height));
  ASSERT_TRUE(renderer->DisplayTarget(0, 6, 0, image, layout, width, height));
  EXPECT_EQ(std::tuple(layout, width, height),
            std::tuple(u32{VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL}, 768u, 32u));
  EXPECT_TRUE(Alike(renderer.ReadFull(state), Filled(768, 32, kRed))) << "an edge is uncovered";

  // Setting the values already in force must keep the targets. Only the real change to another
  // scale, two lines on, drops them.
  renderer->SetScale(2);
  renderer->SetUpscaledRegion(0x100, 0x200, 10);
  EXPECT_TRUE(renderer->HasTarget(0, 6, 0));
  renderer->SetScale(0);
  EXPECT_FALSE(renderer->HasTarget(0, 6, 0));
}

// Counts the framebuffers destroyed while it lives.
class FramebufferDestructions {
 public:
  // Swaps the global function pointer for a counting one. A lambda that is to become a plain
  // function pointer can capture nothing, so the count and the real function are static. Just one
  // object may live at a time: a second would save the counting function as the real one, which
  // would then call itself without end.
  FramebufferDestructions() {
    count_ = 0;
    real_ = vkDestroyFramebuffer;
    vkDestroyFramebuffer = [](VkDevice device, VkFramebuffer framebuffer,
                              const VkAllocationCallbacks* callbacks) {
      ++count_;
      // The framebuffer is still destroyed, so counting changes nothing for the renderer.
      real_(device, framebuffer, callbacks);
    };
  }
  ~FramebufferDestructions() { vkDestroyFramebuffer = real_; }
  int count() const { return count_; }

 private:
  static inline int count_ = 0;
  static inline PFN_vkDestroyFramebuffer real_ = nullptr;
};

// With render pass objects, the framebuffers of the targets that a new scale drops go with them.
TEST(Upscaling, DroppedTargetsTakeTheirFramebuffersWithThem) {
  TestRenderer renderer(AllDrawingPaths()[2]);
  const DrawState first = StateFor(0, 384, 16), second = StateFor(8, 384, 16);
  renderer.Draw(first, {0, 0, 384, 16, kRed});
  renderer.Draw(second, {0, 0, 384, 16, kGreen});
  renderer->Flush();
  {
    // The inner scope puts the real function back before the drawing below.
    const FramebufferDestructions destructions;
    renderer->SetScale(2);
    // One framebuffer for each of the two dropped targets.
    EXPECT_EQ(destructions.count(), 2);
  }
  // The targets are made anew in the opposite order and with other colours, so an old framebuffer
  // used for a new target would show.
  renderer.Draw(second, {0, 0, 384, 16, kBlue});
  renderer.Draw(first, {0, 0, 384, 16, kGreen});
  EXPECT_TRUE(Alike(renderer.ReadFull(first), Filled(768, 32, kGreen)));
  EXPECT_TRUE(Alike(renderer.ReadFull(second), Filled(768, 32, kBlue)));
}

TEST(Multisampling, SmoothsEdgesAndStaysInStepWithOtherWork) {
  TestRenderer renderer;
  SetMsaaSamples(64);
  // Each change of the sample count in this test is followed by the end of a frame, before
  // anything is drawn with it.
  renderer->EndFrame();
  DrawState state = StateFor(0, 256, 192);
  std::tie(state.zte, state.ztst, state.zbp) = std::tuple(true, DepthTest::kGreater, 100);
  const std::array<DrawVertex, 3> triangle = {
      {{0, 0, 50, kRed}, {64, 0, 50, kRed}, {0, 64, 50, kRed}}};
  const auto draw = [&] {
    renderer->Draw(state, triangle.data(), 3);
    return renderer.Read(state);
  };

  renderer.Write(state, Filled(256, 192, kBlue));
  const Picture smooth = draw();
  EXPECT_EQ(smooth.At(5, 5), kRed);
  EXPECT_EQ(smooth.At(100, 100), kBlue);
  // The slanting edge, x + y = 64, passes through this pixel, so it mixes red and blue about
  // evenly. The tolerance of 70 still rules out pure red, whose red channel is 127 away; that is
  // what the same pixel gives with one sample at the end.
  EXPECT_TRUE(Alike(smooth.At(32, 31), 0x80800080, 70));
  EXPECT_EQ(renderer.ReadDepth(state).At(5, 5), 50u);

  renderer.Write(state, Filled(256, 192, kGreen));
  // The depth is still 50 from the first draw, and 50 is not greater than 50.
  EXPECT_EQ(draw().At(5, 5), kGreen) << "the colour is new, the depth still hides the triangle";
  renderer.WriteDepth(state, Filled(256, 192, 10));
  EXPECT_EQ(draw().At(5, 5), kRed);
  // Nothing was written since the last draw, so this one needs no load. The three loads counted
  // next belong to the draws that followed a write of colour or depth.
  draw();
  EXPECT_EQ(GetGpuWorkCounters().multisample_loads.Get(), 3u);

  SetMsaaSamples(1);
  renderer->EndFrame();
  state.zte = false;
  renderer.Write(state, Filled(256, 192, kBlue));
  EXPECT_EQ(draw().At(32, 31), kRed);
}

TEST(DeferredPasses, LetUploadsAndDecodesByWithoutChangingEarlierDraws) {
  platform::SetEnv("PS2HOST_GPU_PROFILE", "1");
  TestRenderer renderer(RendererOptions{.defer_passes = true});
  DrawState state = StateFor(0, 64, 64);
  // The last row is included, so 16 of 64 rows can be drawn: the 25% in the report.
  state.scissor_y1 = 15;
  renderer.Texture(state, 1, Filled(8, 8, 0));
  float x = 0;
  // The same texture is decoded anew for each draw while the earlier draws still wait. The second
  // and third decodes find it in use and must go to a fresh image, which gives the two renames.
  // Decoding in place would turn all three squares blue.
  for (const u32 colour : {kRed, kGreen, kBlue}) {
    renderer->MemoryWrite(0, 1, Filled(8, 8, colour).pixels.data());
    renderer->DecodeTexture(1, {.tbw = 1, .tw = 8, .th = 8});
    renderer.Draw(state, {x, 0, x + 8, 8});
    x += 8;
  }
  // Reading the target back makes the waiting draws run, as one pass.
  const Picture picture = renderer.Read(state);
  EXPECT_EQ(std::tuple(picture.At(0, 0), picture.At(8, 0), picture.At(16, 0)),
            std::tuple(kRed, kGreen, kBlue));
  EXPECT_THAT(GpuWorkReport(),
              testing::AllOf(HasSubstr("3 draws, 1 passes"),
                             HasSubstr("25% of their area drawn, depth not stored 1"),
                             HasSubstr("work beside them 4, textures renamed 2")));
}

}  // namespace
}  // namespace test
