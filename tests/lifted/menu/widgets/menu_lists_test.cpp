/*
 * Checks the smaller list of bars, in which the cursor entry of the list's group picks the bar to
 * highlight. Creation lays the bars out and lights one; each update ramps or pulses the selected
 * bar and fades the others, unless a close or a global request makes the whole list fade. Drawing
 * goes by the lit flags and builds a bar from a body and two end caps. A list that has faded out
 * is freed within the same frame, which also empties its slot entries.
 */
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "support/game/menu_windows.h"

namespace lifted {
namespace {

class MenuListTest : public WindowTest {
 protected:
  MenuListTest() {
    Stub(RoundUpMultiple, [](u32 value, u32 multiple) {
      // Rounding 20 up to a multiple of 16 gives 20 + 16 - 4 = 32, while 32 stays 32. The multiple
      // must not be 0, as the remainder is taken by it.
      return value % multiple == 0 ? value : value + multiple - value % multiple;
    });
    // Five records of 1232 bytes make up the 6160.
    EXPECT_EQ(InitMenuListPool(area_), 6160);
    MenuListFadeStep = 16.0f;
    MenuListPulseStep = 16.0f;
  }

  // Three bars side by side, 100..300 by 40..72 and then 250 further on each, in slot 30.
  Ptr<MenuListParams> Params(i32 count = 3) {
    const Ptr<MenuListParams> params = NewBytes(0x40).As<MenuListParams>();
    PlantFloats(params, {100, 40, 300, 72, 250});
    params->count = count;
    // With -1 no bar has a gap in front of it.
    params->first_gap_index = -1;
    params->second_gap_index = -1;
    params->slot_request = 30;
    // The group is the index into MenuCursorTable, which is why the tests move the selection
    // through entry 2.
    params->group = 2;
    return params;
  }
  static Ptr<MenuListRecord> List(i32 p) { return MenuListPool[p]; }
  static std::vector<F32> Alphas(Ptr<MenuListRecord> list) {
    std::vector<F32> alphas;
    for (i32 j = 0; j < list->count; ++j) alphas.push_back(list->bars[j]->alpha);
    return alphas;
  }
  static std::vector<F32> Floats(std::initializer_list<double> values) {
    std::vector<F32> floats;
    for (const double value : values) floats.push_back(GuestFloat(value));
    return floats;
  }

  // Starting 8 bytes in and rounding up by 8 more uses up exactly the 16 spare bytes.
  const Ptr<void> area_ = NewBytes(6160 + 16).As<void>(8);  // not aligned: the pool is
};

TEST_F(MenuListTest, ThePoolLiesAlignedAndAListsBarsAreLaidOutWithTheirGaps) {
  EXPECT_EQ(List(0).address, area_.address + 8);
  EXPECT_EQ(List(4).address, area_.address + 8 + 4 * 1232);
  const Ptr<MenuListParams> params = Params(4);
  params->first_gap = 5.0f;
  params->second_gap = 7.0f;
  params->first_gap_index = 2;
  params->second_gap_index = 2;
  params->layout = 1;
  params->step = 50.0f;
  CreateMenuList(params);
  const Ptr<MenuListRecord> list = List(0);
  EXPECT_EQ(list->id, 30);
  EXPECT_EQ(MenuSlotTables->draws[30].Load().pc, DrawMenuList.pc);
  // With layout 1 the step runs downwards: bar 2 lies at 40 + 2 * 50 + 5 + 7 = 152, and bar 3
  // keeps the shift.
  const double tops[] = {40, 90, 152, 202};  // both gaps in front of bar 2
  for (i32 j = 0; j < 4; ++j) {
    // The record holds only the body of a bar, 32 in from each end of 100..300, which leaves room
    // for the caps.
    EXPECT_EQ(Rectangle(list->bars[j]), Floats({132, tops[j], 268, tops[j] + 32})) << j;
    EXPECT_EQ(list->bars[j]->blend & 0xFF, 0x48u);
    EXPECT_EQ(list->bars[j]->u0, 32);
  }
  EXPECT_THAT(std::vector<u8>({list->lit[0], list->lit[1], list->lit[2]}), ElementsAre(1, 0, 0));
}

TEST_F(MenuListTest, TheSelectedBarRampsToFullStrengthThenPulsesBetween64And128) {
  CreateMenuList(Params());
  const Ptr<MenuListRecord> list = List(0);
  MenuCursorTable[2] = 1;
  // The ramp climbs by 32 a frame; once at 128 the pulse takes over with its step of 16 and turns
  // at 64 and 128.
  const double bar1[] = {32, 64, 96, 128, 112, 96, 80, 64, 80, 96, 112, 128, 112};
  for (const double alpha : bar1) {
    UpdateMenuList(30);
    EXPECT_EQ(list->bars[1]->alpha, GuestFloat(alpha));
  }
  EXPECT_EQ(list->lit[1], 1);
  EXPECT_EQ(list->lit[0], 0);  // bar 0, lit at creation, went out at once

  MenuCursorTable[2] = 2;  // bar 1 fades by the highlight step, bar 2 ramps from where it is
  UpdateMenuList(30);
  // Bar 1 stood at 112 and loses 32, while bar 2 gains 32 from 0.
  EXPECT_EQ(Alphas(list), Floats({0, 80, 32}));
  EXPECT_EQ(list->full_strength, 0);
  for (i32 i = 0; i < 3; ++i) UpdateMenuList(30);
  // Bar 1 had 80 left, less than three steps of 32, and stops at 0 rather than going below it; its
  // lit flag goes out too.
  EXPECT_EQ(Alphas(list), Floats({0, 0, 128}));
  EXPECT_EQ(list->lit[1], 0);
}

TEST_F(MenuListTest, AClosedListFadesOutAndIsFreedInTheFrameItsLastBarReachesZero) {
  CreateMenuList(Params());
  CreateMenuList(Params());  // slot 30 is taken: no second list
  EXPECT_EQ(List(1)->in_use, 0);
  const Ptr<MenuListRecord> list = List(0);
  MenuCursorTable[2] = 0;
  for (i32 i = 0; i < 2; ++i) RunFrame();
  EXPECT_EQ(Alphas(list), Floats({64, 0, 0}));
  EXPECT_EQ(CloseMenuList(30), 1);
  RunFrame();
  // The fade of a closed list takes MenuListFadeStep, 16, so 64 needs four frames to reach 0.
  EXPECT_EQ(Alphas(list), Floats({48, 0, 0}));
  EXPECT_EQ(FindMenuList(30), 1);
  for (i32 i = 0; i < 2; ++i) RunFrame();
  EXPECT_EQ(FindMenuList(30), 1);
  RunFrame();  // 16 to 0: done, and freed in the same frame's final pass
  EXPECT_EQ(list->done, 1);
  // A search that finds no list answers -1, while the list in place 0 answered 1.
  EXPECT_EQ(FindMenuList(30), -1);
  EXPECT_FALSE(MenuSlotTables->updates[30].Load());
  EXPECT_EQ(CloseMenuList(30), 0);
}

TEST_F(MenuListTest, TheLeaveRequestFadesOnlyWhileItStandsAndTheFadeAllWordForGood) {
  CreateMenuList(Params());
  const Ptr<MenuListRecord> list = List(0);
  MenuCursorTable[2] = 0;
  for (i32 i = 0; i < 4; ++i) UpdateMenuList(30);
  MenuLeaveRequest = 1;
  UpdateMenuList(30);
  // Four ramp steps brought the bar to 128, and the request takes 16 off.
  EXPECT_EQ(list->bars[0]->alpha, GuestFloat(112));
  MenuLeaveRequest = 0;
  UpdateMenuList(30);  // the pulse takes up again, falling
  EXPECT_EQ(list->bars[0]->alpha, GuestFloat(96));
  MenuFadeAllLists = 1;
  UpdateMenuList(30);
  MenuFadeAllLists = 0;
  UpdateMenuList(30);
  EXPECT_EQ(list->bars[0]->alpha, GuestFloat(64));
  // Pulse and fade both step by 16 here, so 80 to 64 would fit either; the flag shows that the
  // fade outlasts the word that started it.
  EXPECT_EQ(list->fading_for_good, 1);
}

TEST_F(MenuListTest, ALitBarIsItsBodyAndTwoCapsAndAShortOneTwoHalves) {
  CreateMenuList(Params(2));
  const Ptr<MenuListRecord> list = List(0);
  // The edges cross, 110 before 90. With a cap of 32 on each side the bar spans 78..122, and the
  // two halves meet in its middle at 100.
  list->bars[1]->x0 = 110.0f;  // shorter than its caps
  list->bars[1]->x1 = 90.0f;
  // Bar 0 is lit from creation, but bar 1 needs its flag set to be drawn. No update has run, so it
  // is the flag and not the alpha that counts.
  list->lit[1] = 1;
  // Copied before the draw, so that an edge or texel the pieces leave changed in the record would
  // show.
  const std::vector<u8> bar = HostBytes(list->bars[0], 96);
  DrawMenuList(30);

  // Three pieces for bar 0 and two for bar 1, at 240 bytes each, then 16 to close the chain.
  ASSERT_EQ(BytesBetween(sub_chain_, MenuSubChain2Ptr), 5 * 240 + 16);
  struct Piece {
    i32 x0, x1, u0, u1;
  };
  const Piece pieces[] = {{132, 268, 32, 64},
                          {100, 132, 0, 32},
                          {268, 300, 64, 96},
                          {78, 100, 0, 32},
                          {100, 122, 64, 96}};
  for (i32 k = 0; k < 5; ++k) {
    const std::vector<DecodedWrite> writes = DecodeGif(sub_chain_.As<void>(240 * k + 32), 13);
    const std::vector<u64> corners = ValuesOf(gs::Reg::kXyzf2, writes);
    const std::vector<u64> texels = ValuesOf(gs::Reg::kUv, writes);
    // Screen positions and texels both count in sixteenths; the texel also has 8 added, half a
    // texel, so 32 becomes 520.
    EXPECT_EQ(gs::Xyzf::Decode(corners[0]).x, static_cast<u32>(0x6C00 + 16 * pieces[k].x0)) << k;
    EXPECT_EQ(gs::Xyzf::Decode(corners[1]).x, static_cast<u32>(0x6C00 + 16 * pieces[k].x1)) << k;
    EXPECT_EQ(gs::Uv::Decode(texels[0]).u, static_cast<u32>(16 * pieces[k].u0 + 8)) << k;
    EXPECT_EQ(gs::Uv::Decode(texels[1]).v, 176u * 16) << k;
  }
  EXPECT_EQ(HostBytes(list->bars[0], 96), bar);  // given back as it was

  HideMenuList(30);
  const Ptr<void> before = MenuSubChain2Ptr;
  DrawMenuList(30);
  EXPECT_EQ(MenuSubChain2Ptr.Load(), before);
}

TEST_F(MenuListTest, OnlyAListInTheFirstFourPlacesAnswersOne) {
  for (i32 p = 0; p < 5; ++p) {
    const Ptr<MenuListParams> params = Params();
    params->slot_request = 40 + p;
    CreateMenuList(params);
  }
  EXPECT_EQ(HideMenuList(43), 1);
  // The fifth list is hidden although the answer is 0, so a caller can't take 0 to mean that
  // nothing was done.
  EXPECT_EQ(HideMenuList(44), 0);
  EXPECT_EQ(List(4)->hidden, 1);
  EXPECT_EQ(ShowMenuList(44), 0);
  EXPECT_EQ(List(4)->hidden, 0);
  DestroyMenuList(42);
  EXPECT_EQ(FindMenuList(42), -1);
  EXPECT_FALSE(MenuSlotTables->draws[42].Load());
}

// The record has room for 12 bars; a 13th would have been laid over the next record.
TEST_F(MenuListTest, ACountBeyondTwelveBarsStaysInsideTheRecord) {
  // A marker in the neighbouring record: it must survive creation, update and drawing, since each
  // of them could run on to a 13th bar.
  List(1)->id = 77;
  CreateMenuList(Params(13));
  EXPECT_EQ(List(1)->id, 77);
  // Index 11 is the last bar the record has room for.
  EXPECT_EQ(List(0)->lit[11], 0);
  UpdateMenuList(30);
  DrawMenuList(30);
  EXPECT_EQ(List(1)->id, 77);
}

}  // namespace
}  // namespace lifted
