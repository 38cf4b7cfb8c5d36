/*
 * Checks the versus radar: a frame with the player's emblem, then a disc whose texture and texel
 * corner depend on the selected sheet. The fixture gives player 1 a colour, a trait tag and a
 * radar column, and stubs the drawing routines. The routine must copy the player's colour into the
 * element before it draws, because both draws take it from there.
 */
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class VersusRadarTest : public GameTest {
 protected:
  VersusRadarTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x2000 + i;
    CurrentPlayer = 1;
    // The colour is found in two steps, from the profile to an index and from the index to the
    // table, so an entry other than 0 shows that both are followed.
    PlayerProfiles[1]->hud_colour = 5;
    HudColourTable[5]->r = 11;
    HudColourTable[5]->g = 22;
    HudColourTable[5]->b = 33;
    PlayerRecords[1]->spec->trait_tag = 3;
    HudRadarX = 408;
    element->enabled = 1;
  }

  const Ptr<HudElementRecord> element = HudElementTable[0];
  const Calls<u64>& textures = Stub(HudSetTexture);
  std::vector<std::tuple<i32, i32, i32>> frames;
  const Calls<Ptr<FlatColourWords>, Ptr<HudOrigin>, i32>& frame_calls =
      Stub(HudDrawRadarFrame, [this](Ptr<FlatColourWords> c, Ptr<HudOrigin> origin, i32 cell) {
        // This is checked inside the stub because a check after the routine returns could not tell
        // whether the colour was loaded before or after the frame was drawn.
        EXPECT_EQ(c->r, 11);  // the colour is the player's by now
        frames.emplace_back(origin->x, origin->y, cell);
      });
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& discs = Stub(HudDrawGlyph);
};

TEST_F(VersusRadarTest, ADisabledElementDrawsNothingAndKeepsItsColour) {
  element->enabled = 0;
  element->values[0] = 77;
  HudVsRadar(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 77);
}

TEST_F(VersusRadarTest, TheEmblemAndTheDiscOfEachSheet) {
  struct Case {
    i32 sheet;
    u64 texture;
    float u, v;
    u32 return_address;
  };
  // Sheet -1 takes texture entry 0 and sheet 0 takes entry 3, each with its own texel corner.
  for (const Case& c : {Case{-1, 0x2000, 64, 0, 0x1212C0}, Case{0, 0x2003, 144, 52, 0x121304}}) {
    HudSheetSelector = c.sheet;
    frames.clear();
    ForgetStubCalls();
    HudVsRadar(element);
    EXPECT_THAT(StubCallNames(), ElementsAre("HudDrawRadarFrame", "HudPacketBegin", "HudSetAlpha",
                                             "HudSetTexture", "HudDrawGlyph", "HudPacketFlush"));
    // Call 4 is the disc. The two sheets reach HudDrawGlyph from different places, and the return
    // address tells them apart.
    EXPECT_EQ(stub_calls()[4].return_address, c.return_address);
    EXPECT_EQ(std::get<0>(textures.back()), c.texture);
    // 16 x 408 + 0x4D40 and 0x82E0: column -84, line 316.
    EXPECT_THAT(frames, ElementsAre(FieldsAre(0x66C0, 0x82E0, 3)));
    const auto& [x, y, w, h, sheet, colour, u, v] = discs.back();
    // The square runs from 352 to 464, centred on the radar column 408.
    EXPECT_THAT(std::vector<i32>({x, y, w, h}), ElementsAre(352, 320, 112, 112));
    // The addresses are compared, so the disc must be given the element's own words and not a copy
    // with equal values.
    EXPECT_EQ(colour.address, Ptr<i32>(element->values).address);
    EXPECT_EQ(HostFloat(u), c.u);
    EXPECT_EQ(HostFloat(v), c.v);
  }
  EXPECT_THAT(std::vector<i32>({element->values[0], element->values[1], element->values[2]}),
              ElementsAre(11, 22, 33));
}

}  // namespace
}  // namespace lifted
