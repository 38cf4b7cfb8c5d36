/*
 * Checks the packets built for menu icons, one drawn plain and one shifted by its anchor. The
 * fixture sizes the sprites of set 4, a test draws one, and the result is read from the packet's
 * words, the recorded pieces and the log of stubbed calls.
 */
#include "lifted/menu/submenus/packets.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class SubmenuIconTest : public SubmenuPacketTest {
 protected:
  SubmenuIconTest() {
    const Ptr<SubmenuIconSprites> icon = SubmenuIcons[4];
    icon->plain->width = 16, icon->plain->height = 32;
    icon->anchored->width = 24, icon->anchored->height = 40;
    icon->anchored->anchor_x = 10, icon->anchored->anchor_y = 6;
  }
};

TEST_F(SubmenuIconTest, APlainIconIsOneTintedUnblendedSpriteInAPacketOfItsOwn) {
  SubmenuDrawIcon(4, 100.0f, 50.0f, 7.0f);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x48),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  EXPECT_EQ(Words(80), std::vector<u32>({0x8002, 0x308B4000, 0x513, 0}));
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, 0x498460, {255, 134, 45, 128}, {100, 50, 16, 32, 7}}));
  // The piece starts at byte 96 and takes 96 bytes, so the send gets the address just behind it,
  // 192.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(0xC0));
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(0x289520u, "SubmenuEmitPrimitive", 0x293BF4u),
                                        FieldsAre(0x289638u, "Submenu2DGifPath3", 0x293BFCu)));
}

TEST_F(SubmenuIconTest, AnAnchoredIconIsShiftedByItsAnchorAndBlendedWithTheTruncatedAlpha) {
  struct Case {
    double alpha;
    i32 word;
  };
  // 64.9 would round to 65 and -1.5 would floor to -2, so these values hold the alpha to
  // truncation towards zero.
  for (const Case c : {Case{128.0, 128}, Case{64.9, 64}, Case{-1.5, -1}}) {
    pieces_.clear();
    ForgetStubCalls();
    // The anchor is subtracted from the given place: 100 - 10 = 90 and 50 - 6 = 44.
    SubmenuDrawIconAnchored(4, 100.0f, 50.0f, 7.0f, GuestFloat(c.alpha));
    EXPECT_THAT(pieces_,
                ElementsAre(Piece{96, 0x498480, {255, 160, 128, c.word}, {90, 44, 24, 40, 7}}));
  }
  EXPECT_EQ(start().As<u64>(64)[0], 0x8007910621312B40u);
  EXPECT_EQ(Words(80), std::vector<u32>({0x8002, 0x30AB4000, 0x513, 0}));
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(0x289520u, "SubmenuEmitPrimitive", 0x293D54u),
                                        FieldsAre(0x289638u, "Submenu2DGifPath3", 0x293D5Cu)));
}

}  // namespace
}  // namespace lifted
