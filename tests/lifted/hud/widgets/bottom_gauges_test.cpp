// "HEAT", "OVERBOOST" and "STATUS": whose figures they show, the figure as shown, and the bars.
#include <bit>

#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks three gauge widgets by replacing the HUD's drawing routines with stubs and comparing what
// reaches them. The fixture turns each drawn string into text@x in texts and each gauge fill into
// a Bar. A test plants player records, calls the widgets and compares both lists in drawing order.
// The colour comes from the current player's profile, while the overboost and status figures come
// from the other player's record. Both lists grow until Clear empties them, so each pass has to
// start with it.
struct Bar {
  u32 colour;
  std::vector<i32> corners;
  float fraction;
  // Memberwise, so the fraction must match exactly, with no tolerance.
  friend bool operator==(const Bar&, const Bar&) = default;
  friend void PrintTo(const Bar& bar, std::ostream* os) {
    *os << std::hex << bar.colour << " " << testing::PrintToString(bar.corners) << " "
        << bar.fraction;
  }
};

// Divides through F32 rather than the host's float, so the expected fraction follows that type's
// arithmetic and can be compared for equality.
float Quotient(float a, float b) {
  const F32 q = F32::FromBits(std::bit_cast<u32>(a)) / F32::FromBits(std::bit_cast<u32>(b));
  return std::bit_cast<float>(q.bits);
}

class BottomGauges : public GameTest {
 protected:
  BottomGauges() {
    for (const auto& routine : {HudPacketBegin, HudPacketFlush}) Stub(routine);
    Stub(HudSetAlpha);
    Stub(HudSetTexture);
    Stub(HudDrawGlyph);
    PlantString(ExtensionAmountFormat, "%d");
    PlantFloats(&HeatBarFull, {1000.0, 500.0});
    for (const i32 d : {3, 4}) {
      // Gives each table slot its own made-up address, 0xF3300 for 3 and 0xF3400 for 4, so that a
      // call through the table lands in the stub below.
      HudTextDrawerTable[d] = HudTextDrawer(0xF3000 + 0x100 * d);
      Stub(HudTextDrawer(0xF3000 + 0x100 * d),
           [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
             texts.push_back(HostString(text) + "@" + std::to_string(at->x));
           });
    }
    Stub(HudDrawGaugeFill, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, i32 along,
                                  F32 fraction) {
      EXPECT_EQ(along, 0);
      bars.push_back(
          {c.address, {v->first->x, v->first->y, v->second->x, v->second->y}, HostFloat(fraction)});
    });
    element->enabled = 1;
    PlayerProfiles[1]->hud_colour = 2;
    HudColourTable[2]->r = 22;
  }
  void Clear() { texts.clear(), bars.clear(); }
  // The colour is compared by address: an ordinary bar must be passed the element's own values,
  // not a copy of them.
  u32 ElementColour() const { return Ptr<i32>(element->values).address; }

  const Ptr<HudElementRecord> element = HudElementTable[9];
  std::vector<std::string> texts;
  std::vector<Bar> bars;
};

TEST_F(BottomGauges, HeatIsTruncatedAndHeldBelowAThousandAndOverboostShowsTheOtherPlayer) {
  struct Case {
    float heat;
    i32 shown;
  };
  // A non-zero position shows that the bars move with the element. Corners are in sixteenths: the
  // heat bar's left edge is (1 + 0x6C3) * 16 = 0x6C40.
  element->x = 1;
  element->y = 2;
  HudSheetSelector = 1;
  // The bar uses the figure as shown, not the raw heat: 5000 is held at 999, giving 999/1000 for
  // heat and 999/500 for overboost. The second fraction exceeds one and is still passed on as it
  // is. -2.5 becomes -2, so the cut is toward zero.
  for (const Case c : {Case{999.7f, 999}, Case{1000.0f, 999}, Case{5000.0f, 999}, Case{-2.5f, -2},
                       Case{12.0f, 12}}) {
    Clear();
    CurrentPlayer = 1;
    PlayerRecords[1]->heat = F32::FromBits(std::bit_cast<u32>(c.heat));
    PlayerRecords[0]->heat = F32::FromBits(std::bit_cast<u32>(c.heat));
    HudHeat(element);
    HudOverboost(element);
    const std::string s = std::to_string(c.shown);
    EXPECT_THAT(texts, ElementsAre(s + "@584", s + "@416"));
    const float shown = static_cast<float>(c.shown);
    EXPECT_THAT(
        bars, ElementsAre(
                  Bar{ElementColour(), {0x6C40, 0x7AE0, 0x7280, 0x7B20}, Quotient(shown, 1000.0f)},
                  Bar{ElementColour(), {0x6CD0, 0x7928, 0x7310, 0x7948}, Quotient(shown, 500.0f)}));
  }
  EXPECT_EQ(element->values[0], 22);  // the current player's colour

  // Only the other player's heat counts for the overboost bar.
  Clear();
  // Record 0 still holds 12 from the last case above, so a text of 40 can only have come from
  // record 1.
  CurrentPlayer = 0;
  PlayerRecords[1]->heat = 40.0f;
  HudSheetSelector = 0;
  HudOverboost(element);
  EXPECT_THAT(texts, ElementsAre("40@416"));
  EXPECT_EQ(bars[0].corners[2], (1 + 0x734) * 16);
}

TEST_F(BottomGauges, StatusShowsTheWarningShareOverTheOtherPlayersEnergy) {
  struct Case {
    i32 energy, capacity, warning;
    u16 status;
    std::vector<std::pair<float, float>> fractions;  // as quotients
    size_t warning_bar;
  };
  // With 300 of 1000 and a threshold of 200, the energy bar is drawn first at 0.3 and a warning
  // bar follows at 0.2. When status bit 0x4 is set, or energy is 150 and so under the threshold, a
  // single bar shows the energy itself in the warning colour.
  const Case cases[] = {
      {300, 1000, 200, 0, {{300, 1000}, {200, 1000}}, 1},
      {300, 1000, 200, 0x4, {{300, 1000}}, 0},
      {150, 1000, 200, 0, {{150, 1000}}, 0},
      {3, 0, 1, 0, {{3, 1}, {1, 1}}, 1},  // no capacity: divided by one
  };
  CurrentPlayer = 1;
  for (const Case& c : cases) {
    Clear();
    const Ptr<MachineRecord> other = PlayerRecords[0];
    other->energy = c.energy;
    other->spec->starting_energy = c.capacity;
    other->spec->energy_threshold = c.warning;
    other->status = c.status;
    HudStatus(element);
    ASSERT_EQ(bars.size(), c.fractions.size()) << c.energy;
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(bars[i].fraction, Quotient(c.fractions[i].first, c.fractions[i].second))
          << c.energy;
      EXPECT_EQ(bars[i].colour, i == c.warning_bar ? Ptr<FlatColourWords>(HudWarningColour).address
                                                   : ElementColour());
    }
  }

  Clear();
  // Calls from the cases above would otherwise make the final emptiness check fail.
  ForgetStubCalls();
  element->enabled = 0;
  HudHeat(element);
  HudOverboost(element);
  HudStatus(element);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
