// The machine model views over the menu frame's slot passes: registration, the frame update, the
// draw routines and their tree walks, and the hand-back of a taken-over slot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives three families of machine model views through the menu frame's slot tables: the screen
// model in slot 12 (family A), its twin for the second player record in slot 13 (family B), and
// the model view (family C) that takes over family A's slot and later gives it back. A queue
// routine registers a view, after which each frame runs its update, draw and final entries,
// sharing state through a work record and the player record. The first tests take the draws down
// and watch fades, glides and spins. The later ones call the draws and tree walks directly over
// hand-built node trees and read the logged mesh calls.
class ModelViews : public GameTest {
 public:
  ModelViews() {
    ScreenModelWorkPointer = New<ScreenModelWork>();
    ScreenModelWorkPointerB = New<ScreenModelWork>();
    ModelViewWorkPointer = New<ModelViewWork>();
    SharedScreenRecordPointer = PlayerData[0];
    // Row 2 is selected both in the record and through CurrentClassFileRow. The two have to name
    // the same row, because some routines are handed the pointer while registration goes through
    // the record.
    PlayerData[0]->class_file_row = 2;
    CurrentClassFileRow = PlayerData[0]->class_file_rows[2];
    // This address is never a real pack. The PackEntryAddress stub below just adds the entry
    // number to it, so a chosen model n reads back as 0x900000 + n.
    MenuPack3000 = Ptr<DataPack>(0x900000);
    PlantFloats(GaragePreviewLighting, {1, 2, 3, 4});
    // The first value is the alpha gained per frame while fading in, the second the alpha lost per
    // frame while fading out.
    PlantFloats(ScreenModelFade, {40, 50});
    PlantFloats(ScreenModelFadeB, {64, 64});
    // In order: the step subtracted from the y angle each frame, the upper bound and what is taken
    // off above it, the lower bound and what is added below it.
    PlantFloats(ScreenModelSpin, {0.5, 3.0, 6.0, -3.0, 6.0});
    PlantFloats(ScreenModelSpinB, {0.5, 3.0, 6.0, -3.0, 6.0});
    // The step is subtracted here too, so a negative one turns the model by +1 a frame.
    PlantFloats(ModelViewSpin, {-1.0, 3.0, 6.0, -3.0, 6.0});
    // The added 0x100 puts a bit above the low byte, which shows whether the caller cuts the class
    // down to a byte.
    classes = &Stub(ComputeRecordClassCopy, [](Ptr<i32> row) { return row[0] + 0x100; });
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    // The walks are tried on their own; here they are taken down.
    body = &Stub(BuildScreenModelNodeMatrices);
    Stub(BuildScreenModelPartMatrices);
    Stub(BuildModelViewNodeMatrices);
    Stub(BuildModelViewPartMatrices);
  }

  // The update, draw and final passes of one menu frame, over the slots that have a draw.
  static void Frame() {
    // Each pass runs over the whole table before the next one starts, and tests the draw entry
    // afresh. A view that clears its draw in one pass is therefore skipped by the passes after it.
    for (i32 s = 0; s < kMenuSlots; ++s) {
      if (MenuSlotTables->draws[s]) MenuSlotTables->updates[s](s);
    }
    for (i32 s = 0; s < kMenuSlots; ++s) {
      if (MenuSlotTables->draws[s]) MenuSlotTables->draws[s](s);
    }
    for (i32 s = 0; s < kMenuSlots; ++s) {
      if (MenuSlotTables->draws[s]) MenuSlotTables->finals[s](s);
    }
  }

  static float Alpha(Ptr<ScreenModelWork> work) { return HostFloat(work->alpha); }

  // Both pointers refer to the call logs of stubs set up in the constructor. The logs grow through
  // a whole test, so counts and positions in them are cumulative.
  const Calls<Ptr<i32>>* classes;
  const Calls<Ptr<MenuModelNode>, Ptr<Matrix4>, Ptr<PlayerDataRecord>, Ptr<i32>,
              Ptr<ScreenModelWork>>* body;
};

// With the draw routines stubbed, a frame exercises just the update and final passes. The slot
// tables can still be compared with the routines' own addresses.
class ModelViewsNoDraw : public ModelViews {
 public:
  ModelViewsNoDraw() {
    Stub(DrawScreenModel);
    Stub(DrawScreenModelB);
    Stub(DrawModelView);
  }
};

TEST_F(ModelViewsNoDraw, AScreenModelRegistersInSlot12AndTakesTheModelOfTheCurrentEntry) {
  // The class has to be in the row before queueing, since registration itself looks it up and
  // picks the model.
  PlayerData[0]->class_file_rows[2][0] = 7;
  QueueScreenModel(-1);
  EXPECT_EQ(MenuSlotTables->updates[12].Load(), UpdateScreenModel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), DrawScreenModel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->finals[12].Load(), ScreenModelFinal.As<void(i32)>());
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  EXPECT_EQ(PlayerData[0]->model_slot, 12);
  EXPECT_EQ(work->part_source, -1);
  // The fourth component starts at 0, so the model is invisible until its fade has run.
  EXPECT_EQ(HostFloats(work->colour), (std::vector<float>{128, 128, 128, 0}));
  EXPECT_EQ(HostFloats(work->light_matrix, 4), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(work->alpha_blend, 0x44u);
  EXPECT_EQ(HostFloats(PlayerData[0]->preview_offset), (std::vector<float>{0, -2, 22, 1}));
  EXPECT_EQ(HostFloats(PlayerData[0]->preview_angles), (std::vector<float>{0, 0, 0, 1}));
  // The entry at +0x8000 + 2 * 60 gives class 0x107, cut to a byte.
  EXPECT_THAT(*classes, ElementsAre(FieldsAre(Ptr<i32>(
                            Ptr<PlayerDataRecord>(PlayerData[0]).address + 0x8000 + 120))));
  EXPECT_EQ(PlayerData[0]->row_class, 7);
  // The pack entry is taken with the cut class: 0x900000 + 7, not 0x900000 + 0x107.
  EXPECT_EQ(PlayerData[0]->unkA378, 0x900007u);
}

// A filled draw entry is what marks a slot as taken. The refusal must come before any side effect:
// the tables, the work record and the class lookup are all left untouched.
TEST_F(ModelViewsNoDraw, WithItsSlotTakenNoSecondScreenModelIsRegistered) {
  // Any draw other than the screen model's own would do as the occupant, as long as the test can
  // tell it was not replaced.
  MenuSlotTables->draws[12] = DrawSlidePanel.As<void(i32)>();
  PlayerData[0]->model_slot = 12;
  QueueScreenModel(0);
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), DrawSlidePanel.As<void(i32)>());
  EXPECT_FALSE(MenuSlotTables->updates[12].Load());
  EXPECT_FALSE(MenuSlotTables->finals[12].Load());
  EXPECT_EQ(ScreenModelWorkPointer.Load()->slot, 0);
  EXPECT_TRUE(classes->empty());
}

// Follows one view through its life: fade in, a close input that is ignored twice, then a fade out
// that ends with the slot being emptied.
TEST_F(ModelViewsNoDraw, AScreenModelFadesInThenTheCloseInputFadesItOutAndItLeavesItsSlot) {
  QueueScreenModel(-1);
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  MenuInputBlock[0]->all = u64{1} << 30;  // held from the first frame: not read in it
  std::vector<float> alphas;
  for (i32 frame = 0; frame < 3; ++frame) {
    // The input is released before the second frame, so the fade in is not cut short by a button
    // that was merely still held.
    if (frame == 1) MenuInputBlock[0]->all = 0;
    Frame();
    alphas.push_back(Alpha(work));
  }
  EXPECT_EQ(alphas, (std::vector<float>{40, 80, 120}));
  Frame();
  // 120 + 40 would be 160, so the fade in is held at its ceiling of 128.
  EXPECT_EQ(Alpha(work), 128.0f);
  MenuScreenStates->unk09[2] = 1;  // a screen state keeps the model open
  MenuInputBlock[0]->all = u64{1} << 30;
  Frame();
  EXPECT_EQ(work->close_state, 0);
  MenuScreenStates->unk09[2] = 0;
  alphas.clear();
  for (i32 frame = 0; frame < 3; ++frame) {
    // The input is read and acted on in the same frame, so the first pass through this loop
    // already lowers the alpha.
    Frame();
    alphas.push_back(Alpha(work));
  }
  // 128 - 50 = 78, 78 - 50 = 28, and 28 - 50 is held at 0. Reaching 0 is also what lets the view
  // leave its slot in that frame.
  EXPECT_EQ(alphas, (std::vector<float>{78, 28, 0}));
  EXPECT_EQ(work->closed, 1);
  EXPECT_FALSE(MenuSlotTables->draws[12].Load());
  EXPECT_FALSE(MenuSlotTables->updates[12].Load());
  // Three frames of fading in, one at full alpha, one with the close blocked and three fading out
  // make eight.
  EXPECT_EQ(work->update_count, 8u);
  // Each frame built the body from the first node of the model chosen that frame.
  EXPECT_EQ(body->size(), 8u);
  // The row's class word is 0, so the stub gives 0x100, the byte is 0 and the model is the pack's
  // own address. Its first node lies 16 bytes in.
  EXPECT_THAT(body->back(),
              FieldsAre(Ptr<MenuModelNode>(0x900000 + 16), testing::_,
                        Ptr<PlayerDataRecord>(PlayerData[0]), Ptr<i32>(CurrentClassFileRow), work));
}

// Fading out and closing are separate requests. A plain fade out leaves an invisible view in its
// slot, and it takes a close to free the slot.
TEST_F(ModelViewsNoDraw, AFadeOutOfState2StaysRegisteredUntilAClose) {
  QueueScreenModel(-1);
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  work->alpha = 60.0f;
  // A count above 0 puts the view past its first frame.
  work->update_count = 5;
  FadeOutScreenModel();
  Frame();
  Frame();
  // The two frames take the alpha from 60 to 10 and then to 0, where it is held.
  EXPECT_EQ(Alpha(work), 0.0f);
  EXPECT_EQ(work->closed, 0);
  EXPECT_TRUE(MenuSlotTables->draws[12].Load());
  CloseScreenModel();
  Frame();
  EXPECT_FALSE(MenuSlotTables->draws[12].Load());
}

TEST_F(ModelViewsNoDraw, TheCountStopsAt100000AndTheSpinIsWrappedOncePerFrame) {
  QueueScreenModel(-1);
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointer;
  work->update_count = 99999;
  // The angle is set after queueing because registration resets the preview angles.
  PlayerData[0]->preview_angles->y = -9.0f;
  Frame();
  EXPECT_EQ(work->update_count, 100000u);
  EXPECT_EQ(HostFloat(PlayerData[0]->preview_angles->y), -3.5f);  // -9.5 + 6, still below -3
  Frame();
  EXPECT_EQ(work->update_count, 100000u);
  // -3.5 - 0.5 = -4 is below the bound of -3, so 6 is added once more and the angle is back in
  // range.
  EXPECT_EQ(HostFloat(PlayerData[0]->preview_angles->y), 2.0f);
}

TEST_F(ModelViewsNoDraw, TheGlideStopsOnItsTargetEitherWay) {
  struct Case {
    float x, target, step;
    u8 rising;
    std::vector<float> xs;
  };
  // Family A's step is a positive size and the rising flag gives the direction. A step past the
  // target lands on it: 4 + 2 = 6 becomes 5. Starting on the target must not move the model either
  // way.
  const Case cases[] = {{0, 5, 2, 1, {2, 4, 5, 5}},
                        {0, -5, 2, 0, {-2, -4, -5, -5}},
                        {5, 5, 2, 1, {5, 5, 5, 5}},
                        {5, 5, 2, 0, {5, 5, 5, 5}}};
  for (const Case& c : cases) {
    QueueScreenModel(-1);
    // These values go in after the queue call, which writes its own preview offset into the
    // record.
    PlayerData[0]->preview_offset->x = GuestFloat(c.x);
    PlayerData[0]->glide_target = GuestFloat(c.target);
    PlayerData[0]->glide_step = GuestFloat(c.step);
    PlayerData[0]->glide_rising = c.rising;
    std::vector<float> xs;
    for (i32 frame = 0; frame < 4; ++frame) {
      Frame();
      xs.push_back(HostFloat(PlayerData[0]->preview_offset->x));
    }
    EXPECT_EQ(xs, c.xs) << c.x << " to " << c.target;
    // The slot must be emptied here, or the next case's queue call would find it taken and
    // register nothing.
    RemoveScreenModel();
  }
}

// Family B works on the second player record and its own work record, with the position and angles
// supplied by the caller.
TEST_F(ModelViewsNoDraw, FamilyBFadesTheSecondRecordsModelAndReportsEveryClose) {
  const Ptr<F32> position = New<F32>(3);
  const Ptr<F32> angles = New<F32>(3);
  PlantFloats(position, {1, 2, 3});
  PlantFloats(angles, {0.5, 0, 0});
  PlayerData[1]->class_file_row = 1;
  PlayerData[1]->class_file_rows[1][0] = 3;
  QueueScreenModelB(position, angles);
  const Ptr<ScreenModelWork> work = ScreenModelWorkPointerB;
  EXPECT_EQ(MenuSlotTables->draws[13].Load(), DrawScreenModelB.As<void(i32)>());
  // The source is the index of the second record, which is where the part matrices later look up
  // their entry word.
  EXPECT_EQ(work->part_source, 1);
  // The caller passes three floats and registration adds the fourth component of 1.
  EXPECT_EQ(HostFloats(PlayerData[1]->preview_offset), (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(PlayerData[1]->unkA378, 0x900003u);
  // One fade-in frame brings the alpha to 64, just enough for a single fade-out step of 64 to end
  // the view.
  Frame();
  MenuScreenStates->unk01[0] = 1;  // blocks family A's close input, not family B's
  MenuInputBlock[0]->all = u64{1} << 30;
  Frame();
  EXPECT_EQ(work->close_state, 1);
  EXPECT_FALSE(MenuSlotTables->draws[13].Load());  // 64 - 64 reaches 0 in that frame
  EXPECT_EQ(work->closed, 1);
}

TEST_F(ModelViewsNoDraw, AModelViewTakesTheSlotAndHandsItBackWithTheNextGlide) {
  QueueScreenModel(-1);
  PlayerData[0]->preview_offset->x = 0.0f;
  // The arguments after the first are the view's own target and step, then the target and step
  // that the screen model is to glide with once it has its slot back.
  QueueModelView(1, -4.0f, -1.5f, 6.0f, 0.5f);
  const Ptr<ModelViewWork> view = ModelViewWorkPointer.Load().As<ModelViewWork>();
  // The target of -4 lies below the model's x of 0, so the glide is a falling one.
  EXPECT_EQ(view->glide_rising, 0);
  EXPECT_EQ(HostFloats(view->colour), (std::vector<float>{128, 128, 128, 128}));
  // The displaced draw is kept in the record, so that the slot can be restored when the view ends.
  EXPECT_EQ(PlayerData[0]->parked_draw.Load(), DrawScreenModel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), DrawModelView.As<void(i32)>());
  // Falling, family C adds its step: a negative step reaches the target and holds.
  std::vector<float> xs;
  for (i32 frame = 0; frame < 4; ++frame) {
    Frame();
    xs.push_back(HostFloat(PlayerData[0]->preview_offset->x));
  }
  // The third step would reach -4.5 and is held at the target of -4.
  EXPECT_EQ(xs, (std::vector<float>{-1.5f, -3.0f, -4.0f, -4.0f}));
  // Four frames take the angle to 1, 2, 3 and 4. The 3 sits on the bound and stays, the 4 is above
  // it and loses 6.
  EXPECT_EQ(HostFloat(PlayerData[0]->preview_angles->y), 4.0f - 6.0f);  // spins by +1 a frame
  EndModelView();
  EndModelView();
  Frame();
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), DrawScreenModel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->updates[12].Load(), UpdateScreenModel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->finals[12].Load(), ScreenModelFinal.As<void(i32)>());
  // The screen model now holds the target passed as the second pair when the view was queued.
  EXPECT_EQ(HostFloat(PlayerData[0]->glide_target), 6.0f);
  Frame();
  // -4 + 0.5 is a single step, so the frame that handed the slot back did not itself move the
  // model.
  EXPECT_EQ(HostFloat(PlayerData[0]->preview_offset->x), -3.5f);
}

TEST_F(ModelViewsNoDraw, AModelViewGlidesUpWhenItsTargetIsAboveTheModel) {
  QueueScreenModel(-1);
  PlayerData[0]->preview_offset->x = 1.0f;
  // A target equal to the model's x does not count as above it, so the comparison is strict.
  QueueModelView(0, 1.0f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(ModelViewWorkPointer.Load().As<ModelViewWork>()->glide_rising, 0);  // not above
  QueueModelView(0, 1.5f, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(ModelViewWorkPointer.Load().As<ModelViewWork>()->glide_rising, 1);
}

// The draw routines and walks over made-up models: calls taken down by name.
class ModelDraws : public ModelViews {
 public:
  ModelDraws() {
    for (const auto upload : {Vu1UploadAt0, Vu1UploadAt4, Vu1UploadAt7, Vu1UploadAt8}) {
      Stub(upload);
    }
    Stub(EmitGsRegisterPacket);
    Stub(EmitDmaCallTag);
    Stub(EmitDmaRetTag);
    Stub(MatrixMultiply);
    meshes = &Stub(DrawMenuModelMesh);
    // Both records carry the same body model, so the draws of families A, B and C can share one
    // tree.
    record->unkA378 = body_model.address;
    PlayerData[1]->unkA378 = body_model.address;
    // Each part model gets a lone root without child or sibling, which makes every part tree small
    // enough to be drawn unless a test builds a larger one.
    for (i32 part = 0; part < 6; ++part) {
      record->block_rows[part]->buffer = part_models[part];
      PlayerData[1]->block_rows[part]->buffer = part_models[part];
      Node(part_models[part], 0x10, 0, 0);
    }
  }
  // Child and sibling are byte offsets from the start of the model, with 0 for none. Nodes lie
  // 0x40 bytes apart from 0x10 on. Despite the field's name, a posed value of 0 is a node with a
  // pose, and kUnposedNode marks one without.
  static Ptr<MenuModelNode> Node(Ptr<u8> model, u32 at, i32 child, i32 sibling, u16 posed = 0) {
    const Ptr<MenuModelNode> node = (model + at).As<MenuModelNode>();
    node->posed = posed;
    node->first_child = child;
    node->next_sibling = sibling;
    return node;
  }
  // The body walks and the part walks taken down, with a machine that carries every part: the
  // part walks' calls of families A and B, and of family C.
  auto StubPartWalksOfEveryPart() {
    Stub(DrawScreenModelBodyTree);
    Stub(DrawModelViewBodyTree);
    // A word of 0 still counts as carried. It is -1 that marks an empty word.
    for (i32 k = 0; k < 15; ++k) CurrentClassFileRow.Load()[k] = 0;
    record->shown_part_bits = 3;
    return std::pair(&Stub(DrawScreenModelPartTree), &Stub(DrawModelViewPartTree));
  }
  // Each walked part as its number and side, 10 n + side.
  static std::vector<i32> PartsWalked(const auto& walks) {
    // Side part 9 on side 1 becomes 91, and part 10, which has the single side 0, becomes 100.
    std::vector<i32> parts;
    for (const auto& call : walks) parts.push_back(std::get<3>(call) * 10 + std::get<4>(call));
    return parts;
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> names = StubCallNames();
    std::erase_if(names, [](const std::string& n) {
      return n == "MatrixMultiply" || n.starts_with("Vu1Upload") || n.starts_with("EmitDma") ||
             n.starts_with("Vu0");
    });
    return names;
  }

  // These members are initialised before the constructor body runs, which is why it can already
  // plant models through them.
  Ptr<PlayerDataRecord> record = PlayerData[0];
  Ptr<u8> body_model = New<u8>(0x400);
  std::vector<Ptr<u8>> part_models = {New<u8>(0x40), New<u8>(0x40), New<u8>(0x40),
                                      New<u8>(0x40), New<u8>(0x40), New<u8>(0x40)};
  // The leading qualification is needed because the method Calls() hides the template of the same
  // name inside this class.
  const ::lifted::Calls<Ptr<MenuModel>, u32, i32, i32, Ptr<u64>, i32>* meshes;
};

TEST_F(ModelDraws, AHiddenScreenModelAppendsNothing) {
  ScreenModelWorkPointer.Load()->hidden = 1;
  ScreenModelWorkPointer.Load()->node_index = 9;
  DrawScreenModel(12);
  EXPECT_TRUE(StubCallNames().empty());
  // The 9 survives, so a hidden view returns before it restarts its node count.
  EXPECT_EQ(ScreenModelWorkPointer.Load()->node_index, 9);
}

TEST_F(ModelDraws, EachFamilyWalksItsCarriedPartsInItsOwnOrder) {
  const auto [a_parts, c_parts] = StubPartWalksOfEveryPart();
  DrawScreenModel(12);
  DrawModelView(12);
  // Family A goes through the parts by number, while family C draws 12 and 13 ahead of 10 and 11.
  EXPECT_EQ(PartsWalked(*a_parts), (std::vector<i32>{90, 91, 100, 110, 120, 130}));
  EXPECT_EQ(PartsWalked(*c_parts), (std::vector<i32>{90, 91, 120, 130, 100, 110}));
  // With the carrier word empty only the third and fourth parts are left.
  CurrentClassFileRow.Load()[2] = -1;
  DrawModelView(12);
  // The log still holds the six walks of the first draw, so the two new ones are at 6 and 7.
  EXPECT_EQ(c_parts->size(), 8u);
  EXPECT_EQ(std::get<3>((*c_parts)[6]), 10);
  EXPECT_EQ(std::get<3>((*c_parts)[7]), 11);
}

TEST_F(ModelDraws, APartWhoseTreeOutgrowsItsBlockIsNotDrawn) {
  const auto [a_parts, c_parts] = StubPartWalksOfEveryPart();
  // The third part is a chain of 21 nodes, the fourth's root its own child.
  const Ptr<u8> third = New<u8>(0x10 + 0x40 * 21);
  // The chain links each node to the next as its child and ends with 0. At 21 nodes it is one
  // longer than a part's matrix block of 20.
  for (u32 n = 0; n < 21; ++n) Node(third, 0x10 + 0x40 * n, n < 20 ? 0x50 + 0x40 * n : 0, 0);
  record->block_rows[2]->buffer = third;
  // A tree that loops has no node count, so it has to be caught by the limit instead of being
  // followed to an end.
  Node(part_models[3], 0x10, 0x10, 0);
  DrawScreenModel(12);
  DrawModelView(12);
  // Parts 10 and 11 are missing, and the parts after them are still walked.
  EXPECT_EQ(PartsWalked(*a_parts), (std::vector<i32>{90, 91, 120, 130}));
  EXPECT_EQ(PartsWalked(*c_parts), (std::vector<i32>{90, 91, 120, 130}));
}

TEST_F(ModelDraws, ABodyDrawWalkEndsAtTheLastSlotOfACyclicTree) {
  // The root is its own child and its own sibling.
  Node(body_model, 0x10, 0x10, 0x10);
  // A first node of -1 switches an attachment off, so the walk counts nodes without drawing
  // meshes.
  for (i32 e = 0; e < 10; ++e) {
    (GarageMachineNodeRanges.As<ModelAttachmentRow>() + record->row_class)->entries[e]->first = -1;
  }
  // The walk continues from the count it finds. Called directly like this, it needs the test to
  // start it at 0.
  ScreenModelWorkPointer.Load()->node_index = 0;
  DrawScreenModelBodyTree((body_model + 0x10).As<MenuModelNode>(), nullptr, 12, record,
                          CurrentClassFileRow, ScreenModelWorkPointer);
  EXPECT_EQ(ScreenModelWorkPointer.Load()->node_index, kModelBodyNodes);
  const Ptr<ModelViewWork> view = ModelViewWorkPointer.Load().As<ModelViewWork>();
  view->node_index = 0;
  DrawModelViewBodyTree((body_model + 0x10).As<MenuModelNode>(), nullptr, 12);
  EXPECT_EQ(view->node_index, kModelBodyNodes);
}

TEST_F(ModelDraws, FamilyBDrawsFromTheSecondTextureBankAndPutsTheBankBack) {
  std::vector<i32> banks;
  Stub(DrawScreenModelBodyTree, [&](Ptr<MenuModelNode>, Ptr<Matrix4>, i32, Ptr<PlayerDataRecord> r,
                                    Ptr<i32>, Ptr<ScreenModelWork> w) {
    banks.push_back(MenuTextureBankSelect);
    EXPECT_EQ(r, PlayerData[1]);
    EXPECT_EQ(w, ScreenModelWorkPointerB.Load());
  });
  // With every word empty the second record carries no parts, which leaves the body walk as the
  // draw to watch.
  for (i32 k = 0; k < 15; ++k) PlayerData[1]->class_file_rows[0][k] = -1;
  DrawScreenModelB(13);
  EXPECT_EQ(banks, (std::vector<i32>{1}));
  // The bank is shared by the menu's drawing, so it must be back at 0 once family B is done.
  EXPECT_EQ(MenuTextureBankSelect, 0);
}

TEST_F(ModelDraws, ABodyNodeDrawsEachAttachmentWhoseKindNodesAndWordsAllow) {
  // Root (node 0) without a pose, then a chain of posed nodes 1 to 11.
  Node(body_model, 0x10, 0x50, 0, kUnposedNode);
  for (u32 n = 1; n <= 11; ++n) Node(body_model, 0x10 + 0x40 * n, n < 11 ? 0x50 + 0x40 * n : 0, 0);
  record->row_class = 1;
  const Ptr<ModelAttachmentRow> row = GarageMachineNodeRanges.As<ModelAttachmentRow>() + 1;
  // Each row holds first node, last node, offset and kind. The mesh number is the node number plus
  // the offset: node 1 with offset 5 draws mesh 6. The first row is switched off and must not end
  // the search, as the rows after it still apply.
  const i8 entries[][4] = {{-1, 11, 0, 0}, {1, 1, 5, 0}, {1, 1, 6, 1}, {8, 11, 0, 4}, {2, 2, 0, 2}};
  for (i32 e = 0; e < 10; ++e) row->entries[e]->first = -1;
  for (i32 e = 0; e < 5; ++e) {
    row->entries[e]->first = entries[e][0];
    row->entries[e]->last = entries[e][1];
    row->entries[e]->part_offset = entries[e][2];
    row->entries[e]->kind = entries[e][3];
  }
  for (const i32 kind : {0, 1, 2, 4}) {
    // The kind is built into the address, so a logged mesh call tells which kind's model it drew.
    record->class_buffers[kind][0] = Ptr<u8>(0x700000 + kind);
    record->class_buffers_filled[kind][0] = 1;
  }
  record->class_buffers_filled[2][0] = 0;  // kind 2 is not drawn by families A and B
  const Ptr<i32> entry = CurrentClassFileRow;
  for (i32 k = 0; k < 15; ++k) entry[k] = 0;
  entry[1] = 1;  // kind 1's word, and the selector that lets kind 4 show at nodes 10 and 11
  using Drawn = std::vector<std::pair<u32, u32>>;
  // Gives each logged mesh from the given position on as its kind and its mesh number.
  const auto drawn_since = [&](size_t first) {
    Drawn drawn;
    for (size_t i = first; i < meshes->size(); ++i) {
      drawn.emplace_back(std::get<0>((*meshes)[i]).address - 0x700000, std::get<1>((*meshes)[i]));
    }
    return drawn;
  };

  ScreenModelWorkPointer.Load()->node_index = 0;
  DrawScreenModelBodyTree((body_model + 0x10).As<MenuModelNode>(), nullptr, 12, record, entry,
                          ScreenModelWorkPointer);
  // The root has no pose and draws nothing, but it still takes up a number, so the later nodes
  // keep theirs.
  EXPECT_EQ(ScreenModelWorkPointer.Load()->node_index, 12);
  // Kind 4 covers nodes 8 to 11 in its row, yet it shows at 10 and 11 only, as the selector in
  // word 1 decides.
  EXPECT_EQ(drawn_since(0), (Drawn{{0, 6}, {1, 7}, {4, 10}, {4, 11}}));
  EXPECT_EQ(std::get<4>(meshes->back()), &ScreenModelWorkPointer.Load()->alpha_blend);

  // Family C gates a kind by its mesh model, so kind 2 shows; mode 3 with word 3 set keeps the
  // selected kind away, and kind 1 needs no word.
  const Ptr<ModelViewWork> view = ModelViewWorkPointer.Load().As<ModelViewWork>();
  const auto walk_c = [&] {
    // The log also holds family A's meshes and those of earlier walks, so the position is noted
    // before each walk.
    const size_t first = meshes->size();
    view->node_index = 0;
    DrawModelViewBodyTree((body_model + 0x10).As<MenuModelNode>(), nullptr, 12);
    EXPECT_EQ(view->node_index, 12);
    return drawn_since(first);
  };
  record->fitted_slot3_type = 3;
  entry[3] = 5;
  EXPECT_EQ(walk_c(), (Drawn{{0, 6}, {1, 7}, {2, 2}}));
  EXPECT_EQ(std::get<4>(meshes->back()), &view->alpha_blend);
  // Word 3 is still set here. Changing the mode alone brings kind 4 back.
  record->fitted_slot3_type = 0;
  EXPECT_EQ(walk_c(), (Drawn{{0, 6}, {1, 7}, {2, 2}, {4, 10}, {4, 11}}));
  // Emptying word 1 takes away the selector for kind 4, while kind 1 goes on being drawn.
  entry[1] = -1;
  EXPECT_EQ(walk_c(), (Drawn{{0, 6}, {1, 7}, {2, 2}}));
}

TEST_F(ModelDraws, APartWalkDrawsOneMeshANodeUnlessItsFlagIsClear) {
  const Ptr<u8> model = part_models[2];
  Node(model, 0x10, 0x50, 0);
  Node(model, 0x50, 0, 0x90, kUnposedNode);
  Node(model, 0x90, 0, 0);
  // The model is in place but its filled flag is not set, and it is the flag that decides for a
  // part walk.
  record->class_buffers[10][0] = Ptr<u8>(0x700010);
  ScreenModelPartNodeIndex = 0;
  DrawScreenModelPartTree(model, (model + 0x10).As<MenuModelNode>(), nullptr, 10, 0, record,
                          ScreenModelWorkPointer);
  EXPECT_TRUE(meshes->empty());
  // The index has not moved, so the walk gives up before it visits a single node.
  EXPECT_EQ(ScreenModelPartNodeIndex, 0);
  record->class_buffers_filled[10][0] = 1;
  DrawScreenModelPartTree(model, (model + 0x10).As<MenuModelNode>(), nullptr, 10, 0, record,
                          ScreenModelWorkPointer);
  EXPECT_EQ(ScreenModelPartNodeIndex, 3);
  ASSERT_EQ(meshes->size(), 2u);
  // The middle node has no pose: it uses up number 1 without a mesh, so the meshes drawn are 0 and
  // 2.
  EXPECT_EQ(std::get<1>((*meshes)[0]), 0u);
  EXPECT_EQ(std::get<1>((*meshes)[1]), 2u);
  EXPECT_EQ(std::get<5>((*meshes)[1]), 10);
}

}  // namespace
}  // namespace lifted
