// The post effects on a small scene: a floor that runs up to a wall.
#include <cmath>

#include "support/renderer/test_renderer.h"

namespace test {
namespace {

using namespace ps2gpu;

constexpr i32 kSize = 64;
// The alpha of 0x55 is there to be recognised: the effects are expected to change colour and leave
// it alone.
constexpr u32 kGrey = 0x55808080, kRed = 0x550000C0;

// The view spans 90 degrees, from an eye 2 above the floor and 8 before the wall.
constexpr float kZScale = 1 << 23;
constexpr float kWall = 8;
// The floor meets the wall where it is 8 away. The slope there is 2 / 8, a quarter of the lower 32
// rows, so 32 + 8 = 40.
constexpr i32 kFloorRow = 40;

// Below the horizon the slope through the middle of a row is (row + 0.5) / 32 - 1, and the eye's
// height of 2 divided by it is the distance: about 7.5 at row 40 and 2.03 at row 63. The division
// is kept to the floor's rows, where the slope is above zero.
float DistanceAt(i32 row) { return row < kFloorRow ? kWall : 2 / ((row + 0.5f) / 32 - 1); }

using Parameters = std::initializer_list<std::pair<size_t, float>>;

class Effects : public testing::Test {
 protected:
  Effects() {
    state.zbp = 100;
    Picture z = Filled(kSize, kSize, 0);
    // Depth is the scale divided by the distance, so nearer things have greater values. The wall's
    // is 2^23 / 8 = 1048576.
    for (i32 i = 0; i < kSize * kSize; ++i) z.pixels[i] = kZScale / DistanceAt(i / kSize);
    renderer.WriteDepth(state, z);
  }

  // The default rectangle sticks out on both sides of the 64-pixel target, so nearly every test
  // also relies on its being clipped.
  void Run(EffectKind kind, Parameters parameters, std::array<i32, 4> rect = {-5, 0, 99, kSize}) {
    EffectRequest request{kind,  0,     state.fbp, state.fbw, 0,       1,       state.zbp,
                          kSize, kSize, rect[0],   rect[1],   rect[2], rect[3], {kZScale, 0, 1, 1}};
    // These replace entries of `p` by index, including the four set above. Entries not named stay
    // as they are, zero from the fifth on.
    for (const auto& [index, value] : parameters) request.p[index] = value;
    renderer->RunEffect(request);
  }

  Picture After(const Picture& before, EffectKind kind, Parameters parameters) {
    // The picture is written afresh each time, so that effects run one after another do not add
    // up.
    renderer.Write(state, before);
    Run(kind, parameters);
    return renderer.Read(state);
  }

  // Black on the left, grey on the right.
  static Picture Edge() {
    Picture picture = Filled(kSize, kSize, kGrey);
    for (i32 i = 0; i < 32 * kSize; ++i) picture.At(i % 32, i / 32) = 0x55000000;
    return picture;
  }

  TestRenderer renderer;
  DrawState state = StateFor(0, kSize, kSize);
  const Picture grey = Filled(kSize, kSize, kGrey);
};

TEST_F(Effects, WorkOnTheirRectangleAtTheInternalResolution) {
  renderer->SetUpscaledRegion(0, 512, 1);
  renderer->SetScale(2);
  renderer.Write(state, grey);
  Run(EffectKind::kTint, {{0, 0.5f}, {1, 1}, {2, 0}}, {-3, 10, 20, 99});
  // An empty rectangle and then an unknown kind: both must leave the picture alone.
  Run(EffectKind::kTint, {{0, 0}}, {0, 0, 0, 9});
  Run(EffectKind{77}, {});
  Run(EffectKind::kDepthOfField, {{4, 9}, {5, 1}});  // Its depth buffer went with the old scale.

  Picture expected = Filled(128, 128, kGrey);
  // The tint's rectangle is clipped to columns 0 to 19 and rows 10 to 63, which at scale 2 are 40
  // columns and 108 rows from row 20. Grey times (0.5, 1, 0) gives 0x40 red, 0x80 green and no
  // blue.
  for (i32 i = 0; i < 40 * 108; ++i) expected.At(i % 40, 20 + i / 40) = 0x55008040;
  EXPECT_TRUE(Alike(renderer.ReadFull(state), expected));
}

TEST_F(Effects, AmbientOcclusionDarkensTheCrease) {
  for (const float by_horizons : {0, 1}) {
    const Picture picture = After(grey, EffectKind::kAmbientOcclusion,
                                  {{4, 5}, {5, 4}, {6, 100}, {18, by_horizons}, {19, 2}});
    // The last row of the wall, right above the floor, has to darken, while row 10, far up the
    // wall, keeps its grey.
    EXPECT_LT(Channel(picture.At(32, kFloorRow - 1), 0), 0x70) << by_horizons;
    EXPECT_TRUE(Alike(picture.At(32, 10), kGrey, 6)) << by_horizons;
    EXPECT_TRUE(Alike(picture, grey, 0, 0xFF000000));
  }
  const Picture wide =
      After(grey, EffectKind::kAmbientOcclusion, {{4, 0.5f}, {6, 100}, {16, 20}, {17, 4}});
  EXPECT_LT(Channel(wide.At(32, kFloorRow - 6), 0), 0x78);
  EXPECT_TRUE(Alike(After(grey, EffectKind::kAmbientOcclusion, {{4, 2}, {5, 2}, {6, 1}}), grey, 1))
      << "all of it is beyond the far limit";

  // A sun behind the wall shades the floor before it.
  const Picture shaded = After(grey, EffectKind::kAmbientOcclusion,
                               {{4, 1}, {6, 100}, {8, 0.6f}, {9, 0.8f}, {10, 0.5f}, {11, 4}});
  // Row 43 is about 5.6 from the eye, so 2.4 before the wall, and drops to half its brightness.
  // Row 62 is almost 6 from the wall, and the shade does not reach it.
  EXPECT_TRUE(Alike(shaded.At(32, kFloorRow + 3), 0x55404040, 12));
  EXPECT_TRUE(Alike(shaded.At(32, 62), kGrey, 1));
}

TEST_F(Effects, MotionBlurFollowsTheCameraButSparesTheCar) {
  const auto blurred = [&](float sideways, float car_radius) {
    return After(
        Edge(), EffectKind::kMotionBlur,
        {{4, 1}, {7, sideways}, {9, 1}, {14, 1}, {16, 1}, {17, 1}, {20, kWall}, {21, car_radius}});
  };
  EXPECT_TRUE(Alike(blurred(0, 0), Edge()));
  const Picture moving = blurred(2, 3);  // The wall moves by 8 pixels.
  // The blur covers 4 pixels to either side. Around 30.5 that is 26.5 to 34.5, of which 2.5 of 8
  // lie on the grey: 0x80 * 0.31 = 0x28. Around 27.5 it ends at 31.5, short of the edge, so column
  // 27 stays black.
  EXPECT_TRUE(Alike(moving.At(30, 4), 0x55282828, 16));
  EXPECT_EQ(moving.At(27, 4), 0x55000000u);
  // This pixel also touches the edge but lies at the middle of the view, within the car's radius,
  // where nothing may be blurred.
  EXPECT_EQ(moving.At(31, 32), 0x55000000u);
}

TEST_F(Effects, DepthOfFieldBlursWhatIsOutOfFocus) {
  // No focus distance is given, so it is measured from the scene, and the wall comes out sharp.
  // Column 31 is the last black one before the edge: it stays black in focus and takes on grey
  // when blurred.
  const Picture measured = After(Edge(), EffectKind::kDepthOfField, {{4, 1}, {5, 0.1f}});
  EXPECT_EQ(measured.At(31, 10), 0x55000000u);
  EXPECT_TRUE(Alike(measured.At(31, 56), 0x55383838, 16));
  // With the focus fixed on row 56, about 2.6 away, the two samples change places.
  const Picture fixed =
      After(Edge(), EffectKind::kDepthOfField, {{4, 1}, {5, 0.1f}, {6, DistanceAt(56)}});
  EXPECT_TRUE(Alike(fixed.At(31, 10), 0x55383838, 16));
  EXPECT_EQ(fixed.At(31, 56), 0x55000000u);
}

TEST_F(Effects, FinishingGradesAndSharpens) {
  const Picture red = Filled(kSize, kSize, kRed);
  const auto centre = [&](Parameters p) { return After(red, EffectKind::kFinish, p).At(32, 32); };
  EXPECT_TRUE(Alike(After(Edge(), EffectKind::kFinish, {{13, 1}, {14, 1}}), Edge(), 1));
  // Without saturation all channels take the luminance of the red: 0xC0 * 0.2126 is about 0x29.
  EXPECT_TRUE(Alike(centre({{13, 1}, {14, 0}}), 0x55292929, 1));
  EXPECT_TRUE(Alike(centre({{13, 0.5f}, {14, 1}, {16, 0.2f}}), 0x552E39B8, 1));
  EXPECT_TRUE(Alike(centre({{9, 0.5f}, {12, 1}, {13, 1}, {14, 1}}), 0x5500007A, 1));

  const Picture vignette = After(grey, EffectKind::kFinish, {{13, 1}, {14, 1}, {15, 0.5f}});
  EXPECT_TRUE(Alike(vignette.At(32, 32), kGrey, 1));
  EXPECT_TRUE(Alike(vignette.At(0, 0), 0x55404040, 1));

  Picture specks = grey;
  // Raises each colour channel from 0x80 to 0x90, with no carry into the alpha.
  specks.At(10, 10) += 0x101010;
  const Picture sharp = After(specks, EffectKind::kFinish, {{13, 1}, {14, 1}, {17, 1}});
  EXPECT_GT(Channel(sharp.At(10, 10), 0), 0xA0);
  // Sharpening pushes the neighbours of a bright speck below the grey around them.
  EXPECT_LT(Channel(sharp.At(11, 10), 0), 0x7C);
  const Picture smooth = After(specks, EffectKind::kFinish, {{13, 1}, {14, 1}, {18, 20}, {19, 4}});
  EXPECT_TRUE(Alike(smooth.At(10, 10), 0x55838383, 1));
}

TEST_F(Effects, BloomSpreadsOnlyWhatIsBright) {
  // An even picture has 0.25 above the threshold on each of its four levels.
  const Picture even =
      After(grey, EffectKind::kBloom, {{0, 0.25f}, {1, 0.25f}, {2, 0}, {13, 1}, {14, 1}});
  // The grey is about 0.5. Four levels of 0.25, each at a strength of 0.25, add another 0.25,
  // which makes 0.75 or 0xC0.
  EXPECT_TRUE(Alike(even, Filled(kSize, kSize, 0x55C0C0C0), 1));

  // Looks at a black pixel four columns from the grey, where any brightness must have been spread
  // there by the bloom.
  const auto beside_edge = [&](float threshold, float sharpening) {
    return After(Edge(), EffectKind::kBloom,
                 {{0, threshold}, {1, 1}, {2, 0}, {13, 1}, {14, 1}, {17, sharpening}})
        .At(28, 30);
  };
  EXPECT_GT(Channel(beside_edge(0.25f, 1), 0), 16);
  // Grey at 0.5 is below this threshold, so nothing may spread.
  EXPECT_TRUE(Alike(beside_edge(0.6f, 0), 0x55000000, 1));
}

TEST_F(Effects, MarkedPixelsReflect) {
  Picture scene = grey;
  std::fill_n(scene.pixels.begin(), kFloorRow * kSize, kRed);
  DrawState marking = state;
  // The full frame mask and the disabled depth write keep colour and depth as they were, so the
  // draw leaves nothing but the mark.
  std::tie(marking.fbmsk, marking.zte, marking.zwrite) = std::tuple(~0u, true, false);
  marking.flags = draw_flags::kStencilMarker | draw_flags::kShine;
  renderer.Draw(marking, {0, kFloorRow, 64, 64});
  marking.flags = 0;  // From now on, other draws take the mark away,
  renderer.Draw(marking, {32, 0, 64, 64});
  marking.date = true;  // except those that need the stencil themselves.
  renderer.Draw(marking, {0, 0, 64, 64});

  for (const float full_size : {0, 1}) {
    const Picture picture =
        After(scene, EffectKind::kReflections,
              {{6, 100}, {10, 30}, {11, 0.5f}, {12, 1}, {13, 1}, {16, full_size}});
    // At a strength of one half the grey floor mixes with the red wall: (0x80 + 0xC0) / 2 = 0xA0
    // in red and 0x40 in the others. The marks were made before the scene was written, so they
    // must outlast that write and serve both rounds.
    EXPECT_TRUE(Alike(picture.At(24, 50), 0x554040A0, 3)) << full_size;
    // Column 32 lost its mark to the second draw. The wall, checked next, had none to begin with.
    EXPECT_EQ(picture.At(32, 50), kGrey);
    EXPECT_EQ(picture.At(24, 30), kRed);
  }
}

TEST_F(Effects, DrawsFadeAgainstTheCapturedDepth) {
  renderer.Write(state, grey);
  // Captures the left half alone, so that column 40 can show a draw over pixels with no captured
  // depth.
  Run(EffectKind::kSceneDepth, {}, {0, 0, 32, kSize});
  DrawState soft = state;
  soft.flags = draw_flags::kSoftDepth;
  const float near_wall = 7.75f;
  renderer.Draw(soft, {0, 0, 64, 64, 0x80000000, static_cast<u32>(kZScale / near_wall)});

  // A capture of another size replaces the image that the draw above has yet to sample.
  const DrawState first = std::exchange(state, StateFor(8, 128, kSize));
  state.zbp = first.zbp;
  renderer.Write(state, Filled(128, kSize, 0));
  Run(EffectKind::kSceneDepth, {});

  const Picture picture = renderer.Read(first);
  // The draw is 8 - 7.75 = 0.25 before the wall. It fades over 0.35 + 0.025 * 7.75, about 0.54, so
  // its alpha of 128 falls to about 59.
  EXPECT_NEAR(Channel(picture.At(10, 10), 3), 128 * 0.25 / (0.35 + 0.025 * near_wall), 1);
  EXPECT_EQ(Channel(picture.At(10, 60), 3), 0) << "the floor is in front of it";
  EXPECT_EQ(Channel(picture.At(40, 10), 3), 128) << "nothing was captured there";
}

// A pipeline made for a draw leaves out the shine and the fade when the draw has neither, and is
// told of its logic pass by its key: it must draw what the general pipeline draws, with each
// effect and without, textured or not, and with a frame mask that takes two logic passes.
TEST(SpecialisedPipelines, DrawTheShineTheFadeAndLogicPassesAsTheGeneralOne) {
  std::array<TestRenderer, 2> renderers = {TestRenderer(),
                                           TestRenderer(RendererOptions{.ubershader = true})};
  Picture z = Filled(kSize, kSize, 0);
  for (i32 i = 0; i < kSize * kSize; ++i) z.pixels[i] = kZScale / DistanceAt(i / kSize);
  const Picture background = Noise(kSize, kSize, 5), texels = Noise(64, 64, 6);
  constexpr u32 kShine = draw_flags::kShine, kSoft = draw_flags::kSoftDepth;
  const struct {
    u32 flags;
    bool textured, masked;
  } cases[] = {{0, false, false}, {kShine, false, false},       {kSoft, false, false},
               {0, true, false},  {kShine, true, false},        {kSoft, true, false},
               {0, true, true},   {kShine | kSoft, false, true}};
  std::array<std::vector<Picture>, 2> pictures;
  for (size_t r = 0; r < 2; ++r) {
    TestRenderer& renderer = renderers[r];
    DrawState state = StateFor(0, kSize, kSize);
    state.zbp = 100;
    renderer.WriteDepth(state, z);
    const EffectRequest capture{.kind = EffectKind::kSceneDepth,
                                .fbp = state.fbp,
                                .fbw = state.fbw,
                                .has_depth = 1,
                                .zbp = state.zbp,
                                .z_width = kSize,
                                .z_height = kSize,
                                .x1 = kSize,
                                .y1 = kSize,
                                .p = {kZScale, 0, 1, 1}};
    for (const auto& c : cases) {
      renderer.Write(state, background);
      // The frame is rewritten and the depth captured again for each case, so every picture starts
      // from the same scene.
      renderer->RunEffect(capture);
      DrawState draw = state;
      std::tie(draw.flags, draw.fbmsk) = std::tuple(c.flags, c.masked ? 0x0F0F0F0F : 0);
      if (c.textured) renderer.Texture(draw, 1, texels);
      // Two texels to a pixel, so that a shining draw samples four times.
      renderer.Draw(draw, {0, 0, 32, 64, 0x70406080, static_cast<u32>(kZScale / 7.75f)});
      pictures[r].push_back(renderer.Read(state));
    }
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(Alike(pictures[0][i], pictures[1][i])) << i;
    // In each of the first two groups of three, a plain draw is followed by one that shines and
    // one that fades; i / 3 * 3 finds the plain one, case 3 for case 5. If an effect changed
    // nothing, the comparison above would prove nothing about it.
    if (i % 3 != 0 && i < 6) {
      EXPECT_FALSE(Alike(pictures[0][i], pictures[0][i / 3 * 3])) << i << ": the effect shows";
    }
  }
}

TEST_F(Effects, OutliveTheirCacheOfDescriptorSetsWithinAFrame) {
  renderer.Write(state, grey);
  // Each run has a size of its own, 1 to 64 wide and 1 to 8 high, so no set made for an earlier
  // size will do again: 510 sizes need 1020 sets. Nothing is read back in between, which would end
  // the frame's work early.
  for (i32 i = 0; i < 510; ++i) {  // Two sets for each size.
    Run(EffectKind::kFinish, {{13, 1}, {14, 1}, {17, 1}}, {0, 0, 1 + i % 64, 1 + i / 64});
  }
  // The mask compares alpha alone, which the effect must not touch however often it runs.
  EXPECT_TRUE(Alike(renderer.Read(state), grey, 0, 0xFF000000));
}

}  // namespace
}  // namespace test
