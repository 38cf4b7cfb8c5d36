// The Vulkan GS renderer on a validated device, and what tests need to drive it and look at its
// work.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "gpu/vulkan/vulkan_gs_renderer.h"
#include "support/vulkan/validated_gpu.h"

namespace test {

// One way in which a device may draw.
struct DrawingPath {
  const char* name = "vulkan13";
  const char* legacy = "0";  // PS2HOST_VK_LEGACY
  bool baked = false;
  bool dual_source = true;
  bool anisotropy = true;  // The software device's blurs even what is drawn texel for pixel.
  ps2gpu::RendererOptions options;
};
inline void PrintTo(const DrawingPath& path, std::ostream* out) { *out << path.name; }

// Between them they take every branch that depends on the device or on a switch.
std::vector<DrawingPath> AllDrawingPaths();

struct Picture {
  i32 width = 0;
  i32 height = 0;
  std::vector<u32> pixels;

  u32& At(i32 x, i32 y) { return pixels.at(y * width + x); }
  u32 At(i32 x, i32 y) const { return pixels.at(y * width + x); }
};

// The same for the same seed.
Picture Noise(i32 width, i32 height, u32 seed);
Picture Filled(i32 width, i32 height, u32 value);

constexpr i32 Channel(u32 pixel, int index) { return static_cast<i32>(pixel >> 8 * index & 0xFF); }

// Whether no channel differs by more than `tolerance`, among the `compared` bits.
testing::AssertionResult Alike(u32 actual, u32 expected, i32 tolerance);
testing::AssertionResult Alike(const Picture& actual, const Picture& expected, i32 tolerance = 0,
                               u32 compared = ~0u);

struct Sprite {
  float x0, y0, x1, y1;
  u32 rgba = 0x80808080;
  u32 z = 0;
  float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
  u8 fog = 255;

  std::array<ps2gpu::DrawVertex, 6> Vertices() const;
};

// Draws into all of a target of this size, without tests or blending.
ps2gpu::DrawState StateFor(u32 fbp, u32 width, u32 height, u32 psm = 0);

// Throws when it cannot be made or a read-back fails.
class TestRenderer {
 public:
  explicit TestRenderer(const DrawingPath& path = {});
  explicit TestRenderer(const ps2gpu::RendererOptions& options)
      : TestRenderer(DrawingPath{.options = options}) {}

  ps2gpu::GsRenderer* operator->() const { return renderer_.get(); }
  ps2gpu::GsRenderer& operator*() const { return *renderer_; }

  void Draw(ps2gpu::DrawState state, const Sprite& sprite);

  // These name the state's target, or its depth buffer.
  void Write(const ps2gpu::DrawState& state, const Picture& picture);
  void WriteDepth(const ps2gpu::DrawState& state, const Picture& z);
  Picture Read(const ps2gpu::DrawState& state);
  Picture ReadFull(const ps2gpu::DrawState& state);
  Picture ReadDepth(const ps2gpu::DrawState& state);

  // Uploads the picture, and makes the state draw with it as a decal.
  void Texture(ps2gpu::DrawState& state, u64 key, const Picture& texels);
  Picture ReadTexture(u64 key);

 private:
  std::unique_ptr<ValidatedGpu> gpu_;
  std::unique_ptr<ps2gpu::GsRenderer> renderer_;
};

}  // namespace test
