/*
 * Builds packets with a PacketWriter in the scratchpad and checks them from two sides. One test
 * compares the raw words of each quadword with the hardware's layout; the other decodes the packet
 * and compares the register writes that come out.
 */
#include "lifted/kit/packet.h"

#include "lifted/kit/hardware.h"
#include "lifted/kit/sample/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/kit/guest_test.h"

namespace lifted {
namespace {

using gs::GifReg;
using gs::Reg;

struct Packet : GuestTest {
  Packet() : GuestTest(SampleTable()) {}

  std::vector<u32> WordsAt(u32 quadword) {
    const Quad value = LoadQuad(buffer + quadword);
    return {value.Word(0), value.Word(1), value.Word(2), value.Word(3)};
  }

  // Must stay declared before `packet`, whose initialiser uses it.
  const Ptr<Quadword> buffer = hw::Scratchpad.As<Quadword>();
  PacketWriter packet{buffer};
};

TEST_F(Packet, TagsAndCodesAreTheHardwaresWords) {
  const auto tag = packet.Dma({DmaTagId::kRef, 4, Ptr<void>(0x123450)}, VifCode::Stcycl(4, 4),
                              VifCode::Unpack(UnpackFormat::kV4_32, 0x10, 4));
  packet.Gif(PackedTag(2, {GifReg::kSt, GifReg::kRgbaq, GifReg::kXyzf2},
                       {.type = gs::PrimType::kSprite, .tme = true}));
  packet.Gif(ImageTag(0x100));

  EXPECT_THAT(WordsAt(0), ElementsAre(0x30000004, 0x123450, 0x01000404, 0x6C040010));
  // 0x8002 is the end flag with two loops. In 0x300B4000, 3 is the register count, 0x4000 enables
  // the primitive field, and 0xB0000 is 0x16 shifted left by 15, a textured sprite. The registers
  // 2, 1 and 4 are listed from the lowest digit up.
  EXPECT_THAT(WordsAt(1), ElementsAre(0x8002, 0x300B4000, 0x412, 0));
  EXPECT_THAT(WordsAt(2), ElementsAre(0x8100, 0x08000000, 0, 0));
  EXPECT_EQ(tag->Id(), DmaTagId::kRef);
}

TEST_F(Packet, DecodesToTheRegisterWritesThatItWasBuiltFrom) {
  constexpr gs::Alpha kAdditive{.b = gs::BlendColour::kZero, .d = gs::BlendColour::kDestination};
  packet.Registers({{Reg::kAlpha_1, kAdditive}, {Reg::kTex1_1, 0x60}});
  packet.Gif(PackedTag(1, {GifReg::kSt, GifReg::kRgbaq, GifReg::kXyzf2}, {.abe = true}));
  packet.Stq(0.5f, 1.0f, 2.0f);
  packet.Rgba(1, 2, 3, 0x80);
  // The flag that suppresses drawing turns the write into kXyzf3. Depth and fog sit four bits up
  // in the packed form, so 0xFFFD0 arrives as 0xFFFD and 0x10 as 1.
  packet.Position(0x8000, 0x7000, 0xFFFD0, kNoDrawingKick | 0x10);

  EXPECT_THAT(
      DecodeGif(buffer, packet.Quadwords()),
      ElementsAre(Writes(Reg::kAlpha_1, 0x48), Writes(Reg::kTex1_1, 0x60), Writes(Reg::kPrim, 0x40),
                  Writes(Reg::kSt, 0x3F800000'3F000000), Writes(Reg::kRgbaq, 0x40000000'80030201),
                  Writes(Reg::kXyzf3, 0x0100FFFD'70008000)));
  // With the last quadword cut off, the tag promises more data than there is, and the decoder must
  // throw instead of returning a partial list.
  EXPECT_THROW(DecodeGif(buffer, packet.Quadwords() - 1), std::runtime_error);
}

}  // namespace
}  // namespace lifted
