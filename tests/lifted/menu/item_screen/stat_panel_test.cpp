// The stat panel: its creation, the switch from one part's lines to the next with the copy of the
// record pairs, the fade-out with the release of its slot, and the drawing of its lines.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives the stat panel's create, update, draw and final routines by hand on a record made for the
// fixture, then reads back that record and the menu's slot tables. Creation fills slot 105 and
// starts a switch, updates move the two lists' alphas by the planted steps, and the final pass
// frees the slot once an update has asked for it. Drawing goes from the panel to DrawStatList,
// then through JumpTable to a formatter and on to the line routine; the last test enters at
// DrawStatList and needs no created panel.
GLOBAL(0x4CF7D0, JumpTable, u32[15]);
GLOBAL(0x4D8DD0, CloseStep, F32);
GLOBAL(0x4D8DD4, OutStep, F32);
GLOBAL(0x4D8DD8, InStep, F32);

class StatPanel : public GameTest {
 public:
  // The record pointer must be set before any panel routine runs. The word at 0x20 gets a
  // different value in nearly every byte, so that a test can tell the bytes creation writes from
  // those it must keep.
  StatPanel() {
    StatPanelRecordPtr = panel;
    CloseStep = 64.0f;
    OutStep = 32.0f;
    InStep = 64.0f;
    *panel.As<u64>(0x20) = 0xAABBCCDDEEFF0011;
  }

  Ptr<StatPanelRecord> panel = New<StatPanelRecord>();
};

TEST_F(StatPanel, CreationTakesTheSlotAndStartsSwitchingFromNothing) {
  CreateStatPanel(14, 105, 0x100, 440.0f, 280.0f);
  EXPECT_EQ(MenuSlotTables->updates[105].Load().pc, StatPanelUpdate.pc);
  EXPECT_EQ(MenuSlotTables->draws[105].Load().pc, StatPanelDraw.pc);
  EXPECT_EQ(MenuSlotTables->finals[105].Load().pc, StatPanelFinal.pc);
  EXPECT_EQ(panel->slot, 105);
  EXPECT_EQ(panel->kind, 14);
  EXPECT_EQ(panel->shoulder_buttons, 0);  // Only the low byte.
  EXPECT_EQ(panel->switching, 1);
  EXPECT_EQ(panel->list_present[0], 1);
  EXPECT_EQ(panel->list_present[1], 1);
  EXPECT_EQ(HostFloat(panel->right_x), 440.0f);
  EXPECT_EQ(HostFloat(panel->y), 280.0f);
  EXPECT_EQ(HostFloat(panel->first_y), 280.0f);
  EXPECT_THAT(HostFloats(panel->colour, 4), ElementsAre(210.0f, 210.0f, 210.0f, 0.0f));
  // Only two bytes change: the lowest from 0x11 to 0x48, and the fifth from 0xDD to 0.
  EXPECT_EQ(*panel.As<u64>(0x20), 0xAABBCC00EEFF0048u);
  StatPanelSetRightX(300.0f);
  EXPECT_EQ(HostFloat(panel->right_x), 300.0f);
}

TEST_F(StatPanel, ASwitchFadesOverAndCopiesTheNewRecordsOverTheOld) {
  CreateStatPanel(14, 105, 0, 440.0f, 280.0f);
  const Ptr<u8> pair1 = Ptr<u8>(0x48F168);
  const Ptr<u8> pair14 = (&StatKind14Pair).As<u8>();
  // Each pair is the old record followed by the new one, 160 bytes each for kind 1 and 144 for
  // kind 14. Only the new halves are filled, so any value found in an old half was copied there.
  for (u32 i = 0; i < 160; ++i) pair1[160 + i] = static_cast<u8>(i + 1);
  for (u32 i = 0; i < 144; ++i) pair14[144 + i] = static_cast<u8>(200 - i);
  pair14[288] = 99;  // What follows the last pair is not copied.

  StatPanelUpdate(105);
  EXPECT_EQ(HostFloat(panel->alphas[1]), 64.0f);
  EXPECT_EQ(pair1[0], 0);
  StatPanelUpdate(105);  // 128 reached and list 0 at 0: the switch completes.
  EXPECT_EQ(panel->switching, 0);
  // The incoming list's 128 passes to list 0 and list 1 starts again from 0, so list 0 is the
  // settled one between switches.
  EXPECT_EQ(HostFloat(panel->alphas[0]), 128.0f);
  EXPECT_EQ(HostFloat(panel->alphas[1]), 0.0f);
  EXPECT_EQ(pair1[0], 1);
  EXPECT_EQ(pair1[159], 160);
  EXPECT_EQ(pair14[143], 57);
  EXPECT_EQ(pair14[144 + 144], 99);
  EXPECT_EQ(pair14[0], 200);

  // Down held asks for the next switch; it starts when the kind record is in.
  MenuInputBlock[0]->held = 0x40;
  // At step 30 the request is only remembered. At 100 the switch starts and makes its first step
  // in the same call: 128 - 32 = 96.
  MenuScreenStep = 30;
  StatPanelUpdate(105);
  EXPECT_EQ(panel->switch_requested, 1);
  EXPECT_EQ(panel->switching, 0);
  MenuScreenStep = 100;
  StatPanelUpdate(105);
  EXPECT_EQ(panel->switching, 1);
  EXPECT_EQ(HostFloat(panel->alphas[0]), 96.0f);
}

TEST_F(StatPanel, ShoulderButtonsAskOnlyWhenEnabledAndNotWhileADialogIsOpen) {
  CreateStatPanel(14, 105, 0, 440.0f, 280.0f);
  MenuInputBlock[0]->held = 0x800;
  StatPanelUpdate(105);
  EXPECT_EQ(panel->switch_requested, 0);
  // Creation with 0 left the flag off, which is why the first press was ignored; the same press is
  // now stopped by the dialog alone.
  panel->shoulder_buttons = 1;
  MenuDialogOpen = 1;
  StatPanelUpdate(105);
  EXPECT_EQ(panel->switch_requested, 0);
  EXPECT_EQ(panel->frame_count, 1u);  // Counted in the first call only.
  MenuDialogOpen = 0;
  MenuInputBlock[0]->held = 0x400;
  StatPanelUpdate(105);
  EXPECT_EQ(panel->switch_requested, 1);
}

TEST_F(StatPanel, LeavingFadesBothListsOutAndTheFinalPassFreesTheSlot) {
  CreateStatPanel(14, 105, 0, 440.0f, 280.0f);
  // The unequal values show the floor: 100 - 64 = 36, while 10 - 64 is held at 0.
  panel->alphas[0] = 100.0f;
  panel->alphas[1] = 10.0f;
  MenuLeaveRequest = 1;
  StatPanelUpdate(105);
  EXPECT_EQ(HostFloat(panel->alphas[0]), 36.0f);
  EXPECT_EQ(HostFloat(panel->alphas[1]), 0.0f);
  // List 0 still stands at 36, so no release has been requested and the final pass must leave the
  // slot alone.
  StatPanelFinal(105);
  EXPECT_TRUE(MenuSlotTables->draws[105].Load());
  StatPanelUpdate(105);
  EXPECT_EQ(panel->release_requested, 1);
  // The argument is 0, yet slot 105 is freed: the routine goes by the slot kept in the record.
  StatPanelFinal(0);
  EXPECT_FALSE(MenuSlotTables->updates[105].Load());
  EXPECT_FALSE(MenuSlotTables->draws[105].Load());
  EXPECT_FALSE(MenuSlotTables->finals[105].Load());
}

TEST_F(StatPanel, TheDrawShowsEachListThatIsPresentAndVisible) {
  const auto& packets = Stub(EmitGsRegisterPacket);
  Stub(EmitDmaRetTag);
  std::vector<float> alphas;
  // The alpha is read during the call, because both lists are drawn through the one colour in the
  // record.
  const auto& lists = Stub(
      DrawStatList, [&](i32, i32, Ptr<char>) { alphas.push_back(HostFloat(panel->colour[3])); });
  CreateStatPanel(3, 105, 0, 440.0f, 280.0f);
  panel->alphas[0] = 128.0f;
  panel->alphas[1] = 0.0f;
  // A wrong height, to show that the draw starts again from first_y, 280.
  panel->y = 1.0f;
  StatPanelDraw(105);
  panel->alphas[1] = 20.0f;
  StatPanelDraw(105);
  // With -1 list 0 counts as absent although its alpha is still 128. The three draws thus show
  // list 0, then both, then list 1: four calls in all.
  panel->list_present[0] = -1;
  StatPanelDraw(105);
  EXPECT_THAT(
      lists,
      ElementsAre(FieldsAre(3, 0, Ptr<char>(0x1D09430)), FieldsAre(3, 0, Ptr<char>(0x1D09430)),
                  FieldsAre(3, 1, Ptr<char>(0x1D09430)), FieldsAre(3, 1, Ptr<char>(0x1D09430))));
  EXPECT_THAT(alphas, ElementsAre(128.0f, 128.0f, 20.0f, 20.0f));
  EXPECT_EQ(HostFloat(panel->y), 280.0f);
  EXPECT_EQ(packets.size(), 3u);
  EXPECT_THAT(packets.front(), FieldsAre(0x47u, 0x30000u, 5u, 1u));
}

TEST_F(StatPanel, ALineEndsOnTheRightEdgeAfterItsShadow) {
  struct Pass {
    float x, y;
    u8 blend;
  };
  std::vector<Pass> passes;
  // Copies the values at the time of each call, so the two passes can be compared afterwards.
  Stub(MenuStringSpanGrouping, [&](Ptr<MenuStringParams> p) {
    passes.push_back({HostFloat(p->x), HostFloat(p->y), p->blend_selectors});
    return 0;
  });
  CreateStatPanel(3, 105, 0, 440.0f, 280.0f);
  const Ptr<char> text = NewBytes(8).As<char>();
  text[0] = 'A';
  text[1] = 'I';  // 12 and 4 pixels.
  panel->text = text.As<u8>();
  StatPanelDrawLine();
  ASSERT_EQ(passes.size(), 2u);
  // The text is 12 + 4 = 16 pixels wide, so it starts at 440 - 16 = 424; the shadow goes first,
  // one pixel right and down. The next line then lies 16 lower, at 296.
  EXPECT_EQ(passes[0].x, 425.0f);
  EXPECT_EQ(passes[0].y, 281.0f);
  EXPECT_EQ(passes[0].blend, 0x42);
  EXPECT_EQ(passes[1].x, 424.0f);
  EXPECT_EQ(passes[1].y, 280.0f);
  EXPECT_EQ(passes[1].blend, 0x48);
  EXPECT_EQ(HostFloat(panel->y), 296.0f);
}

// Each kind's group of lines and, where the list's own record picks one, its formatter; a list
// ends at the first line the formatter refuses, or after six.
TEST_F(StatPanel, EachKindDrawsThroughItsGroupsFormatter) {
  const u32 groups[] = {0x255734, 0x255774, 0x2557B4, 0x2558A4, 0x255914,
                        0x255954, 0x255994, 0x2559D4, 0x255A14, 0x255A54,
                        0x255BAC, 0x255D00, 0x255D3C, 0x255DD4, 0x255DD4};
  // The table is indexed by the kind itself, 0 to 14; the last two kinds share one group.
  for (i32 k = 0; k < 15; ++k) JumpTable[k] = groups[k];
  const Ptr<CaptionTextBlock> record = New<CaptionTextBlock>();
  for (i32 k = 0; k < 16; ++k) NextCaptionTable[k] = record;
  i32 granted = 2;
  std::vector<std::string> used;
  const auto formatter = [&](const char* name) {
    return [&, name](i64 line, i32 list, Ptr<PartRecord> r, Ptr<char> text) {
      EXPECT_EQ(list, 1);
      EXPECT_EQ(r.address, record.address);
      EXPECT_EQ(text.address, 0x1D09430u);
      if (line == 0) used.push_back(name);
      return line < granted ? 1 : 0;
    };
  };
  Stub(FormatStatLine04, formatter("04"));
  Stub(FormatStatLine14, formatter("14"));
  Stub(FormatStatLine26, formatter("26"));
  Stub(FormatStatLine27, formatter("27"));
  const auto& pairs = Stub(FormatStatLine17, [&](i64, i32, Ptr<PartRecord>, Ptr<char>, Ptr<u8> p) {
    used.push_back("17@" + std::to_string(p.address));
    return 0;
  });
  const auto& drawn = Stub(StatPanelDrawLine);
  const Ptr<char> buffer(0x1D09430);
  // List 1 reads the second record of a pair, here 192 bytes in; the byte set there picks the
  // formatter.
  const Ptr<u8> list1 = Ptr<u8>(0x48F408 + 192);
  list1[136] = 1;
  DrawStatList(2, 1, buffer);  // Pair 3's byte 1.
  Ptr<u8>(0x48FD48 + 160)[128] = 5;
  DrawStatList(9, 1, buffer);
  Ptr<u8>(0x48FD48 + 160)[128] = 7;  // No formatter for it.
  DrawStatList(9, 1, buffer);
  Ptr<u8>(0x48FE88 + 160)[129] = 1;
  DrawStatList(10, 1, buffer);
  DrawStatList(12, 1, buffer);  // Pair 13's byte 0.
  // More than a list may hold, so the limit of six has to end it.
  granted = 9;
  DrawStatList(14, 1, buffer);
  DrawStatList(15, 1, buffer);     // Past the kinds.
  DrawStatList(0x180, 1, buffer);  // Only the low byte counts.
  EXPECT_THAT(used, ElementsAre("04", "14", "17@" + std::to_string(0x48FE88), "26", "27"));
  // Two lines each from formatters 04, 14 and 26, then six from 27. Formatter 17 refuses its first
  // line, and the other calls reach no formatter.
  EXPECT_EQ(drawn.size(), 2u + 2u + 2u + 6u);
  EXPECT_EQ(pairs.size(), 1u);
}

}  // namespace
}  // namespace lifted
