// What the scenes are written with: GIF packets on one side, the pixels that they must give on the
// other.
#pragma once

#include "support/gs/gif_builder.h"
#include "support/gs/scenes.h"

namespace test {

struct Area {
  int x;
  int y;
  int width;
  int height;
};

// Cell `index` of a scene that is divided into squares of `size` pixels.
constexpr Area Cell(int index, int size = 16) {
  return {index % (kSceneSize / size) * size, index / (kSceneSize / size) * size, size, size};
}

// Channel 0 is red, 3 alpha.
constexpr int Channel(u32 rgba, int index) { return rgba >> 8 * index & 0xFF; }

struct Corner {
  float x;
  float y;
  u32 rgba = Rgba(0x80, 0x80, 0x80, 0x80);
  u32 z = 0;
  PackedStq stq;
  float u = 0;  // In texels.
  float v = 0;
  u32 fog = 0;
  bool adc = false;
};

class SceneBuilder : public GifBuilder {
 public:
  static constexpr u32 kOrigin = 0x8000;
  static constexpr u32 kBackdropDepth = 0x1000;
  // The first block that is free for textures and CLUTs.
  static constexpr u32 kTextureBlock = 1024;
  static constexpr Alpha kAdditive{BlendColour::kSource, BlendColour::kZero, BlendFactor::kFixed,
                                   BlendColour::kDestination, 0x80};

  // Sets up both contexts for plain drawing, and fills the buffers with the backdrop.
  explicit SceneBuilder(std::string name, Psm frame_psm = Psm::kCt32, Psm depth_psm = Psm::kZ32);

  // As 32 bits. Its alpha has the top bit set in odd rows only.
  static u32 Backdrop(int x, int y) { return Rgba(x + 16, y + 16, 48, y % 2 != 0 ? 0xC0 : 0x20); }

  // What a 32-bit colour becomes in this scene's frame buffer.
  u32 Stored(u32 rgba) const;

  Frame FrameRegister() const {
    return {.fbp = kSceneFramePage, .fbw = 1, .psm = scene_.frame_psm};
  }
  Zbuf ZbufRegister() const { return {.zbp = kSceneDepthPage, .psm = scene_.depth_psm}; }

  void Draw(const Prim& prim, std::initializer_list<Corner> corners);
  // A sprite over the area. Its texels lie one to a pixel, from (0, 0).
  void Sprite(Area area, Prim prim, Corner attributes = {});
  void Fill(Area area, u32 rgba) { Sprite(area, {}, {.rgba = rgba}); }

  // The colours, in 32 bits, that the area must have in the end.
  void Expect(Area area, const PixelRule& colour);
  void Expect(Area area, u32 rgba);
  // The same as a function of the backdrop.
  void ExpectOver(Area area, const std::function<u32(u32 backdrop)>& colour);
  void ExpectDepth(Area area, const PixelRule& z);

  GsScene Finish();

 private:
  void ResetRegisters();

  GsScene scene_;
};

void AddShapeScenes(std::vector<GsScene>& scenes);
void AddTextureScenes(std::vector<GsScene>& scenes);
void AddPixelScenes(std::vector<GsScene>& scenes);

}  // namespace test
