// A texture dumped by the front end, edited and put into a pack, comes back as its replacement.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"
#include "support/files/scratch.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using gpu_frontend::kBlocks;

constexpr u32 kSize = 16;
// Far from the colour buffer at page 0 and the depth buffer at page 8, so that drawing does not
// overwrite the texture.
constexpr u32 kTexturePage = 64;

// Appends, so that the file is whole however many pieces the writer hands over.
void AppendPng(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<u8>*>(context);
  out.insert(out.end(), static_cast<u8*>(data), static_cast<u8*>(data) + size);
}

TEST(TexturePack, ADumpedTextureComesBackAsItsReplacement) {
  const test::ScratchDirectory dumps;
  const test::ScratchDirectory pack;
  // Set before any draw, so that the first draw already writes its texture to the folder.
  ASSERT_EQ(setenv("PS2HOST_TEXTURE_DUMP", dumps.path().c_str(), 1), 0);

  test::TestRenderer renderer;
  gs::Gs model;
  GpuFrontEndState fe;
  fe.renderer.reset(&*renderer);
  fe.gs = &model;
  fe.gpu_instead = true;

  // A texture of two colours in halves, written from the CPU side.
  for (u32 y = 0; y < kSize; ++y)
    for (u32 x = 0; x < kSize; ++x)
      gs::WritePixel(model.memory(), kTexturePage * 32, 1, x, y, gs::Psm::kCt32,
                     x < kSize / 2 ? 0x800000FF : 0x8000FF00);
  const std::vector<gs::Coverage> whole(kBlocks, gs::Coverage::kWhole);
  // WritePixel changes the model's memory directly, so the front end has to be told that the
  // blocks were written before it draws from them.
  OnGsMemoryWritten(fe, 0, kBlocks, whole);

  gs::ContextRegisters context;
  context.frame = gs::Frame{.fbw = 1}.Encode();
  context.scissor = gs::Scissor{0, 63, 0, 63}.Encode();
  context.zbuf = gs::Zbuf{.zbp = 8, .zmsk = true}.Encode();
  context.test = gs::Test{.atst = gs::AlphaTest::kAlways}.Encode();
  // A page is 32 blocks, and sizes are powers of two: 4 stands for 16 texels. Decal takes the
  // texel's colour as it is, so a drawn pixel can be compared with the texture.
  context.tex0 = gs::Tex0{.tbp0 = kTexturePage * 32,
                          .tbw = 1,
                          .tw = 4,
                          .th = 4,
                          .tcc = true,
                          .tfx = gs::TextureFunction::kDecal}
                     .Encode();
  context.clamp = gs::Clamp{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp}.Encode();
  // Texture coordinates have four fraction bits: 16 * 16 = 256 is texel 16, so one texel falls on
  // one pixel.
  const std::vector<gs::Vertex> corners = {
      {.x = 0, .y = 0, .u = 0, .v = 0}, {.x = kSize, .y = kSize, .u = kSize * 16, .v = kSize * 16}};
  u64 generation = 0;
  const auto draw = [&] {
    gs::DrawCall call;
    call.prim = gs::Prim{.type = gs::PrimType::kSprite, .tme = true, .fst = true}.Encode();
    call.context = &context;
    call.generation = ++generation;
    call.vertices = corners;
    TranslateDraw(fe, call, 0);
    // Brings the GPU's pixels back into the model's memory, which ReadPixel looks at; without it
    // the old contents would be read.
    MemoryForCpu(fe, 0, kBlocks, false, ~0u);
    // Pixel (2, 2) lies in the left half, the one repainted later.
    return gs::ReadPixel(model.memory(), 0, 1, 2, 2, gs::Psm::kCt32);
  };
  EXPECT_EQ(draw(), 0x800000FFu);

  const std::vector<std::string> files = test::ListDirectory(dumps.path());
  ASSERT_EQ(files.size(), 1u);
  ASSERT_TRUE(files[0].ends_with(".bmp"));
  const std::vector<u8> bmp = test::ReadBytes(dumps / files[0]);
  // 54 bytes of headers, then 16 * 16 texels of 4 bytes: 1078 in all.
  ASSERT_EQ(bmp.size(), 54u + kSize * kSize * 4);

  // The pack maker paints the left half blue.
  std::vector<u8> rgba(kSize * kSize * 4);
  // All rows of the texture are alike, so the order in which the BMP stores them does not matter
  // here.
  for (u32 i = 0; i < kSize * kSize; ++i) {
    u32 argb;
    std::memcpy(&argb, &bmp[54 + i * 4], 4);
    // Blue, as the value is ARGB here. In GS order red is the lowest byte, which is why the check
    // below expects blue as 0xFF0000.
    if (i % kSize < kSize / 2) argb = 0xFF0000FF;
    const u8 texel[4] = {static_cast<u8>(argb >> 16), static_cast<u8>(argb >> 8),
                         static_cast<u8>(argb), static_cast<u8>(argb >> 24)};
    std::memcpy(&rgba[i * 4], texel, 4);
  }
  std::vector<u8> png;
  stbi_write_png_to_func(AppendPng, &png, kSize, kSize, 4, rgba.data(), kSize * 4);
  // Keeps the dump's stem and changes the extension alone, since the stem is what ties the file to
  // the texture.
  pack.Write(files[0].substr(0, files[0].size() - 4) + ".png", png);
  // Well named but unreadable. Scan still counts it, so the 2 below shows that it goes by names
  // and does not decode the files.
  pack.Write("00-00000000.png", std::string_view("not a picture"));
  EXPECT_EQ(texture_pack::Scan(pack.path()), 2u);

  draw();  // asks for the image, which is still loading
  texture_pack::WaitForLoads();
  const u32 replaced = draw();
  EXPECT_EQ(replaced & 0xFFFFFF, 0xFF0000u) << std::hex << replaced;
  // Pixel (12, 2) is in the right half, which the pack maker left green.
  EXPECT_EQ(gs::ReadPixel(model.memory(), 0, 1, 12, 2, gs::Psm::kCt32) & 0xFFFFFF, 0x00FF00u);
  (void)fe.renderer.release();
}

}  // namespace
}  // namespace ps2host
