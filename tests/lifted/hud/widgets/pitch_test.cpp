// "PITCH": the tape pieces for each scroll, and the graduations' heights.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Captures the strips and labels that HudPitch draws for a given height and checks how they
// scroll. Run plants the machine's y and calls the widget; the stubs then collect tape pieces and
// labels, which each Run clears first. The glyph calls are not cleared, so their counts add up
// over a test.
struct Tape {
  i32 x, y, h;
  float v0, v1;
  friend bool operator==(const Tape&, const Tape&) = default;
  friend void PrintTo(const Tape& t, std::ostream* os) {
    *os << t.x << "," << t.y << "," << t.h << "," << t.v0 << "," << t.v1;
  }
};

class PitchWidget : public GameTest {
 protected:
  PitchWidget() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    PlantString(HeightLabelFormat, "%d");
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    HudTextDrawerTable[4] = HudTextDrawer(0xF3400);
    Stub(HudTextDrawer(0xF3400),
         [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
           EXPECT_EQ(at->x, 418);
           // Text and row are joined, so one string checks both the value and the scroll.
           labels.push_back(HostString(text) + "@" + std::to_string(at->y));
         });
    Stub(HudDrawScaledSprite,
         [this](i32 x, i32 y, i32, i32 h, u64, Ptr<FlatColourWords>, F32, F32 v0, F32, F32 v1) {
           tapes.push_back({x, y, h, HostFloat(v0), HostFloat(v1)});
         });
    element->enabled = 1;
  }
  void Run(float y) {
    tapes.clear();
    labels.clear();
    MachineObjects[0]->position->y = F32::FromBits(std::bit_cast<u32>(y));
    HudPitch(element);
  }
  // The right tape's pieces, whose band in the bracket style begins at row 216.
  std::vector<Tape> Right() const {
    std::vector<Tape> right;
    // Left and right pieces are drawn in turn, left first, so the odd entries are the right tape.
    for (size_t i = 1; i < tapes.size(); i += 2) right.push_back(tapes[i]);
    return right;
  }
  const Ptr<HudElementRecord> element = HudElementTable[33];
  std::vector<Tape> tapes;
  std::vector<std::string> labels;
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyphs = Stub(HudDrawGlyph);
};

TEST_F(PitchWidget, TheTapesFillTheWindowWhateverTheScroll) {
  HudSheetSelector = 1;
  struct Case {
    float y;  // with no phase or reference, r = trunc(trunc(4y) / 5) rem 40
    Tape top;
    std::vector<Tape> end;
  };
  // For y 26.25, 105 / 5 gives r = 21: the top piece keeps 40 - 21 = 19 rows from texel 216 + 21 =
  // 237, and five whole pieces lead to row 303. A negative r, such as -5, makes the top piece 45
  // rows, from texel 211.
  const Case cases[] = {
      {0.0f, {408, 84, 40, 216, 256}, {{408, 324, 20, 216, 236}}},
      {26.25f, {408, 84, 19, 237, 256}, {{408, 303, 40, 216, 256}, {408, 343, 2, 216, 218}}},
      {13.75f, {408, 84, 29, 227, 256}, {{408, 313, 32, 216, 248}}},
      {-6.25f, {408, 84, 45, 211, 256}, {{408, 329, 16, 216, 232}}},
  };
  for (const Case& c : cases) {
    Run(c.y);
    const std::vector<Tape> right = Right();
    ASSERT_EQ(right.size(), 6 + c.end.size()) << c.y;
    EXPECT_EQ(right[0], c.top) << c.y;
    EXPECT_EQ(std::vector<Tape>(right.begin() + 6, right.end()), c.end) << c.y;
    EXPECT_EQ(tapes[0].x, 224);
  }
  EXPECT_EQ(glyphs.size(), 4u * 4);
}

// Marks are 50 apart in height and 40 rows on screen. The first label is 100 over the mark at or
// above the height, at row 124 - r: 62 up rounds to 100, so 200, and r = -50 rem 40 = -10 puts it
// at 134.
TEST_F(PitchWidget, TheLabelsCountDownFromTheMarkAboveTheHeight) {
  HudSheetSelector = 0;
  Run(0.0f);  // on a mark with no scroll
  EXPECT_THAT(labels, ElementsAre("100@124", "50@164", "0@204", "-50@244", "-100@284", "-150@324"));
  Run(-6.25f);  // 6 up, scrolled by -5
  EXPECT_EQ(labels[0], "150@129");
  Run(-62.5f);  // 62 up
  EXPECT_EQ(labels[0], "200@134");
  Run(26.25f);  // 26 down
  EXPECT_EQ(labels[0], "100@103");
  EXPECT_EQ(glyphs.size(), 4u * 18);
  EXPECT_EQ(tapes[0].v0, 68.0f + 21);  // the rail style's band

  ForgetStubCalls();
  element->enabled = 0;
  HudPitch(element);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
