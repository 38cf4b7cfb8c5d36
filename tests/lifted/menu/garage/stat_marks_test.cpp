// The stat change marks widget through the menu frame's passes: a change taken once the parts
// panel has the part, the cross-fade, the close, and the sprites it draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/marks.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Starts each test with an empty menu, a fresh record and a loaded preview file whose word at 0x54
// is 7. That 7 has to turn up as next_visibility once a change is taken for a filled slot.
class StatMarksWidgetTest : public GameTest, public MenuFrames<StatMarksWidgetTest> {
 protected:
  StatMarksWidgetTest() : MenuFrames({.passes = kMenuSlotPasses}) {
    StatMarksWidgetPointer = New<StatMarksWidgetRecord>();
    // The close step is 50. Tests that depend on the fade's own speed plant their own steps over
    // these.
    PlantFloats(&StatMarksCloseStep, {50, 64, 48});
    file = NewBytes(0x100);
    file.As<i32>()[0x54 / 4] = 7;
    GaragePreviewFiles->last_load = file.As<u8>();
  }

  Ptr<StatMarksWidgetRecord> Record() { return StatMarksWidgetPointer; }
  // Widens the marks to int so that a failed match prints them as numbers and not as characters.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (i32 k = 0; k < kStatLines; ++k) out.push_back(Record()->shown_marks[k]);
    return out;
  }

  Ptr<void> file;
};

TEST_F(StatMarksWidgetTest, ItTakesSlot57AndStartsFadingInNothing) {
  // A filled pattern shows which bits the create writes: the low byte becomes 0x48, the byte at
  // bits 32 to 39 becomes 0, and the other six keep their values.
  Record()->blend = 0x1122334455667701;
  Record()->shown_visibility = 9;
  CreateStatMarksWidget();
  EXPECT_EQ(MenuSlotTables->updates[57].Load(), UpdateStatMarksWidget);
  EXPECT_EQ(MenuSlotTables->draws[57].Load(), DrawStatMarksWidget);
  EXPECT_EQ(MenuSlotTables->finals[57].Load(), ReleaseStatMarksWidget);
  EXPECT_EQ(Record()->slot, 57);
  EXPECT_EQ(Record()->blend, 0x1122330055667748u);  // and FIX 0
  EXPECT_EQ(Record()->shown_visibility, 9);         // left as it was
  EXPECT_EQ(Record()->cross_fade_running, 1);
  EXPECT_THAT(HostFloats(&Record()->x0, 3), ElementsAre(284, 0, 1));
  EXPECT_THAT(HostFloats(&Record()->red, 4), ElementsAre(255, 0, 0, 0));
  EXPECT_THAT(HostFloats(&Record()->top, 4), ElementsAre(280, 228, 0, 0));
  EXPECT_EQ(Record()->v1, 72);
}

TEST_F(StatMarksWidgetTest, WithSlot57TakenOrNoRecordNothingIsMade) {
  // Only the draw entry is filled, so this one entry is enough for the slot to count as taken.
  MenuSlotTables->draws[57] = DrawMenuCursor;
  CreateStatMarksWidget();
  EXPECT_EQ(Record()->slot, 0);
  EXPECT_EQ(MenuSlotTables->updates[57].Load(), nullptr);
  MenuSlotTables->draws[57] = nullptr;
  // Now the slot is free but there is no record, and the create must give up before it registers
  // its routines.
  StatMarksWidgetPointer = Ptr<StatMarksWidgetRecord>();
  CreateStatMarksWidget();
  EXPECT_EQ(MenuSlotTables->draws[57].Load(), nullptr);
}

TEST_F(StatMarksWidgetTest, AChangeWaitsForThePanelThenCrossFadesOnlyToExactBounds) {
  PlantFloats(&StatMarksFadeOutStep, {48, 40});  // out by 48, in by 40
  CreateStatMarksWidget();
  const auto& builds = Stub(BuildStatChangeMarks, [](i32, i32, Ptr<i8> marks) {
    for (i32 k = 0; k < kStatLines; ++k) marks[k] = static_cast<i8>(k % 3 - 1);
  });
  // The fourth step would reach 160 and is held at 128. The fade ends only when the incoming alpha
  // is at that bound and the outgoing one at 0.
  for (i32 frame = 0; frame < 4; ++frame) Frame();  // 40, 80, 120, 128: the empty set is shown
  EXPECT_EQ(Record()->cross_fade_running, 0);
  EXPECT_EQ(HostFloat(Record()->shown_alpha), 128);

  GarageCursorSlot = 4;
  GaragePreviewLoadStatus = 2;
  // The press sets change_pending and builds nothing while the status is 2. The change is taken on
  // the first frame that finds the status at 1.
  Frame(0x20);  // right: only noted while the panel loads
  Frame();
  EXPECT_EQ(Record()->change_pending, 1);
  EXPECT_TRUE(builds.empty());
  GaragePreviewLoadStatus = 1;
  Frame();
  // The marks are built straight into the incoming set, so the shown set keeps its own while it
  // fades out.
  EXPECT_THAT(builds, ElementsAre(FieldsAre(0, 4, Ptr<i8>(&Record()->next_marks))));
  EXPECT_EQ(Record()->next_visibility, 7);
  EXPECT_EQ(Record()->next_category, 4);
  // 80 and 40; then 32 and 80, 0 and 120, and 0 and 128.
  Frame();
  Frame();
  // After these two frames the outgoing set is already at 0, but the incoming one is at 120, so
  // the fade has to go on.
  EXPECT_EQ(Record()->cross_fade_running, 1);
  Frame();
  EXPECT_EQ(Record()->cross_fade_running, 0);
  // The end of the fade moves the incoming marks, category and visibility into the shown set, and
  // next_alpha returns to 0 for the next change.
  EXPECT_THAT(Shown(), ElementsAre(-1, 0, 1, -1, 0, 1));
  EXPECT_EQ(Record()->shown_category, 4);
  EXPECT_EQ(Record()->shown_visibility, 7);
  EXPECT_EQ(HostFloat(Record()->next_alpha), 0);
}

TEST_F(StatMarksWidgetTest, ADialogHoldsTheFadeAndDropsInputButNotTheClose) {
  PlantFloats(&StatMarksFadeOutStep, {8, 16});
  CreateStatMarksWidget();
  Frame();
  MenuDialogOpen = 1;
  // With the dialog open the frame leaves everything as the first one did: alpha 16, no change
  // noted, and a count of 1.
  Frame(0x10);
  EXPECT_EQ(HostFloat(Record()->next_alpha), 16);
  EXPECT_EQ(Record()->change_pending, 0);
  EXPECT_EQ(Record()->frame_count, 1u);
  MenuLeaveRequest = 5;
  // The release clears the global pointer, so the record has to be held here for its finished flag
  // to be read afterwards.
  const Ptr<StatMarksWidgetRecord> record = Record();
  Frame();  // 16 less 50, and released in the same frame
  EXPECT_EQ(record->finished, 1);
  EXPECT_EQ(MenuSlotTables->updates[57].Load(), nullptr);
  EXPECT_EQ(StatMarksWidgetPointer.Load(), Ptr<StatMarksWidgetRecord>());
}

TEST_F(StatMarksWidgetTest, AnEmptySelectionHidesTheIncomingSetAndTheCountStopsAtAMillion) {
  CreateStatMarksWidget();
  Stub(BuildStatChangeMarks);
  GarageCursorSlot = 2;
  // With -1 in the cursor's slot, the incoming set gets a visibility of -1 in place of the file's
  // number, which keeps the draw from showing it.
  PartSlotTables[0][2] = -1;
  GaragePreviewLoadStatus = 1;
  // One below the limit: the first frame reaches 1000000 and the second must leave it there.
  Record()->frame_count = 999999;
  Frame(0x0000000020000000);  // the second halfword's 0x2000
  EXPECT_EQ(Record()->next_visibility, -1);
  EXPECT_EQ(Record()->frame_count, 1000000u);
  Frame();
  EXPECT_EQ(Record()->frame_count, 1000000u);
}

// The sprites of both sets, as the draw leaves the record at each.
struct Sprite {
  i32 u0, u1;
  float y0, y1, red, blue, alpha;
  // Compares every field, floats included, for exact equality, which is why the expected alpha is
  // written as 127.9f.
  bool operator==(const Sprite&) const = default;
};
// GoogleTest finds this overload by its argument type and uses it to print a sprite when a match
// fails.
void PrintTo(const Sprite& s, std::ostream* out) {
  *out << s.u0 << "-" << s.u1 << " y" << s.y0 << "-" << s.y1 << " r" << s.red << " b" << s.blue
       << " a" << s.alpha;
}

TEST_F(StatMarksWidgetTest, TheShownSetIsDrawnUnderTheIncomingOneRowByRow) {
  CreateStatMarksWidget();
  std::vector<Sprite> sprites;
  Stub(EmitSpritePacket, [&](i32 texture, Ptr<MenuSpriteRecord> sprite, u32 tag) {
    EXPECT_EQ(texture, 1);
    EXPECT_EQ(tag, 1u);
    // The values are copied during the call, because the record may be changed for the next
    // sprite.
    sprites.push_back({sprite->u0, sprite->u1, HostFloat(sprite->y0), HostFloat(sprite->y1),
                       HostFloat(sprite->red), HostFloat(sprite->blue), HostFloat(sprite->alpha)});
  });
  const auto& registers = Stub(EmitGsRegisterPacket);
  Stub(EmitDmaCallTag);
  Stub(EmitDmaRetTag);
  // Row k starts at 280 + 16 * k and is 8 high, so row 1 covers 296 to 304 and row 4 covers 344 to
  // 352. A mark of 1 takes u 228 to 240, and -1 takes 240 to 252.
  Record()->shown_marks[1] = 1;
  Record()->shown_marks[4] = -1;
  Record()->shown_marks[5] = 3;  // no mark
  Record()->next_marks[0] = -1;
  // The second float lands in next_alpha. At exactly 1.0 the incoming set is still drawn.
  PlantFloats(&Record()->shown_alpha, {127.9, 1.0});
  DrawStatMarksWidget(57);
  EXPECT_THAT(sprites, ElementsAre(Sprite{228, 240, 296, 304, 98, 253, 127.9f},
                                   Sprite{240, 252, 344, 352, 253, 64, 127.9f},
                                   Sprite{240, 252, 280, 288, 253, 64, 1.0f}));
  EXPECT_THAT(registers, ElementsAre(FieldsAre(0x47u, 0x30000u, 1u, 0u)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("EmitGsRegisterPacket", "EmitDmaCallTag", "EmitSpritePacket",
                          "EmitSpritePacket", "EmitSpritePacket", "EmitDmaRetTag"));

  // Below an alpha of 1, or hidden, a set draws nothing; the call and the return still go out.
  sprites.clear();
  ForgetStubCalls();
  // Each set is stopped by a different condition: the shown one by its alpha of 0.9, the incoming
  // one by its visibility of -1 despite a full alpha.
  PlantFloats(&Record()->shown_alpha, {0.9, 128});
  Record()->next_visibility = -1;
  DrawStatMarksWidget(57);
  EXPECT_TRUE(sprites.empty());
  EXPECT_THAT(StubCallNames(),
              ElementsAre("EmitGsRegisterPacket", "EmitDmaCallTag", "EmitDmaRetTag"));
}

}  // namespace
}  // namespace lifted
