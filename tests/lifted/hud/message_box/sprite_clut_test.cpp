/*
 * Checks the packet that DrawTexturedSpriteClut builds for the PS2's Graphics Synthesizer, with
 * and without the texture set-up before the sprite. The fixture supplies two packet buffers and
 * stubs the kick, so a test can read the buffer and size handed over, then decode the bytes left
 * in that buffer into register writes. Each draw fills the buffer that the index names and then
 * switches to the other.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

constexpr u64 kTexture = 0x4007F805DD30B940;
const u32 kTagWord = TagWord(3, {.type = gs::PrimType::kSprite, .tme = true, .abe = true});

class SpriteClutTest : public GameTest {
 protected:
  SpriteClutTest() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    // Starting at 1 makes the first packet land in the second buffer, which a routine that ignored
    // the index would miss.
    Packet2dBufferIndex = 1;
    colour->r = 300, colour->g = 20, colour->b = 30, colour->a = 0x80;
    // The packed vertex form keeps depth and fog four bits up: 0xFFFFF0 arrives in the register as
    // 0xFFFFF and the fog of 16 as 1.
    vertices->first->Set(0x8000, 0x7800, 0xFFFFF0, 16);
    vertices->second->Set(0x8180, 0x7980, 0xFFFFF0, 16);
    coordinates->s0 = 0.25f, coordinates->t0 = 0.5f;
    coordinates->s1 = 0.75f, coordinates->t1 = 1.0f;
  }

  const Ptr<u8> buffers[2] = {New<u8>(256), New<u8>(256)};
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const Ptr<FlatVertexPair> vertices = New<FlatVertexPair>();
  const Ptr<TexCoordPair> coordinates = New<TexCoordPair>();
  const Calls<Ptr<void>, i32>& kicks = Stub(KickGifScratchpadPacket);
};

TEST_F(SpriteClutTest, TheSetUpLoadsTheTextureAndPaletteBeforeTheSprite) {
  DrawTexturedSpriteClut(colour, vertices, kTexture, coordinates, kTagWord, 1);
  // The 15 quadwords are a tag with four register writes (5), a tag with two (3), and the sprite's
  // tag with two vertices of three registers (7).
  ASSERT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(buffers[1]), 15)));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  const Ptr<u32> words = buffers[1].As<u32>();
  // The tag reads: four loops with the end bit 0x8000, one register for each loop, and 0xE, which
  // means that every quadword names its own target register. It also carries a primitive of 0,
  // hence the extra kPrim write in the decoded list.
  EXPECT_EQ(std::vector<u32>({words[0], words[1], words[2], words[3]}),
            std::vector<u32>({0x8004, 0x10004000, 0xE, 0}));

  const u64 st0 = u64{F32(0.5f).bits} << 32 | F32(0.25f).bits;
  const u64 st1 = u64{F32(1.0f).bits} << 32 | F32(0.75f).bits;
  const u64 prim = gs::Prim{.type = gs::PrimType::kSprite, .tme = true, .abe = true}.Encode();
  EXPECT_THAT(DecodeGif(buffers[1], 15),
              ElementsAre(Writes(Reg::kPrim, 0), Writes(Reg::kPrim, 0), Writes(Reg::kTex1_1, 0),
                          Writes(Reg::kTex0_1, kTexture), Writes(Reg::kClamp_1, 0),
                          Writes(Reg::kPrim, 0), Writes(Reg::kTexClut, 4),
                          Writes(Reg::kTex2_1, kTexture), Writes(Reg::kPrim, prim),
                          Writes(Reg::kSt, st0), Writes(Reg::kRgbaq, 0x3F800000'801E142Cu),
                          Writes(Reg::kXyzf2, 0x010FFFFF'78008000u), Writes(Reg::kSt, st1),
                          Writes(Reg::kRgbaq, 0x3F800000'801E142Cu),
                          Writes(Reg::kXyzf2, 0x010FFFFF'79808180u)));
  // The colour words go as they are, 300 included; Q is 1 whatever follows the coordinates.
  const Ptr<u32> first_vertex = buffers[1].As<u32>(9 * 16);
  // Quadword 8 is the sprite's tag, so quadword 9 holds the first coordinates and quadword 10 the
  // colour. The register keeps only the low byte of 300, 0x2C, as the decoded list shows.
  EXPECT_EQ(first_vertex[2], F32(1.0f).bits);
  EXPECT_EQ(first_vertex[3], 0u);
  EXPECT_EQ(first_vertex[4], 300u);
}

TEST_F(SpriteClutTest, WithoutTheSetUpOnlyTheSpriteGoesAndTheBuffersAlternate) {
  // Just the value 1 asks for the set-up; 2 and all bits set do not, so the argument is neither a
  // plain truth value nor a test of the low bit.
  for (const u64 set_up : {u64{0}, u64{2}, ~u64{0}}) {
    DrawTexturedSpriteClut(colour, vertices, kTexture, coordinates, kTagWord, set_up);
  }
  ASSERT_THAT(kicks,
              ElementsAre(FieldsAre(Ptr<void>(buffers[1]), 7), FieldsAre(Ptr<void>(buffers[0]), 7),
                          FieldsAre(Ptr<void>(buffers[1]), 7)));
  EXPECT_EQ(Packet2dBufferIndex, 0);
  // Of the three draws only the second went to buffer 0, and its packet is still there to decode.
  const std::vector<DecodedWrite> writes = DecodeGif(buffers[0], 7);
  ASSERT_EQ(writes.size(), 7u);
  EXPECT_EQ(writes[0].reg, Reg::kPrim);
  EXPECT_EQ(ValuesOf(Reg::kXyzf2, writes),
            std::vector<u64>({0x010FFFFF'78008000u, 0x010FFFFF'79808180u}));
}

}  // namespace
}  // namespace lifted
