// HD textures: the switch at the start, the factor asked of the built-in upscaler by texture size,
// and textures made again when the switch changes.
#include "gpu/texture_switches.h"
#include "platform/environment.h"
#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/front_end_fixture.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gpu_frontend/textures/resolve_texture.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(HdTexturesTest, TheFactorFollowsTheTexturesSize) {
  struct Case {
    u32 requested, width, height, factor;
  };
  for (const Case c : {Case{4, 512, 512, 4}, Case{4, 1024, 8, 2}, Case{2, 64, 64, 2},
                       Case{4, 2048, 64, 1}, Case{4, 4, 64, 1}, Case{1, 64, 64, 1}}) {
    EXPECT_EQ(UpscaleFactor(c.requested, true, c.width, c.height), c.factor)
        << c.requested << " " << c.width << "x" << c.height;
  }
  EXPECT_EQ(UpscaleFactor(4, false, 64, 64), 1u) << "no upscaler";
}

TEST(HdTexturesTest, TheSwitchReadsItsValues) {
  struct Case {
    const char* value;
    bool on;
    u32 scale;
  };
  ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
  test::RecordingRenderer renderer;
  renderer.has_upscaler = true;
  for (const Case c : {Case{"2x", true, 2}, Case{"1", false, 2}, Case{"3", true, 4},
                       Case{"off", false, 4}, Case{"2", true, 2}, Case{"4x", true, 4}}) {
    platform::SetEnv("PS2HOST_HD_TEXTURES", c.value);
    const u64 generation = switches.textureGeneration;
    const bool was_on = switches.hdTexturesOn;
    testing::internal::CaptureStderr();
    ApplyHdTextureSetting(renderer);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(switches.hdTexturesOn, c.on) << c.value;
    EXPECT_EQ(switches.hdUpscaleFactor, c.scale) << c.value;
    EXPECT_EQ(switches.textureGeneration != generation, was_on != c.on || was_on) << c.value;
    if (c.on) {
      EXPECT_THAT(log, HasSubstr("[hd textures] built-in " + std::to_string(c.scale) +
                                 "x GPU upscaler active (Tab toggles)"));
    } else {
      EXPECT_EQ(log, "");
    }
  }
  platform::UnsetEnv("PS2HOST_HD_TEXTURES");
}

TEST_F(FrontEndTest, HdTexturesAreDecodedUpscaledAndMadeAgainWhenTheyChange) {
  gpu().has_upscaler = true;
  ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
  switches.hdUpscaleFactor = 4;
  switches.Set(switches.hdTexturesOn, true);
  context.tex0 = gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 6, .th = 6}.Encode();
  const auto draw = [&] {
    ++generation;
    TranslateDraw(
        fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
        0);
  };
  draw();
  draw();
  ASSERT_EQ(gpu().decodes.size(), 1u);
  EXPECT_EQ(gpu().decodes[0].upscale, 4u);
  EXPECT_EQ(fe.textures.live_bytes, 16u * 4 * 4 * 64 * 64 / 3);

  switches.Set(switches.hdTexturesOn, false);
  draw();
  ASSERT_EQ(gpu().decodes.size(), 2u);
  EXPECT_EQ(gpu().decodes[1].upscale, 1u);
  EXPECT_EQ(fe.textures.live_bytes, 4u * 64 * 64);
}

TEST_F(FrontEndTest, AContentThatComesBackTakesTheTextureItHadBefore) {
  context.tex0 = gs::Tex0{.tbp0 = 0x2000, .tbw = 1, .tw = 6, .th = 6}.Encode();
  const gs::Coverage whole[1] = {gs::Coverage::kWhole};
  const auto draw_with = [&](u8 first_byte) {
    model.memory().bytes()[0x2000 * 256] = first_byte;
    OnGsMemoryWritten(fe, 0x2000, 0x2001, std::span(whole, 1));
    ++generation;
    TranslateDraw(
        fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
        0);
    return gpu().draws.back().state.texture_key;
  };
  const u64 first = draw_with(1);
  const u64 second = draw_with(2);
  EXPECT_NE(first, second) << "the first content's texture is kept";
  EXPECT_EQ(draw_with(1), first);
  EXPECT_EQ(draw_with(2), second);
  EXPECT_EQ(gpu().decodes.size(), 2u);
  EXPECT_EQ(fe.textures.kept(), 1u);
  EXPECT_EQ(fe.textures.live_bytes + fe.textures.kept_bytes, 2u * 4 * 64 * 64);

  // A change of the texture settings drops the kept versions.
  ++texture_pack::settings_generation;
  draw_with(1);
  EXPECT_EQ(gpu().decodes.size(), 3u);
  EXPECT_THAT(gpu().Calls("DropTexture"),
              testing::Contains("DropTexture " + std::to_string(first)));
}

// A game that loads the same palette before every draw: the texture is known by the colours, and
// looked at after each load as a new texture would be.
TEST_F(FrontEndTest, APaletteLoadedAgainWithTheSameColoursKeepsTheUpscaledTexture) {
  const u64 pack = texture_pack::texture_count.exchange(0);  // a pack looks at the loads
  gpu().has_upscaler = true;
  ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
  switches.hdUpscaleFactor = 4;
  switches.Set(switches.hdTexturesOn, true);
  const gs::Tex0 tex0{
      .tbp0 = 0x2000, .tbw = 1, .psm = gs::Psm::kT8, .tw = 6, .th = 6, .cbp = 0x3000};
  context.tex0 = tex0.Encode();
  const gs::Coverage whole[1] = {gs::Coverage::kWhole};
  model.hooks.on_clut_load = [&](u64 word, u64 texclut) { return SyncClutLoad(fe, word, texclut); };
  const auto load_palette = [&](u8 first_byte) {
    model.memory().bytes()[0x3000 * 256] = first_byte;
    gs::Tex0 load = tex0;
    load.cld = gs::ClutLoad::kAlways;
    model.WriteRegister(gs::Reg::kTex0_1, load.Encode());
  };
  const auto draw_with = [&](u8 first_texel) {
    if (model.memory().bytes()[0x2000 * 256] != first_texel) {
      model.memory().bytes()[0x2000 * 256] = first_texel;
      OnGsMemoryWritten(fe, 0x2000, 0x2001, std::span(whole, 1));
    }
    ++generation;
    TranslateDraw(
        fe, Call({.type = gs::PrimType::kSprite, .tme = true, .fst = true}, {At(0, 0), At(64, 64)}),
        0);
  };
  const auto upscales = [&] {
    std::vector<u32> factors;
    for (const ps2gpu::TextureDecode& decode : gpu().decodes) factors.push_back(decode.upscale);
    return factors;
  };
  for (int frame = 0; frame < 3; ++frame) {
    fe.frame_being_drawn = frame;
    load_palette(1);
    draw_with(0);
  }
  EXPECT_THAT(upscales(), ElementsAre(4));
  load_palette(2);
  draw_with(0);
  EXPECT_THAT(upscales(), ElementsAre(4, 4)) << "other colours";

  // Four changes in a frame leave the texture at its own size; after a load of the same colours
  // it is upscaled again, as a new texture would be. The first look after a decode, which gave
  // the palette to the GPU as well, is a new texture's, whose first change is not counted.
  fe.frame_being_drawn = 3;
  for (const u8 texel : {1, 2, 3, 4, 5}) draw_with(texel);
  EXPECT_THAT(upscales(), ElementsAre(4, 4, 4, 4, 4, 4, 1));
  fe.frame_being_drawn = 4;
  load_palette(2);
  draw_with(5);
  EXPECT_THAT(upscales(), ElementsAre(4, 4, 4, 4, 4, 4, 1, 4));
  switches.Set(switches.hdTexturesOn, false);
  texture_pack::texture_count = pack;
}

}  // namespace
}  // namespace ps2host::gpu_frontend
