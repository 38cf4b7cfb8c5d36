/*
 * Drives a Vulkan GS renderer on a validated device and compares what it draws with expected
 * pixels. A drawing path fixes the environment and the device's capabilities before the renderer
 * is made. Pictures then go in through the write and texture calls, sprites are drawn over them,
 * and the reads bring the result back for Alike. The draw state passed along names the target, so
 * the same one must serve for writing, drawing and reading.
 */
#include "support/renderer/test_renderer.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "base/text.h"
#include "platform/environment.h"

namespace test {
namespace {

using ps2gpu::DrawState;

// Throws instead of recording an expectation, so a caller never goes on to compare a half-filled
// picture.
void Check(bool succeeded) {
  if (!succeeded) throw std::runtime_error("a read-back failed");
}

}  // namespace

// Each entry names only what departs from the defaults of DrawingPath; the empty first one is the
// default path itself.
std::vector<DrawingPath> AllDrawingPaths() {
  return {
      {},
      {.name = "dynamic_rendering", .legacy = "1"},
      {.name = "render_passes", .legacy = "2"},
      {.name = "baked", .baked = true},
      {.name = "ubershader", .options = {.ubershader = true}},
      {.name = "deferred", .options = {.defer_passes = true}},
      {.name = "deferred_baked_render_passes",
       .legacy = "2",
       .baked = true,
       .options = {.defer_passes = true}},
      {.name = "plain_blender", .dual_source = false, .options = {.no_logic_op = true}},
  };
}

Picture Noise(i32 width, i32 height, u32 seed) {
  Picture picture = Filled(width, height, 0);
  // The raw output of mt19937 is fixed by the standard, unlike that of the distributions, so a
  // seed gives the same pixels with any library.
  std::mt19937 random(seed);
  for (u32& pixel : picture.pixels) pixel = random();
  return picture;
}

Picture Filled(i32 width, i32 height, u32 value) {
  return {width, height, std::vector<u32>(static_cast<size_t>(width * height), value)};
}

testing::AssertionResult Alike(u32 actual, u32 expected, i32 tolerance) {
  for (int i = 0; i < 4; ++i) {
    // Channels are compared apart, so no carry passes between them: 0x80 against 0x82 passes with
    // a tolerance of 2 and fails with 1.
    if (std::abs(Channel(actual, i) - Channel(expected, i)) <= tolerance) continue;
    return testing::AssertionFailure() << ps2host::Format("%08X, not %08X", actual, expected);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Alike(const Picture& actual, const Picture& expected, i32 tolerance,
                               u32 compared) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return testing::AssertionFailure() << "the size is " << actual.width << "x" << actual.height;
  }
  for (i32 y = 0; y < actual.height; ++y) {
    for (i32 x = 0; x < actual.width; ++x) {
      // Masked bits are zero on both sides and so can't differ. Equal pixels skip the channel
      // loop, and the first pixel out of tolerance ends the comparison with its place.
      const u32 a = actual.At(x, y) & compared, e = expected.At(x, y) & compared;
      if (a == e) continue;
      if (auto result = Alike(a, e, tolerance); !result) return result << " at " << x << "," << y;
    }
  }
  return testing::AssertionSuccess();
}

std::array<ps2gpu::DrawVertex, 6> Sprite::Vertices() const {
  const auto corner = [&](bool right, bool bottom) {
    return ps2gpu::DrawVertex{right ? x1 : x0, bottom ? y1 : y0, z, rgba,
                              right ? s1 : s0, bottom ? t1 : t0, 1, fog};
  };
  // Two triangles that share the diagonal from top right to bottom left.
  return {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 0), corner(1, 1), corner(0, 1)};
}

DrawState StateFor(u32 fbp, u32 width, u32 height, u32 psm) {
  // The buffer width counts units of 64 pixels, rounded up: 640 gives 10 and 100 gives 2. The
  // scissor's far edges are inclusive, so the width must be at least 1, or the subtraction wraps.
  return {.fbp = fbp,
          .fbw = (width + 63) / 64,
          .psm = psm,
          .width = width,
          .height = height,
          .scissor_x1 = width - 1,
          .scissor_y1 = height - 1};
}

TestRenderer::TestRenderer(const DrawingPath& path) {
  // Both variables are set for every renderer, before the device is made, so that a path used
  // earlier in the process doesn't carry over.
  platform::SetEnv("PS2HOST_VK_LEGACY", path.legacy);
  platform::SetEnv("PS2HOST_VK_BAKED", path.baked ? "1" : "0");
  gpu_ = std::make_unique<ValidatedGpu>();
  // Capabilities are only ever taken away, and before the renderer is created from this device.
  auto& capabilities = const_cast<ps2gpu::VulkanCapabilities&>((*gpu_)->capabilities());
  if (!path.dual_source) capabilities.dual_source_blend = false;
  if (!path.anisotropy) capabilities.max_anisotropy = 1;
  std::string error;
  renderer_ = ps2gpu::CreateVulkanGsRenderer(**gpu_, &error, path.options);
  if (!renderer_) throw std::runtime_error(error);
}

void TestRenderer::Draw(DrawState state, const Sprite& sprite) {
  // The state is a copy, so these flags don't reach the caller's.
  state.sprite = true;
  state.upscaled_sprite = renderer_->GetScale() > 1;
  renderer_->Draw(state, sprite.Vertices().data(), 6);
}

void TestRenderer::Write(const DrawState& state, const Picture& picture) {
  renderer_->WriteTarget(state.fbp, state.fbw, state.psm, picture.pixels.data(), picture.width,
                         picture.height);
}

void TestRenderer::WriteDepth(const DrawState& state, const Picture& z) {
  renderer_->WriteDepth(state.zbp, z.width, z.height, z.pixels.data());
}

Picture TestRenderer::Read(const DrawState& state) {
  Picture p;
  Check(renderer_->ReadTarget(state.fbp, state.fbw, state.psm, p.pixels, p.width, p.height));
  return p;
}

Picture TestRenderer::ReadFull(const DrawState& state) {
  Picture p;
  Check(renderer_->ReadTargetFull(state.fbp, state.fbw, state.psm, p.pixels, p.width, p.height));
  return p;
}

Picture TestRenderer::ReadDepth(const DrawState& state) {
  // Here the size comes from the state, whereas Read starts from an empty picture and gets its
  // size from the renderer.
  Picture p{static_cast<i32>(state.width), static_cast<i32>(state.height)};
  Check(renderer_->ReadDepth(state.zbp, state.width, state.height, p.pixels));
  return p;
}

void TestRenderer::Texture(DrawState& state, u64 key, const Picture& texels) {
  renderer_->UploadTexture(key, texels.pixels.data(), texels.width, texels.height);
  // Changes the caller's state, so later draws with it keep using this texture.
  state.textured = true;
  state.texture_key = key;
  state.tfx = ps2gpu::TextureFunction::kDecal;
  state.tex_width = texels.width;
  state.tex_height = texels.height;
}

Picture TestRenderer::ReadTexture(u64 key) {
  Picture p;
  Check(renderer_->ReadTexture(key, p.pixels, p.width, p.height));
  return p;
}

}  // namespace test
