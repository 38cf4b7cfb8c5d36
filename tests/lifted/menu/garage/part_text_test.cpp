// The garage's part text through the menu frame's passes, and the lines it hands to the string
// drawer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/text_widgets.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Plants a text record and two file packs, and Frame() then runs the menu's slot passes. A text
// number goes from its pack to next_text, and on to shown_text once its fade is complete.
class GaragePartTextTest : public GameTest, public MenuFrames<GaragePartTextTest> {
 protected:
  GaragePartTextTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    GaragePartTextPointer = New<GaragePartTextRecord>();
    // Three floats in a row: 50 comes off the alpha each frame while closing, and the two 64s are
    // the cross-fade steps, so a fade to 128 takes two frames.
    PlantFloats(&PartTextCloseStep, {50, 64, 64});
    shown_pack = NewBytes(0x60).As<u8>();
    loaded_pack = NewBytes(0x60).As<u8>();
    // The word at 0x54 is the pack's text number. The packs differ so that 3 or 7 tells which one
    // was read.
    shown_pack.As<i32>()[0x54 / 4] = 3;
    loaded_pack.As<i32>()[0x54 / 4] = 7;
    GaragePreviewFiles->pack = shown_pack;
    GaragePreviewFiles->last_load = loaded_pack;
  }

  Ptr<GaragePartTextRecord> Text() { return GaragePartTextPointer; }

  Ptr<u8> shown_pack, loaded_pack;
};

TEST_F(GaragePartTextTest, ItTakesTheShownPacksTextWhenTheFirstLoadEndsAndTheNextOnAChange) {
  // No byte here is zero or 0x48, so the check below shows exactly what creation writes: the low
  // byte becomes 0x48, bits 32 to 39 become 0, and the rest is kept.
  Text()->blend = 0x1122334455667701;
  CreateGaragePartText();
  EXPECT_EQ(MenuSlotTables->draws[55].Load(), DrawGaragePartText);
  EXPECT_EQ(Text()->blend, 0x1122330055667748u);
  EXPECT_THAT(HostFloats(&Text()->colour, 4), ElementsAre(210, 210, 210, 0));
  EXPECT_EQ(HostFloat(Text()->x), 48);

  MenuScreenStep = 10;
  Frame();
  EXPECT_EQ(Text()->shown_text, 0);  // the loader has not finished
  DiscLoader->finished_entry = 4;
  Frame();
  EXPECT_EQ(MenuScreenStep, 15);
  EXPECT_EQ(Text()->shown_text, 3);
  EXPECT_EQ(Text()->next_text, 3);
  // 64 a frame: the first fade has run, and its text is on show.
  EXPECT_EQ(Text()->cross_fade_running, 0);
  EXPECT_EQ(HostFloat(Text()->shown_alpha), 128);
  EXPECT_EQ(HostFloat(Text()->next_alpha), 0);

  Frame(0x0000000010000040);  // down with the triangle newly pressed: no change
  EXPECT_EQ(Text()->refresh_request, 0);
  GaragePreviewLoadStatus = 1;
  // With load status 1 and down pressed alone, the loaded pack's 7 becomes the incoming text,
  // while 3 stays in shown_text until the fade ends.
  Frame(0x40);  // 64 and 64
  EXPECT_EQ(Text()->next_text, 7);
  EXPECT_EQ(Text()->shown_text, 3);
  Frame();  // 0 and 128 exactly
  EXPECT_EQ(Text()->shown_text, 7);
  EXPECT_EQ(HostFloat(Text()->shown_alpha), 128);

  // -1 marks an empty slot: the incoming text becomes -1 although the loaded pack still holds 7.
  PartSlotTables[0][0] = -1;
  Frame(0x10);
  EXPECT_EQ(Text()->next_text, -1);
}

TEST_F(GaragePartTextTest, ClosingFadesItOutAndLetsGoOfItsRecord) {
  CreateGaragePartText();
  Frame();  // 64
  MenuLeaveRequest = 5;
  Frame();  // 14
  EXPECT_EQ(MenuSlotTables->updates[55].Load(), UpdateGaragePartText);
  // The next frame takes 14 below 0 and clears the global pointer, so the record is kept here to
  // read its finished flag.
  const Ptr<GaragePartTextRecord> record = Text();
  Frame();
  EXPECT_EQ(record->finished, 1);
  EXPECT_EQ(MenuSlotTables->updates[55].Load(), nullptr);
  EXPECT_EQ(GaragePartTextPointer.Load(), Ptr<GaragePartTextRecord>());
}

TEST_F(GaragePartTextTest, WithItsSlotTakenOrNoRecordNothingIsMade) {
  MenuSlotTables->draws[55] = DrawMenuCursor;
  const u32 before_tables = (&MenuSlotTables->updates[0]).address - 4;
  CreateGaragePartText();
  EXPECT_EQ(Text()->slot, 0);
  EXPECT_EQ(Ptr<u32>(before_tables)[0], 0u);  // no entry stored at slot -1
  MenuSlotTables->draws[55] = nullptr;
  GaragePartTextPointer = Ptr<GaragePartTextRecord>();
  CreateGaragePartText();
  EXPECT_EQ(MenuSlotTables->draws[55].Load(), nullptr);
}

struct Line {
  float x, y, alpha;
  u32 text;
  int selectors;
  bool operator==(const Line&) const = default;
};
void PrintTo(const Line& l, std::ostream* out) {
  *out << "x" << l.x << " y" << l.y << " a" << l.alpha << " text " << std::hex << l.text << " sel"
       << l.selectors;
}

TEST_F(GaragePartTextTest, EachLineOfARecordIsDrawnWithAShadow16Apart) {
  CreateGaragePartText();
  std::vector<Line> lines;
  Stub(MenuStringSpanGrouping, [&](Ptr<MenuStringParams> p) {
    lines.push_back({HostFloat(p->x), HostFloat(p->y), HostFloat(p->colour[3]),
                     p->text.Load().address, p->blend_selectors});
    return 0;
  });
  Stub(EmitGsRegisterPacket);
  Stub(EmitDmaCallTag);
  Stub(EmitDmaRetTag);
  Text()->shown_text = 2;
  Text()->next_text = -1;
  PlantFloats(&Text()->shown_alpha, {96, 128});
  DrawGaragePartText(55);
  ASSERT_EQ(lines.size(), 12u);
  const u32 record = 0x468654 + 200 * 2;
  EXPECT_EQ(lines[0], (Line{49, 281, 96, record, 0x42}));
  EXPECT_EQ(lines[1], (Line{48, 280, 96, record, 0x48}));
  EXPECT_EQ(lines[11], (Line{48, 360, 96, record + 5 * 32, 0x48}));
  EXPECT_EQ(HostFloat(Text()->y), 376);
  EXPECT_THAT(StubCallNames().front(), "EmitGsRegisterPacket");
  EXPECT_THAT(StubCallNames().back(), "EmitDmaRetTag");

  // The incoming text is drawn after the one on show, from the top again.
  lines.clear();
  Text()->next_text = 4;
  // At alpha 0 the shown text yields no lines, so all 12 belong to text 4, which starts 4 * 200 =
  // 800 bytes into the table.
  PlantFloats(&Text()->shown_alpha, {0, 32});
  DrawGaragePartText(55);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], (Line{49, 281, 32, 0x468654u + 800, 0x42}));
}

}  // namespace
}  // namespace lifted
