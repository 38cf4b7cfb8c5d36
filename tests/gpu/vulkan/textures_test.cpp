// Decoded, upscaled and replaced textures, and how draws choose among their mip levels.
#include "gpu/vulkan/mirrored_memory.h"
#include "platform/environment.h"

namespace test {
namespace {

using namespace ps2gpu;
using Decoding = MirroredMemory;

// Red is in the lowest byte and alpha in the highest. Alpha 0x80 is the GS's one, so these colours
// are drawn at full strength.
constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00, kBlue = 0x80FF0000;

// With TA0 0x11, TA1 0x22 and AEM.
u32 Expanded(Psm psm, u32 raw) {
  if (ValueBits(psm) == 24) return raw == 0 ? 0 : raw | 0x11000000;
  // In 16 bits the top bit chooses the alpha: 0x8000 becomes 0x22000000, black with TA1, and
  // 0x0001 gets TA0, while 0x0000 stays 0 because AEM makes such black transparent.
  if (ValueBits(psm) != 16) return raw;
  return (From16(raw) & 0xFFFFFF) | (raw >> 15 ? 0x22000000 : raw == 0 ? 0 : 0x11000000);
}

TEST_F(Decoding, ExpandsEveryFormat) {
  std::fill_n(memory.words() + 70 * 64, 64 * 32, 0);  // Some black for AEM.
  Upload();
  const Picture clut = Noise(256, 1, 1);
  for (const Psm psm : ps2host::gs::kAllPsms) {
    renderer->DecodeTexture(1, {.tbp = 70,
                                .tbw = 4,
                                .psm = Code(psm),
                                .tw = 256,
                                .th = 256,
                                .texa_lo = 0x8011,
                                .ta1 = 0x22,
                                .csa = 3,
                                .palette = clut.pixels.data()});
    // A 4-bit index picks within the 16 colours that csa names: with csa 3, index 5 reads entry 48
    // + 5 = 53. An 8-bit index spans the palette, without an offset.
    const auto colour = [&](u32 raw) {
      return IsIndexed(psm) ? clut.pixels[raw + (ValueBits(psm) == 4 ? 48 : 0)]
                            : Expanded(psm, raw);
    };
    EXPECT_TRUE(Alike(renderer.ReadTexture(1), Pixels({70, 4, psm}, 256, 256, colour)))
        << Code(psm);
  }
}

TEST_F(Decoding, LoadsAndUploadsPartsOfTheClut) {
  const PixelBuffer indices(0, 4, Psm::kT8), large(500, 1, Psm::kCt32), small(600, 1, Psm::kCt16);
  // Texel i holds index i, so decoding this row through the palette shows the palette itself,
  // entry by entry.
  for (u32 i = 0; i < 256; ++i) indices.Write(memory, i, 0, i);
  Upload();
  const Picture uploaded = Noise(256, 1, 2);
  renderer->LoadClut({.cbp = 500, .eight_bit = 1});
  renderer->LoadClut({600, Code(Psm::kCt16), 13, 0x100, 0x8011, 0x22});
  // In 0xF8006 bits 1, 2 and 15 to 19 are set. The palette has 16 parts of 16 colours, so the
  // upload replaces parts 1, 2 and 15 of what the two loads left.
  renderer->UploadClut(uploaded.pixels.data(), 0xF8006);

  Picture expected = uploaded;
  for (u32 i = 0; i < 256; ++i) {
    const u32 part = i / 16;
    if (part == 13) {
      expected.pixels[i] = Expanded(Psm::kCt16, small.Read(memory, i % 8, i % 16 / 8));
    } else if (part != 1 && part != 2 && part != 15) {
      // Each group of 32 entries takes two rows of 16, with 16 to 23 to the right of 0 to 7: entry
      // 8 is at x 0, y 1 and entry 24 at x 8, y 1.
      expected.pixels[i] = large.Read(memory, i % 8 + i / 16 % 2 * 8, i / 32 * 2 + i / 8 % 2);
    }
  }
  renderer->DecodeTexture(1, {.tbw = 4, .psm = Code(Psm::kT8), .tw = 256, .th = 1});
  EXPECT_TRUE(Alike(renderer.ReadTexture(1), expected));
}

TEST_F(Decoding, StacksStoredLevelsAndWrapsEach) {
  renderer->DecodeTexture(1, {.tbp = 0,
                              .tbw = 1,
                              .tw = 64,
                              .th = 32,
                              .wms = WrapMode::kRegionClamp,
                              .wmt = WrapMode::kRegionRepeat,
                              .minu = 8,
                              .maxu = 47,
                              .minv = 7,
                              .maxv = 16,
                              .levels = 3,
                              .mip_tbp = {100, 200},
                              .mip_tbw = {2, 0}});
  const Picture texture = renderer.ReadTexture(1);
  ASSERT_EQ(std::pair(texture.width, texture.height), std::pair(64, 56));
  for (i32 n = 0, row = 0; n < 3; row += 32 >> n++) {
    const PixelBuffer level(100 * n, n == 1 ? 2 : 1, Psm::kCt32);
    for (i32 y = 0; y < 32 >> n; ++y) {
      for (i32 x = 0; x < 64 >> n; ++x) {
        // The wrapping limits shrink with the level. In level 2, x is held between 8 >> 2 = 2 and
        // 47 >> 2 = 11, and y keeps its lowest bit and gains 16 >> 2: row 3 reads row (3 & 1) | 4
        // = 5.
        ASSERT_EQ(texture.At(x, row + y),
                  level.Read(memory, std::clamp(x, 8 >> n, 47 >> n), (y & 7 >> n) | 16 >> n));
      }
    }
  }
}

TEST_F(Decoding, GeneratesLevelsInWhichTheInvisibleDoesNotCount) {
  const PixelBuffer buffer(0, 1, Psm::kCt32);
  buffer.WriteRow(memory, 0, 0, std::array{0x800000F0u, 0x0000FF00u, 0x00000010u, 0x00000020u});
  buffer.WriteRow(memory, 0, 1, std::array{0x0000FF00u, 0x40F00000u, 0x00000030u, 0x00000040u});
  Upload();
  renderer->DecodeTexture(1, {.tbw = 1, .tw = 4, .th = 2, .generated_levels = 3});
  const Picture texture = renderer.ReadTexture(1);
  ASSERT_EQ(texture.height, 4);
  // Alpha is the plain mean, (0x80 + 0x40) / 4 = 0x30, but colours are weighted by alpha: red is
  // 0xF0 * 0x80 / 0xC0 = 0xA0 and blue 0xF0 * 0x40 / 0xC0 = 0x50, with none of the invisible
  // green.
  EXPECT_EQ(texture.At(0, 2), 0x305000A0u);
  // Where all alphas are 0 there are no weights to divide by, so the plain mean stands: (0x10 +
  // 0x20 + 0x30 + 0x40) / 4 = 0x28.
  EXPECT_EQ(texture.At(1, 2), 0x00000028u);
  EXPECT_EQ(texture.At(0, 3), 0x185000A0u);
}

TEST_F(Decoding, UpscalesWithinLimitsAndAlongEdges) {
  const PixelBuffer buffer(0, 1, Psm::kCt32);
  for (u32 i = 0; i < 16 * 16; ++i)
    buffer.Write(memory, i % 16, i / 16, i % 16 > i / 16 ? kRed : kBlue);
  Upload();
  const auto decode = [&](u32 width, u32 height, u32 upscale) {
    renderer->DecodeTexture(1, {.tbw = 1,
                                .tw = width,
                                .th = height,
                                .wms = WrapMode::kClamp,
                                .wmt = WrapMode::kClamp,
                                .upscale = upscale});
    return renderer.ReadTexture(1);
  };
  // Width, height, factor asked for and resulting width. 4 x 4 is left as it is, a factor of 3
  // comes down to 2, 600 texels get 2 where 4 would make 2400, and 1100 get none.
  const std::array<u32, 4> sizes[] = {
      {4, 4, 4, 4}, {8, 8, 3, 16}, {600, 8, 4, 1200}, {1100, 8, 4, 1100}};
  for (const auto [w, h, upscale, result] : sizes)
    EXPECT_EQ(decode(w, h, upscale).width, i32(result));

  const Picture large = decode(16, 16, 4);
  ASSERT_EQ(large.width, 64);
  // Row i shows source row i / 4, whose red begins at 4 * (i / 4 + 1), 4 to 1 pixels right of i.
  // Unsmoothed, the pixel at i + 2 would be plain blue for i = 16 and plain red for i = 18, both
  // well beyond the 60 allowed.
  for (i32 i = 16; i < 48; ++i) {
    EXPECT_TRUE(Alike(large.At(i + 7, i), kRed, 8)) << i;
    EXPECT_TRUE(Alike(large.At(i - 3, i), kBlue, 8)) << i;
    EXPECT_TRUE(Alike(large.At(i + 2, i), 0x80800080, 60)) << "the stairs are still there at " << i;
  }

  // Shrunk to one pixel, it shows the mean from its smallest mip level.
  DrawState state = StateFor(0, 64, 4);
  std::tie(state.textured, state.texture_key, state.tex_width, state.tex_height) =
      std::tuple(true, 1, 16, 16);
  state.flags = 1 << draw_flags::kFilteringShift;
  renderer.Draw(state, {0, 0, 1, 1});
  // Of the 256 texels 120 are red and 136 blue: 255 * 120 / 256 is about 0x78 and 255 * 136 / 256
  // about 0x87.
  EXPECT_TRUE(Alike(renderer.Read(state).At(0, 0), 0x80870078, 4));
}

TEST_F(Decoding, DrawsChooseTheLevelByQOrByFootprint) {
  // Each level fills 2048 words, which are 32 blocks, with one colour. That matches the level
  // addresses 32 and 64 below, so the colour drawn tells the level.
  for (u32 n = 0; n < 3; ++n)
    std::fill_n(memory.words() + n * 2048, 2048, std::array{kRed, kGreen, kBlue}[n]);
  Upload();
  renderer->DecodeTexture(1, {.tbw = 1, .tw = 32, .th = 32, .levels = 3, .mip_tbp = {32, 64}});
  DrawState state = StateFor(0, 64, 32);
  std::tie(state.textured, state.texture_key, state.tex_width, state.tex_height) =
      std::tuple(true, 1, 32, 32);

  // From bit 16 the word holds K, a signed number of 12 bits with 4 of fraction: 0xFF0 is -1 and
  // 0x14 is 1.25. kByK makes K the level itself, and bit 10 doubles what Q gives.
  constexpr u32 kTwoLevels = 2 | 2 << 2, kNearest = 2 << 5, kLinear = 5 << 5, kByK = 1 << 9;
  // Otherwise the level is log2(1 / q) plus K: 0.45 gives 1.15 and so level 1, and 0.001 almost
  // 10, held to the last level, 2. The fixed 1.25 mixes three parts of green with one of blue,
  // 0xBF and 0x40. Modern sampling goes by size on screen: 32 texels over 16 pixels is level 1.
  const struct {
    u32 mip, flags;
    float q, size;
    u32 expected;
  } cases[] = {{kNearest, 0, 1, 8, kRed},
               {kNearest, 0, 0.45f, 8, kGreen},
               {kNearest | 1 << 10, 0, 0.5f, 8, kBlue},
               {kNearest | 0xFF0 << 16, 0, 0.25f, 8, kGreen},
               {kNearest, 0, 0.001f, 8, kBlue},
               {kLinear | kByK | 0x14 << 16, 0, 0.001f, 8, 0x8040BF00},
               {kLinear, draw_flags::kModernSampling, 1, 16, kGreen},
               {kLinear, draw_flags::kModernSampling, 1, 4, kBlue}};
  for (const auto& c : cases) {
    std::tie(state.mip, state.flags) = std::tuple(kTwoLevels | c.mip, c.flags);
    // Coordinates are divided by Q, so a far corner at q lands on the texture's far edge whatever
    // q is, and only the level changes.
    auto vertices = Sprite{0, 0, c.size, c.size, 0x80808080, 0, 0, 0, c.q, c.q}.Vertices();
    for (DrawVertex& vertex : vertices) vertex.q = c.q;
    renderer->Draw(state, vertices.data(), 6);
    const Picture picture = renderer.Read(state);
    EXPECT_TRUE(Alike(picture.At(0, 0), c.expected, 1)) << &c - cases;
    EXPECT_TRUE(Alike(picture.At(2, 2), c.expected, 1)) << &c - cases;
  }
}

bool Upload(TestRenderer& renderer, u64 key, const Picture& picture) {
  return renderer->UploadReplacement(key, ReplacementFormat::kRgba8, picture.width, picture.height,
                                     1, picture.pixels.data(), picture.pixels.size() * 4);
}

TEST(Replacements, StandInForATextureUntilItChanges) {
  TestRenderer renderer(DrawingPath{.anisotropy = false});
  DrawState state = StateFor(0, 64, 16);
  renderer.Texture(state, 1, Filled(4, 4, kRed));
  const Picture detailed = Noise(16, 16, 1);
  const auto drawn = [&] {
    // Two widths of the texture go over 32 pixels, one texel of the 16 x 16 replacement for each.
    // The offset of 1 / 32 is half such a texel, so pixel x samples the middle of texel x and
    // filtering does not change its colour.
    renderer.Draw(state, {0, 0, 32, 16, 0, 0, 1.0f / 32, 1.0f / 32, 2 + 1.0f / 32, 1 + 1.0f / 32});
    return renderer.Read(state);
  };
  renderer->UseReplacement(1, 9);
  EXPECT_EQ(drawn().At(3, 3), kRed) << "the replacement is not there yet";
  ASSERT_TRUE(Upload(renderer, 9, Filled(16, 16, kGreen)));
  // Drawn before the key gets other data, and outside what drawn() covers, this square must stay
  // green: a draw keeps the replacement it was made with.
  renderer.Draw(state, {32, 0, 40, 8});
  ASSERT_TRUE(Upload(renderer, 9, detailed));

  // Texels expected at pixels 5 and 21. The limits 1 and 2 count texels of the 4 x 4 original,
  // each four wide here. Clamped to the region, 21 is held at 2 * 4 + 3 = 11. Repeated in it,
  // pixel 5 lies in original texel 1, which becomes (1 & 1) | 2 = 3, so 3 * 4 + 1 = 13.
  const std::array<std::array<i32, 2>, 4> by_wrap_mode = {{{5, 5}, {5, 15}, {5, 11}, {13, 13}}};
  for (u32 i = 0; i < 4 * 4 * 2; ++i) {
    std::tie(state.wms, state.minu, state.maxu) = std::tuple(WrapMode{i % 4}, 1, 2);
    state.flags = (i / 4 % 4) << draw_flags::kFilteringShift | 2 << draw_flags::kAnisotropyShift;
    state.linear = i / 16;
    const Picture picture = drawn();
    EXPECT_TRUE(Alike(picture.At(5, 7), detailed.At(by_wrap_mode[i % 4][0], 7), 1)) << i;
    EXPECT_TRUE(Alike(picture.At(21, 7), detailed.At(by_wrap_mode[i % 4][1], 7), 1)) << i;
    EXPECT_EQ(picture.At(33, 1), kGreen);
  }

  renderer.Texture(state, 1, Filled(8, 8, kBlue));
  EXPECT_EQ(drawn().At(3, 3), kBlue);
  renderer->DropTexture(1);
  EXPECT_EQ(drawn().At(3, 3), 0u) << "without its texture, the vertex colour";
}

// A pipeline made for a draw leaves out what the draw does not use: it must draw what the general
// pipeline draws, by every filtering setting, as the GS asks or not, magnified and shrunk, and on
// an upscaled target where sprites are kept crisp.
TEST(Replacements, AreDrawnAlikeBySpecialisedAndGeneralPipelines) {
  std::array<TestRenderer, 2> renderers = {TestRenderer(DrawingPath{.anisotropy = false}),
                                           TestRenderer(DrawingPath{
                                               .anisotropy = false,
                                               .options = {.ubershader = true},
                                           })};
  const Picture detailed = Noise(16, 16, 7);
  const auto drawn = [&](TestRenderer& renderer, u32 scale, u32 filtering, bool linear) {
    renderer->SetScale(scale);
    DrawState state = StateFor(0, 384, 64);  // as wide as a picture, so that it is upscaled
    renderer.Texture(state, 1, Filled(4, 4, kRed));
    renderer->UseReplacement(1, 9);
    EXPECT_TRUE(Upload(renderer, 9, detailed));
    state.flags = filtering << draw_flags::kFilteringShift | 2 << draw_flags::kAnisotropyShift;
    state.linear = linear;
    // About 14 texels over 60 pixels are magnified; in the next sprite about 26 over 7 are shrunk,
    // and run past the texture's edge.
    renderer.Draw(state, {0, 0, 60, 52, 0x80808080, 0, 0.03f, 0.07f, 0.91f, 0.97f});
    renderer.Draw(state, {0, 54, 7, 60, 0x80808080, 0, 0.1f, 0.0f, 1.7f, 1.3f});
    return renderer.ReadFull(state);
  };
  for (const u32 scale : {1u, 2u}) {
    for (u32 i = 0; i < 4 * 2; ++i) {
      const Picture specialised = drawn(renderers[0], scale, i % 4, i / 4);
      const Picture general = drawn(renderers[1], scale, i % 4, i / 4);
      EXPECT_TRUE(Alike(specialised, general))
          << "filtering " << i % 4 << ", linear " << i / 4 << " at " << scale << "x";
    }
  }
}

TEST(Replacements, TakeTheLevelsThatTheirDataHolds) {
  TestRenderer renderer;
  ASSERT_TRUE(renderer->BlockCompression());
  // Blocks of BC1 in one colour: four red ones for 8 x 8 texels, then green, blue and blue.
  const std::array<u64, 8> blocks = {0xF800, 0xF800, 0xF800, 0xF800, 0x07E0, 0x001F, 0x001F, 0};
  const auto upload = [&](ReplacementFormat format, u32 width, size_t bytes) {
    return renderer->UploadReplacement(9, format, width, 8, 9, blocks.data(), bytes);
  };
  EXPECT_FALSE(upload(ReplacementFormat{5}, 8, 64));
  EXPECT_FALSE(upload(ReplacementFormat::kBc1, 0, 64));
  EXPECT_FALSE(upload(ReplacementFormat::kBc3, 8, 63));
  EXPECT_FALSE(renderer->HasReplacement(9));

  DrawState state = StateFor(0, 64, 4);
  renderer.Texture(state, 1, Filled(2, 2, 0));
  renderer->UseReplacement(1, 9);
  state.flags = 2 << draw_flags::kFilteringShift;
  // The 8 x 8 level needs 32 bytes, and each smaller one 8 more. So 39 bytes hold one level, 47
  // two, and 64 all four down to 1 x 1, though nine were asked for. The one-pixel draw shows the
  // smallest.
  for (const auto& [bytes, smallest] : {std::pair(39, kRed), {47, kGreen}, {64, kBlue}}) {
    ASSERT_TRUE(upload(ReplacementFormat::kBc1, 8, bytes));
    renderer.Draw(state, {0, 0, 1, 1});
    EXPECT_EQ(renderer.Read(state).At(0, 0), smallest | 0xFF000000);
  }
}

TEST(Replacements, OverBudgetTheLongestUnusedGo) {
  TestRenderer renderer(RendererOptions{.replacement_budget = 4 * 1024});
  DrawState state = StateFor(0, 64, 4);
  renderer.Texture(state, 1, Filled(2, 2, 0));
  renderer->UseReplacement(1, 1);
  // Each picture is 16 * 16 * 4 = 1024 bytes, so the budget holds four. The second upload of 5
  // replaces the first.
  for (const u64 key : {1, 2, 3, 4, 5, 5}) Upload(renderer, key, Filled(16, 16, kRed));
  const auto present = [&] {
    std::string keys;
    for (u64 key = 1; key <= 5; ++key) keys += renderer->HasReplacement(key) ? 'x' : '-';
    return keys;
  };
  renderer->EndFrame();
  EXPECT_EQ(present(), "xxxxx") << "all are too young";
  // This draw uses key 1, which spares it although it was uploaded first; 2 and 3 have then gone
  // unused the longest.
  renderer.Draw(state, {0, 0, 4, 4});
  renderer->EndFrame();
  EXPECT_EQ(present(), "x--xx");

  EXPECT_GE(renderer->TextureBudget(), u64{256} << 20);
  platform::SetEnv("PS2HOST_TEXTURE_BUDGET_MB", "3");
  EXPECT_EQ(renderer->TextureBudget(), u64{3} << 20);
}

}  // namespace
}  // namespace test
