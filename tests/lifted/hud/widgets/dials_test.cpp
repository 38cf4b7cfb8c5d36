// "SPEED" and "ALTITUDE": the figures as shown and the needle's end.
#include <bit>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/primitives/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the two dial widgets through the text and the line they hand to stubbed drawing routines.
// Each test plants a scale or offset and one input, runs the widget, and compares the string with
// its position. For the speed dial the last line drawn is compared as well, as the needle. The
// speed figure comes from the aim's x value and the altitude from the machine object's zone level.
F32 Float(float f) { return F32::FromBits(std::bit_cast<u32>(f)); }

class HudDials : public GameTest {
 protected:
  HudDials() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    Stub(HudDrawGlyph);
    PlantString(ExtensionAmountFormat, "%d");
    for (const i32 d : {2, 3}) {
      HudTextDrawerTable[d] = HudTextDrawer(0xF3000 + 0x100 * d);
      Stub(HudTextDrawer(0xF3000 + 0x100 * d),
           [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
             texts.push_back(HostString(text) + "@" + std::to_string(at->x) + "," +
                             std::to_string(at->y));
           });
    }
    element->enabled = 1;
  }
  const Ptr<HudElementRecord> element = HudElementTable[15];
  std::vector<std::string> texts;
  // Initialised before the constructor body runs, so the line routine is already stubbed when the
  // other stubs are set up.
  const Calls<Ptr<FlatColourWords>, i32, i32, i32, i32, i32>& lines = Stub(DrawFlatLine);
};

TEST_F(HudDials, TheNeedleEndsTruncatedTowardZeroAndTheFigureIsNotLimited) {
  struct Case {
    float pitch;
    i32 style;
    i32 cx, cy, dx, dy;
    std::string text;
  };
  PlantFloats(&PitchDialScale, {100.0});
  // The needle is 32 long. At 0.5 its end is 32 * cos 0.5 = 28.08 across and 32 * sin 0.5 = 15.34
  // up, stored as 28 and -15; rounding down would give -16. The figure is 0.5 * 100 = 50. The
  // sheet selector moves both the centre and the text.
  for (const Case& c :
       {Case{0.0f, 1, 51, 284, 32, 0, "0@60,324"}, Case{0.5f, 1, 51, 284, 28, -15, "50@60,324"},
        Case{-0.5f, 0, 39, 298, 28, 15, "-50@73,324"}}) {
    ForgetStubCalls();
    texts.clear();
    HudSheetSelector = c.style;
    PlayerRecords[0]->aim->x = Float(c.pitch);
    HudSpeed(element);
    EXPECT_THAT(texts, ElementsAre(c.text)) << c.pitch;
    // Stops the test here when nothing was drawn, since back() on an empty list is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), FieldsAre(Ptr<i32>(element->values).As<FlatColourWords>(), c.cx, c.cy,
                                        c.cx + c.dx, c.cy + c.dy, 0xFFFFF0))
        << c.pitch;
  }
}

TEST_F(HudDials, TheAltitudeIsHeldBetweenMinus99And999) {
  // The offset is added before the cut toward zero: -1.2 + 0.5 = -0.7 shows as 0, where the bare
  // value would give -1. 37.4 becomes 37.9 and shows as 37, so the result isn't rounded.
  PlantFloats(&AltitudeOffset, {0.5});
  for (const auto& [figure, text] :
       std::vector<std::pair<float, std::string>>{{1234.2f, "999@460,108"},
                                                  {-150.7f, "-99@460,108"},
                                                  {-1.2f, "0@460,108"},
                                                  {37.4f, "37@460,108"}}) {
    texts.clear();
    MachineObjects[0]->zone_level = Float(figure);
    HudAltitude(element);
    EXPECT_THAT(texts, ElementsAre(text)) << figure;
  }

  ForgetStubCalls();
  texts.clear();
  element->enabled = 0;
  HudSpeed(element);
  HudAltitude(element);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
