// "EXTENSION": the shadow and the face, the amount or the mark, and the switch's two looks.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Records what the extension widget draws, in order, as a name and a colour, and compares the
// whole sequence. The fixture's stubs turn a glyph's x or a text drawer's string into that name,
// so the tests can follow the shadow pass and then the face pass. The element's flag sets the
// brightness, the item's full load chooses between amount and mark, and the enabled field stops
// everything.
struct Drawn {
  std::string what;
  std::vector<i32> colour;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

class ExtensionWidget : public GameTest {
 protected:
  ExtensionWidget() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    PlantString(ExtensionAmountFormat, "%u");
    HudTextureWords[2] = 0x2222;
    HudTextDrawerTable[5] = HudTextDrawer(0xF3500);
    Stub(HudTextDrawer(0xF3500),
         [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
           EXPECT_EQ(at->x, 473);
           EXPECT_EQ(at->y, 41);
           drawn.push_back({HostString(text), {c->r, c->g, c->b, c->a}});
         });
    // Glyphs are told apart by x alone; one at an unexpected column becomes "?" and fails the
    // comparison.
    Stub(HudDrawGlyph, [this](i32 x, i32, i32, i32, u64, Ptr<FlatColourWords> c, F32, F32) {
      drawn.push_back({x == 448 ? "panel" : x == 489 ? "mark" : "?", {c->r, c->g, c->b, c->a}});
    });
    element->enabled = 1;
    element->values[1] = 11;
    element->values[2] = 22;
  }
  const Ptr<HudElementRecord> element = HudElementTable[20];
  const Ptr<WeaponItem> extension = PlayerRecords[0]->spec->weapon_items[4];
  std::vector<Drawn> drawn;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
};

TEST_F(ExtensionWidget, AnAmountIsFormattedOnceAndDrawnAsShadowThenFace) {
  element->flag = 1;
  extension->full_load = 3;
  extension->ammunition = 65535;
  HudExtension(element);
  EXPECT_THAT(
      drawn, ElementsAre(Drawn{"panel", {128, 128, 128, 128}}, Drawn{"65535", {128, 128, 128, 128}},
                         Drawn{"panel", {255, 11, 22, 128}}, Drawn{"65535", {255, 11, 22, 128}}));
  // Read as the GS's A, B, C and D selectors, the first blend subtracts the source from the
  // screen, making the shadow, and the second adds it, making the face.
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(2, 0, 0, 1, 0), FieldsAre(0, 2, 0, 1, 0)));
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x2222u)));
}

TEST_F(ExtensionWidget, WithoutAnExtensionTheMarkIsDrawnTwiceAndTheSwitchDimsIt) {
  element->flag = 0;
  // A full load of zero decides for the mark, even though 9 rounds are set below.
  extension->full_load = 0;
  extension->ammunition = 9;
  HudExtension(element);
  EXPECT_THAT(drawn,
              ElementsAre(Drawn{"panel", {128, 128, 128, 80}}, Drawn{"mark", {128, 128, 128, 80}},
                          Drawn{"panel", {80, 11, 22, 80}}, Drawn{"mark", {80, 11, 22, 80}}));

  drawn.clear();
  ForgetStubCalls();
  element->enabled = 0;
  // The widget writes its red into values[0] when it draws, so a surviving 7 shows that it
  // returned before that.
  element->values[0] = 7;
  HudExtension(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 7);
}

}  // namespace
}  // namespace lifted
