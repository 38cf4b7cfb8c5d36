// The two model widget families: created into their slots from a map model or a screen object,
// fading in and out, ending on the 31st closing frame (A) or on the screen's leaving byte (B),
// and drawn twice (A) or once (B).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Both families are driven through the same round of create, update, draw and finish, with widgets
// looked up by slot number. Family A fades the colour of the map entry in place, so the entry's w
// is the live level and a second creation from it starts from the changed value, while family B
// copies its object's colour and fades the copy. A's closing updates are counted and lead to its
// finished byte; B may fade to nothing and still keep its slot until the screen work's leaving
// byte is set. The tests read these levels, the slot tables and the recorded calls.
class ModelWidgets : public GameTest {
 protected:
  ModelWidgets() {
    MenuHeapData3105 = Ptr<void>(0x1500000);
    SpotScreenWorkPointer = New<SpotScreenWork>();
    // The tint's limit is 100, which is not a multiple of 40, so the third step has to be cut
    // short: 40, 80, 100.
    MenuModelWidgetATintStep = 40.0f;
    // Adds the entry number to the pack's address, so the mesh pointers checked below give away
    // the entry that was chosen.
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(entry); });
    entry = &SpotTable[1]->models[2];
    entry->position->Set(1.0f, 2.0f, 3.0f, 4.0f);
    entry->colour->Set(10.0f, 20.0f, 30.0f, 60.0f);
    // A value above 127 tells a signed byte from an unsigned one: read as signed, 200 would become
    // -56 and the mesh would lie below the pack.
    entry->model = 200;
  }
  static Ptr<MenuModelWidgetA> A(i32 n) { return &MenuModelWidgetsA[n]; }
  static Ptr<MenuModelWidgetB> B(i32 n) { return &MenuModelWidgetsB[n]; }
  static Ptr<SpotScreenObject> Object(i32 n) { return &SpotScreenWorkPointer->objects[n]; }
  float Alpha() const { return HostFloat(entry->colour->w); }
  Ptr<MenuModelEntryA> entry;
};

TEST_F(ModelWidgets, WidgetANTakesSlot55PlusNAndStartsItsEntryFromNothing) {
  // With all bits set beforehand, the bytes that creation leaves alone stay 0xFF. Only the lowest
  // byte of each half changes: to 0x48 for blend 1 below, and to 0 above.
  A(24)->alpha = ~u64{0};
  entry->blend = 1;
  CreateMenuModelWidgetA(24, entry);
  EXPECT_EQ(MenuSlotTables->updates[79].Load().pc, 0x21EE70u);
  EXPECT_EQ(MenuSlotTables->draws[79].Load().pc, 0x21F018u);
  EXPECT_EQ(MenuSlotTables->finals[79].Load().pc, 0x21F308u);
  const Ptr<MenuModelWidgetA> widget = A(24);
  EXPECT_EQ(widget->slot, 79);
  EXPECT_EQ(widget->number, 24);
  EXPECT_EQ(widget->entry.Load(), entry);
  EXPECT_EQ(widget->mesh.Load().address, 0x1500000u + 200);  // the model byte is unsigned
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(HostFloat(widget->alpha_target), 60);
  // One thirtieth of the target, 60 / 30, so the fade takes thirty updates each way.
  EXPECT_EQ(HostFloat(widget->alpha_step), 2);
  EXPECT_EQ(HostFloat(widget->tint_limit), 100);
  EXPECT_THAT(HostFloats(widget->tint), ElementsAre(136, 96, 64, 0));
  EXPECT_EQ(widget->alpha, 0xFFFFFF00FFFFFF48u);
  EXPECT_EQ(widget->tint_alpha, 0x48u);
  EXPECT_THAT(HostFloats(widget->direction.As<void>(), 12),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0));
  // A blend byte of 3 keeps the word; the selector picks the other tint.
  SpotNav->model_view_flag = 1;
  entry->blend = 3;
  // Any value unlike the blend words would do here; it must come through unchanged because blend 3
  // selects no word.
  A(0)->alpha = 0x1234;
  CreateMenuModelWidgetA(0, entry);
  EXPECT_EQ(A(0)->alpha, 0x1234u);
  EXPECT_THAT(HostFloats(A(0)->tint, 3), ElementsAre(80, 128, 180));
}

TEST_F(ModelWidgets, WidgetAFadesInHoldsAndEndsOnItsThirtyFirstClosingUpdate) {
  CreateMenuModelWidgetA(3, entry);
  std::vector<float> alphas;
  std::vector<float> tints;
  // The loop runs one update more than the fade needs, so index 29 shows the arrival at 60 and
  // index 30 shows that it stays there.
  for (i32 frame = 0; frame < 31; ++frame) {
    UpdateMenuModelWidgetA(58);
    alphas.push_back(Alpha());
    tints.push_back(HostFloat(A(3)->tint->w));
  }
  EXPECT_EQ(alphas[0], 2);
  EXPECT_EQ(alphas[29], 60);
  EXPECT_EQ(alphas[30], 60);
  EXPECT_EQ(std::vector<float>(tints.begin(), tints.begin() + 4),
            (std::vector<float>{40, 80, 100, 100}));
  MenuLeaveRequest = 1;
  // Thirty closing updates bring the level to 0 but do not finish the widget; one more is needed.
  for (i32 frame = 0; frame < 30; ++frame) UpdateMenuModelWidgetA(58);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(HostFloat(A(3)->tint->w), 0);
  // Withdrawn after 30: held, registered, its tint colour no longer following the selector.
  MenuLeaveRequest = 0;
  SpotNav->model_view_flag = 1;
  // These five updates fall in the middle of a close whose request was taken back. They neither
  // add to the closing count nor refresh the tint, and finishing now does nothing.
  for (i32 frame = 0; frame < 5; ++frame) UpdateMenuModelWidgetA(58);
  FinishMenuModelWidgetA(58);
  EXPECT_EQ(Alpha(), 0);
  EXPECT_THAT(HostFloats(A(3)->tint, 3), ElementsAre(136, 96, 64));
  EXPECT_TRUE(MenuSlotTables->draws[58].Load());
  MenuLeaveRequest = 1;
  // The thirty updates before the hold plus this one make 31, so the count was kept across the
  // hold and not started again.
  EXPECT_EQ(UpdateMenuModelWidgetA(58), 1);
  EXPECT_EQ(A(3)->finished, 1);
  FinishMenuModelWidgetA(58);
  EXPECT_FALSE(MenuSlotTables->updates[58].Load());
  EXPECT_FALSE(MenuSlotTables->draws[58].Load());
  EXPECT_FALSE(MenuSlotTables->finals[58].Load());
  // The record still answers to slot 58 after its table entries were emptied, so updates go on
  // counting until the count stops at 100000.
  A(3)->frames = 99999;
  UpdateMenuModelWidgetA(58);
  UpdateMenuModelWidgetA(58);
  EXPECT_EQ(A(3)->frames, 100000);
}

TEST_F(ModelWidgets, WidgetADrawsItsModelAndThenTheTintedCopyAtTheTintsDepth) {
  MenuModelWidgetATintZ = 9.0f;
  MenuModelWidgetANearDepth = 0.75f;
  entry->blend = 2;
  CreateMenuModelWidgetA(1, entry);
  StubAllBut(DrawMenuModelWidgetA);
  const auto& sevens = Stub(Vu1UploadAt7);
  const auto& projections = Stub(Menu3DProjection);
  std::vector<std::vector<float>> moves;
  // The offset is copied while the call is being made, because the pointer alone would not tell
  // the two passes' positions apart if they shared memory.
  Stub(Vu0MatrixTranslate,
       [&](Ptr<Matrix4>, Ptr<Matrix4>, Ptr<Vec4> offset) { moves.push_back(HostFloats(offset)); });
  const auto& meshes = Stub(DrawMenuModelMeshDirect);
  ForgetStubCalls();
  DrawMenuModelWidgetA(56);
  // Both passes make these ten calls in the same order, with no scaling. Each is preceded by its
  // own upload at 7, the entry's colour first and the widget's tint second.
  const std::vector<std::string> pass = {
      "Menu3DProjection",   "MatrixMultiply",         "Vu0MatrixIdentity", "Vu0MatrixRotateZyx",
      "Vu0MatrixTranslate", "MatrixMultiply",         "MatrixMultiply",    "Vu1UploadAt0",
      "Vu1UploadAt4",       "DrawMenuModelMeshDirect"};
  std::vector<std::string> expected = {"Vu1UploadAt7", "EmitGsRegisterPacket", "Vu1UploadAt8"};
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.push_back("Vu1UploadAt7");
  expected.insert(expected.end(), pass.begin(), pass.end());
  EXPECT_EQ(StubCallNames(), expected);
  EXPECT_EQ(std::get<0>(sevens[0]), (&entry->colour).As<void>());
  EXPECT_EQ(std::get<0>(sevens[1]), (&A(1)->tint).As<void>());
  EXPECT_EQ(moves, (std::vector<std::vector<float>>{{1, 2, 3, 4}, {1, 2, 9, 4}}));
  EXPECT_EQ(std::get<7>(projections[1]), GuestFloat(0.75));
  ASSERT_EQ(meshes.size(), 2u);
  // Blend 2 gives the model 0x42, but the tinted copy takes the widget's separate tint word, which
  // is 0x48 whatever the entry's blend is here.
  EXPECT_EQ(std::get<1>(meshes[0]), 0x42u);
  EXPECT_EQ(std::get<1>(meshes[1]), 0x48u);
}

TEST_F(ModelWidgets, ANumberBeyondEitherPoolOrATakenSlotCreatesNoWidget) {
  const Ptr<u32> before = (&MenuSlotTables->updates[0]).As<u32>() - 1;
  // Slot 55 belongs to widget A 0 and slot 20 to widget B 0. A draw routine in the table is enough
  // to make a slot count as taken.
  MenuSlotTables->draws[55] = MenuSlotRoutine(0x123450);
  MenuSlotTables->draws[20] = MenuSlotRoutine(0x123450);
  CreateMenuModelWidgetA(0, entry);
  CreateMenuModelWidgetB(0, Object(0));
  EXPECT_EQ(*before, 0u);
  EXPECT_FALSE(MenuSlotTables->updates[55].Load());
  EXPECT_FALSE(MenuSlotTables->updates[20].Load());
  EXPECT_EQ(Alpha(), 60);
  // The offsets count 32-bit words: 56 words are the 224 bytes of an A record and 72 words the 288
  // bytes of a B record, so each pointer stands on the first word after its pool.
  const Ptr<u32> past_a = (&MenuModelWidgetsA[kMenuModelWidgetsA - 1]).As<u32>() + 56;
  const Ptr<u32> past_b = (&MenuModelWidgetsB[kMenuModelWidgetsB - 1]).As<u32>() + 72;
  *past_a = 7;
  *past_b = 7;
  CreateMenuModelWidgetA(25, entry);
  CreateMenuModelWidgetB(50, Object(0));
  EXPECT_EQ(*past_a, 7u);
  EXPECT_EQ(*past_b, 7u);
  EXPECT_FALSE(MenuSlotTables->updates[80].Load());
  EXPECT_FALSE(MenuSlotTables->updates[70].Load());
  // A slot that no widget holds draws nothing.
  const auto& sevens = Stub(Vu1UploadAt7);
  // Slot 23 is below A's first slot, 55, and in B's range it would be widget 3, which was not
  // created. The upload at 7 opens a draw in either family, so its absence shows that nothing was
  // drawn.
  DrawMenuModelWidgetA(23);
  DrawMenuModelWidgetB(23);
  EXPECT_TRUE(sevens.empty());
}

TEST_F(ModelWidgets, WidgetBNTakesSlot20PlusNAndFadesItsObjectToItsTarget) {
  Object(4)->kind = 2;
  Object(4)->blend = 0;
  Object(4)->colour->Set(5.0f, 6.0f, 7.0f, 30.0f);
  Object(4)->position->Set(1.0f, 2.0f, 3.0f);
  // Blend 0 puts 0x44 in the lowest byte and creation clears the lowest byte of the upper half;
  // the rest of these ones must survive.
  B(49)->alpha = ~u64{0};
  CreateMenuModelWidgetB(49, Object(4));
  EXPECT_EQ(MenuSlotTables->updates[69].Load().pc, 0x21F740u);
  EXPECT_EQ(MenuSlotTables->draws[69].Load().pc, 0x21F820u);
  EXPECT_EQ(MenuSlotTables->finals[69].Load().pc, 0x21F9B8u);
  const Ptr<MenuModelWidgetB> widget = B(49);
  EXPECT_EQ(widget->slot, 69);
  EXPECT_EQ(widget->number, 49);
  // Entry 2 matches the object's kind, and neither the widget's number 49 nor the object's number
  // 4.
  EXPECT_EQ(widget->mesh.Load().address, 0x1500000u + 2);
  EXPECT_EQ(widget->alpha, 0xFFFFFF00FFFFFF44u);
  EXPECT_THAT(HostFloats(widget->colour), ElementsAre(5, 6, 7, 0));
  EXPECT_THAT(HostFloats(&Object(4)->position, 3), ElementsAre(1, 2, 3));  // not a marker
  std::vector<float> alphas;
  // The object's level of 30 gives a step of 1, so the thirtieth update arrives and the last two
  // check that it holds.
  for (i32 frame = 0; frame < 32; ++frame) {
    UpdateMenuModelWidgetB(69);
    alphas.push_back(HostFloat(widget->colour->w));
  }
  EXPECT_EQ(alphas[0], 1);
  EXPECT_EQ(alphas[29], 30);
  EXPECT_EQ(alphas[31], 30);
  MenuLeaveRequest = 1;
  for (i32 frame = 0; frame < 40; ++frame) UpdateMenuModelWidgetB(69);
  EXPECT_EQ(HostFloat(widget->colour->w), 0);
  // Unlike A's, this count does not end anything: it passes 31 and the widget stays registered.
  EXPECT_EQ(widget->exit_frames, 40);
  FinishMenuModelWidgetB(69);
  EXPECT_TRUE(MenuSlotTables->draws[69].Load());  // only the leaving byte ends it
  SpotScreenWorkPointer->leaving = 1;
  // The update runs with the leaving byte set before the final routine is called, and after the
  // two all three table entries are empty.
  UpdateMenuModelWidgetB(69);
  FinishMenuModelWidgetB(69);
  EXPECT_FALSE(MenuSlotTables->updates[69].Load());
  EXPECT_FALSE(MenuSlotTables->draws[69].Load());
  EXPECT_FALSE(MenuSlotTables->finals[69].Load());
}

TEST_F(ModelWidgets, TheMarkerStandsAtTheCurrentSpotAndItsCompanionBesideIt) {
  SpotTable[0]->spots[0]->position->Set(10.0f, 20.0f, 30.0f);
  SpotTable[2]->spots[5]->position->Set(110.0f, 220.0f, 330.0f);
  SpotNav->group = 2;
  SpotNav->spot = 5;
  MarkerShiftX = 5.0f;
  MarkerCompanionZ = -7.0f;
  Object(0)->kind = 3;
  Object(0)->position->Set(1.0f, 2.0f, 3.0f);
  // No companion yet: the marker alone moves.
  CreateMenuModelWidgetB(0, Object(0));
  // The marker is moved by the way from spot 0 of group 0 to the current spot. In x that is 1 +
  // (110 - 10) + 5 for the shift = 106, and in z it is 3 + (330 - 30) = 303.
  EXPECT_THAT(HostFloats(&Object(0)->position, 3), ElementsAre(106, 112, 303));
  EXPECT_THAT(HostFloats(B(0)->target, 3), ElementsAre(106, 112, 303));
  Object(1)->kind = 1;
  Object(1)->position->Set(0.5f, 0.5f, 0.5f);
  CreateMenuModelWidgetB(1, Object(1));
  // Creating the companion does not place it. It is the marker's creation that does so, and the
  // marker came first here.
  EXPECT_THAT(HostFloats(&Object(1)->position, 3), ElementsAre(0.5f, 0.5f, 0.5f));
  // A second creation from the same object moves it again.
  MenuSlotTables->draws[20] = nullptr;
  CreateMenuModelWidgetB(0, Object(0));
  EXPECT_THAT(HostFloats(&Object(0)->position, 3), ElementsAre(211, 222, 603));
  // The companion takes the marker's new x and y, but its z is MarkerCompanionZ itself, not an
  // offset from the marker's 603.
  EXPECT_THAT(HostFloats(&Object(1)->position, 3), ElementsAre(211, 222, -7));
}

TEST_F(ModelWidgets, WidgetBDrawsOnePassWithItsColourAndBlend) {
  MenuModelWidgetBNearDepth = 0.25f;
  Object(2)->kind = 4;
  Object(2)->blend = 1;
  Object(2)->position->Set(1.0f, 2.0f, 3.0f);
  CreateMenuModelWidgetB(2, Object(2));
  StubAllBut(DrawMenuModelWidgetB);
  const auto& sevens = Stub(Vu1UploadAt7);
  const auto& projections = Stub(Menu3DProjection);
  const auto& meshes = Stub(DrawMenuModelMeshDirect);
  ForgetStubCalls();
  DrawMenuModelWidgetB(22);
  // One upload at 7 and one mesh call: B sends the widget's faded copy of the colour and has no
  // tinted second pass.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"Vu1UploadAt7", "EmitGsRegisterPacket", "Vu1UploadAt8",
                                      "Menu3DProjection", "MatrixMultiply", "Vu0MatrixIdentity",
                                      "Vu0MatrixRotateZyx", "Vu0MatrixTranslate", "MatrixMultiply",
                                      "MatrixMultiply", "Vu1UploadAt0", "Vu1UploadAt4",
                                      "DrawMenuModelMeshDirect"}));
  EXPECT_EQ(std::get<0>(sevens[0]), (&B(2)->colour).As<void>());
  EXPECT_EQ(std::get<7>(projections[0]), GuestFloat(0.25));
  EXPECT_THAT(meshes, ElementsAre(FieldsAre(B(2)->mesh.Load(), 0x48u)));
}

}  // namespace
}  // namespace lifted
