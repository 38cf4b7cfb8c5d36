/*
 * Builds a scene's GIF stream and, beside it, the frame and depth that drawing it should leave.
 * The constructor sets the registers, uploads the backdrop and expects it everywhere; each later
 * draw is paired with an Expect call that paints over part of the expected pictures. Nothing links
 * the two halves, so a draw without its expectation leaves the backdrop expected there.
 */
#include "support/gs/scene_builder.h"

namespace test {
namespace {

constexpr Area kWholeScene{0, 0, kSceneSize, kSceneSize};

void Paint(std::vector<u32>& pixels, Area area, const PixelRule& rule) {
  // Makes the picture on the first call and changes nothing afterwards, so earlier expectations
  // stay and a later one wins where areas overlap.
  pixels.resize(kSceneSize * kSceneSize);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x)
      pixels.at((area.y + y) * kSceneSize + area.x + x) = rule(x, y);
  }
}

// Goes through int so that negative positions wrap and then subtract from the origin: -1.5 becomes
// -24.
u32 Sixteenths(float value) { return static_cast<u32>(static_cast<int>(value * 16)); }

}  // namespace

SceneBuilder::SceneBuilder(std::string name, Psm frame_psm, Psm depth_psm)
    : scene_{.name = std::move(name), .frame_psm = frame_psm, .depth_psm = depth_psm} {
  ResetRegisters();
  const PixelRule depth = [](int, int) { return kBackdropDepth; };
  Upload({kSceneFramePage * kBlocksPerPage, 1, frame_psm, 0, 0, kSceneSize, kSceneSize},
         [this](int x, int y) { return Stored(Backdrop(x, y)); });
  Upload({kSceneDepthPage * kBlocksPerPage, 1, depth_psm, 0, 0, kSceneSize, kSceneSize}, depth);
  Expect(kWholeScene, Backdrop);
  ExpectDepth(kWholeScene, depth);
}

void SceneBuilder::ResetRegisters() {
  Write({{Reg::kPrModeCont, 1}, {Reg::kColClamp, 1}, {Reg::kPabe, 0}, {Reg::kTexa, 0}});
  // Both contexts get the same buffers and settings, so a primitive draws alike in either.
  for (const u32 context : {0, 1}) {
    Write({{InContext(Reg::kFrame_1, context), FrameRegister().Encode()},
           {InContext(Reg::kZbuf_1, context), ZbufRegister().Encode()},
           {InContext(Reg::kXyOffset_1, context), XyOffset{kOrigin, kOrigin}.Encode()},
           {InContext(Reg::kScissor_1, context),
            Scissor{0, kSceneSize - 1, 0, kSceneSize - 1}.Encode()},
           {InContext(Reg::kAlpha_1, context), kAdditive.Encode()},
           {InContext(Reg::kTest_1, context), 0},
           {InContext(Reg::kFba_1, context), 0},
           {InContext(Reg::kTex1_1, context), 0},
           {InContext(Reg::kClamp_1, context), 0}});
  }
}

u32 SceneBuilder::Stored(u32 rgba) const {
  if (scene_.frame_psm == Psm::kCt32) return rgba;
  if (scene_.frame_psm == Psm::kCt24) return rgba & 0xFFFFFF;
  // Five bits per colour and one of alpha: (220, 40, 130, 0x50) becomes 27 | 5 << 5 | 16 << 10 =
  // 0x40BB.
  return Channel(rgba, 0) / 8 | Channel(rgba, 1) / 8 << 5 | Channel(rgba, 2) / 8 << 10 |
         Channel(rgba, 3) / 128 << 15;
}

void SceneBuilder::Draw(const Prim& prim, std::initializer_list<Corner> corners) {
  std::vector<Quadword> data;
  for (const Corner& c : corners) {
    // The order must match the descriptors below. XYZ2 comes last because it completes the vertex
    // with the attributes sent before it, and ST precedes RGBAQ because that takes its Q from it.
    data.insert(
        data.end(),
        {c.stq.Encode(), PackedUv{Sixteenths(c.u), Sixteenths(c.v)}.Encode(),
         Quadword::FromWords(Channel(c.rgba, 0), Channel(c.rgba, 1), Channel(c.rgba, 2),
                             Channel(c.rgba, 3)),
         PackedFog{c.fog}.Encode(),
         PackedXyz{kOrigin + Sixteenths(c.x), kOrigin + Sixteenths(c.y), c.z, c.adc}.Encode()});
  }
  Packed(prim, {GifReg::kSt, GifReg::kUv, GifReg::kRgbaq, GifReg::kFog, GifReg::kXyz2}, data);
}

void SceneBuilder::Sprite(Area area, Prim prim, Corner attributes) {
  prim.type = PrimType::kSprite;
  prim.fst = true;
  attributes.x = static_cast<float>(area.x + area.width);
  attributes.y = static_cast<float>(area.y + area.height);
  attributes.u = static_cast<float>(area.width);
  attributes.v = static_cast<float>(area.height);
  // The first corner's colour, depth and fog must not show.
  Draw(prim,
       {{static_cast<float>(area.x), static_cast<float>(area.y), 0x12345678, 77}, attributes});
}

void SceneBuilder::Expect(Area area, const PixelRule& colour) {
  Paint(scene_.frame, area, [&](int x, int y) { return Stored(colour(x, y)); });
}

void SceneBuilder::Expect(Area area, u32 rgba) {
  Expect(area, [rgba](int, int) { return rgba; });
}

void SceneBuilder::ExpectOver(Area area, const std::function<u32(u32)>& colour) {
  // The rule gets the untouched 32-bit backdrop, not what earlier draws left, so it suits areas
  // drawn once.
  Expect(area, [&](int x, int y) { return colour(Backdrop(area.x + x, area.y + y)); });
}

void SceneBuilder::ExpectDepth(Area area, const PixelRule& z) { Paint(scene_.depth, area, z); }

GsScene SceneBuilder::Finish() {
  scene_.gif = words();
  // Moves the scene out, so the builder is spent after this.
  return std::move(scene_);
}

}  // namespace test
