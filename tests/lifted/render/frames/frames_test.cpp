// Frame-buffer blends in the software GS, the saved frame's copies, and the HUD's texture words.

#include "lifted/records/screen.h"
#include "lifted/render/frames/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class FrameBlends : public GsFixture {
 protected:
  // An opaque flat sprite over the whole picture in one context.
  void Flood(Rgb colour, bool second) {
    const Ptr<FlatColourWords> words = New<FlatColourWords>();
    words->Set(colour);
    const Ptr<FlatVertexPair> box = New<FlatVertexPair>();
    box->Set({ScreenX(0), ScreenY(0), ScreenX(640), ScreenY(224)});
    DrawFlatRect(words, box, TagWord(2, {.type = gs::PrimType::kSprite, .ctxt = second}));
  }
};

// 48/128 of the way from the target's colour to the source's, each step rounded down.
TEST_F(FrameBlends, OneBufferIsBlendedOverTheOtherByAFixedAmount) {
  Run([&] {
    Boot();
    Flood({0x00, 0x80, 0xFF}, false);
    Flood({0xFF, 0x00, 0x80}, true);
    BlendFrameBuffer1Onto0();
    EXPECT_FALSE(hw::GifChannel->Busy());
  });
  const Picture zero = Frame1(), one = Frame2();
  zero.SavePng(card / "blend.png");
  EXPECT_EQ(zero.At(0, 0), 0x5F50CFu);
  EXPECT_EQ(zero.At(639, 222), 0x5F50CFu);
  // The last line samples the first line past the second buffer, which is not the buffer's.
  EXPECT_NE(zero.At(320, 223), 0x5F50CFu);
  EXPECT_EQ(one.At(320, 100), 0xFF0080u);
}

TEST_F(FrameBlends, TheOtherWayRoundMapsLineToLine) {
  Run([&] {
    Boot();
    Flood({0x00, 0x80, 0xFF}, false);
    Flood({0xFF, 0x00, 0x80}, true);
    BlendFrameBuffer0Onto1();
  });
  // From (255, 0, 128) toward (0, 128, 255).
  EXPECT_EQ(Frame2().At(320, 223), 0x9F30AFu);
  EXPECT_EQ(Frame1().At(320, 223), 0x0080FFu);
}

class FrameSave : public GameTest {};

// Column by column, 64 x 32 at a time, only the low 24 bits.
TEST_F(FrameSave, TheShownFrameIsCopiedAsideInPiecesAndBack) {
  const auto& copies = Stub(GsLocalCopy);
  Stub(sceGsSyncPath, [](i32, i32) { return 3; });
  ShownBuffer[0] = 2;  // any index but 0 means the first buffer
  EXPECT_EQ(SaveFrameImage(), 3);
  ShownBuffer[0] = 0;
  RestoreFrameImage();
  ASSERT_EQ(copies.size(), 140u);
  EXPECT_THAT(copies[0], FieldsAre(0, 10, 1, 0, 0, 64, 32, 0x1180, 10, 1, 0, 0));
  EXPECT_THAT(copies[1], FieldsAre(0, 10, 1, 0, 32, 64, 32, 0x1180, 10, 1, 0, 32));
  EXPECT_THAT(copies[69], FieldsAre(0, 10, 1, 576, 192, 64, 32, 0x1180, 10, 1, 576, 192));
  EXPECT_THAT(copies[77], FieldsAre(0x1180, 10, 1, 64, 0, 64, 32, 0x8C0, 10, 1, 64, 0));
  EXPECT_EQ(StubCallNames().front(), "sceGsSyncPath");
  EXPECT_EQ(StubCallNames()[71], "sceGsSyncPath");
}

// Each loader writes the same six words, whatever they held and whatever a0 is.
TEST_F(FrameSave, EachHudLoaderUploadsTheArchiveAndWritesTheSixWords) {
  const auto& uploads = Stub(UploadTextureArchive);
  const Ptr<void> archive = NewBytes(16);
  for (const auto& loader : {LoadHudTexturesA, LoadHudTextures, LoadHudTexturesB}) {
    for (u32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1234;
    loader(7, archive);
    std::vector<u64> words;
    for (u32 i = 0; i < 6; ++i) words.push_back(HudTextureWords[i]);
    EXPECT_THAT(words, ElementsAre(0x8007EC0622411180, 0x8007EC0622C11180, 0x8007EC0622411580,
                                   0x8007EC0622C11580, 0x8007E085E13139C0, 0x8007ED05DD30B980));
  }
  EXPECT_THAT(uploads,
              ElementsAre(FieldsAre(archive, 1), FieldsAre(archive, 1), FieldsAre(archive, 1)));
}

}  // namespace
}  // namespace lifted
