// The menu's model view: its creation, the load steps of a selection through the two file
// buffers, the slides and fades of a browse, the set-up of the new file, the turn and the release.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Thirty-two floats make two 4x4 matrices: creation fills `matrix_a` from the first 16 and
// `matrix_b` from the rest. These globals name the game's own values at their addresses, so the
// fixture can put round numbers in them.
GLOBAL(0x4CF750, InitMatrices, F32[32]);
GLOBAL(0x4D8D9C, FadeIn, F32);
GLOBAL(0x4D8DA0, FadeOut, F32);
GLOBAL(0x4D8DA4, TurnStep, F32);
GLOBAL(0x4D8DA8, TurnMax, F32);
GLOBAL(0x4D8DAC, TurnMaxWrap, F32);
GLOBAL(0x4D8DB0, TurnMin, F32);
GLOBAL(0x4D8DB4, TurnMinWrap, F32);
GLOBAL(0x4D8DB8, CloseFade, F32);

// Drives the view one update at a time. A load is only noted down and leaves the loader busy, so
// each case decides when a file arrives by setting `finished_entry` and, where the contents
// matter, calling `PutFile`.
class ModelView : public GameTest {
 public:
  ModelView() {
    MenuModelViewRecordPtr = view;
    InitDialogBufferWork(buffers);  // The list file and buffer A share their address.
    descriptor->model_distance = 500.0f;
    descriptor->view_offset_x = -16;
    descriptor->view_offset_y = 8;
    // Index 14 is the kind that `Create` asks for; creation takes the distance and the view
    // offsets from this block.
    NextCaptionTable[14] = descriptor;
    FileNumberBases[14] = 300;
    SelectedItemIndex = 5;
    // Each float equals its index, so a copied matrix shows where it was taken from.
    for (i32 i = 0; i < 32; ++i) InitMatrices[i] = ToFloat(i);
    FadeIn = 64.0f;
    FadeOut = 32.0f;
    TurnStep = 0.5f;
    TurnMax = 3.0f;
    TurnMaxWrap = 6.0f;
    TurnMin = -3.0f;
    TurnMinWrap = 6.0f;
    CloseFade = 100.0f;
    StubPending();
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      loads.emplace_back(entry, to.address);
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(StageTextRecord, [this](i32, Ptr<u8> record) { staged.push_back(record.address); });
    Stub(CopyKindRecord);
  }

  // A model file: mesh entries at 0x100 and 0x140, an image at 0x180 and a record at 0x1C0.
  static void PutFile(Ptr<u8> at) {
    const Ptr<DialogBufferEntry> file = at.As<DialogBufferEntry>();
    // Of the two entries of kind 0, a view of kind 14 takes the first as its mesh and leaves the
    // second mesh null. The closing -1 has no offset, hence five kinds and four offsets.
    const i8 kinds[] = {0, 1, 0, 3, -1};
    const i32 offsets[] = {0x100, 0x180, 0x140, 0x1C0};
    for (i32 i = 0; i < 5; ++i) file->kinds[i] = kinds[i];
    for (i32 i = 0; i < 4; ++i) file->offsets[i] = offsets[i];
  }

  // Of 0x10E the view keeps 14 as its kind; 145 is its slot in the update, draw and final tables,
  // 3 the variant code, and 432 by 95 its home position.
  void Create() { CreateMenuModelView(0x10E, 2, 0, 4, 145, 3, 432.0f, 95.0f); }

  Ptr<MenuModelViewRecord> view = New<MenuModelViewRecord>();
  Ptr<void> buffers = NewBytes(0x90000);
  Ptr<CaptionTextBlock> descriptor = New<CaptionTextBlock>();
  std::vector<std::tuple<i32, u32>> loads;
  std::vector<u32> staged;
};

TEST_F(ModelView, CreationRestsTheViewAtHomeWithItsKindsPlacing) {
  // Stale bits in all 64 show that creation writes the whole value; the position's 7, by contrast,
  // must survive.
  view->blend = ~u64{0};
  view->position->z = 7.0f;
  Create();
  EXPECT_EQ(MenuSlotTables->updates[145].Load().pc, MenuModelViewUpdate.pc);
  EXPECT_EQ(MenuSlotTables->draws[145].Load().pc, MenuModelViewDraw.pc);
  EXPECT_EQ(MenuSlotTables->finals[145].Load().pc, MenuModelViewFinal.pc);
  EXPECT_EQ(view->kind, 14);
  EXPECT_EQ(view->variant_code, 3);
  // The slide limits lie 30 to either side of home and 20 above and below it: 432 - 30 is 402, 95
  // + 20 is 115.
  EXPECT_EQ(HostFloat(view->slide_left_x), 402.0f);
  EXPECT_EQ(HostFloat(view->slide_right_x), 462.0f);
  EXPECT_EQ(HostFloat(view->slide_top_y), 75.0f);
  EXPECT_EQ(HostFloat(view->slide_bottom_y), 115.0f);
  EXPECT_EQ(HostFloat(view->view_offset_x), -16.0f);
  EXPECT_EQ(HostFloat(view->model_distance), 500.0f);
  EXPECT_EQ(view->blend, 0x44u);
  EXPECT_EQ(HostFloat(view->position->z), 7.0f);
  EXPECT_EQ(view->phase, 1);
  EXPECT_EQ(HostFloat(view->matrix_a->rows[1]->x), 4.0f);
  EXPECT_EQ(HostFloat(view->matrix_b->rows[0]->x), 16.0f);
}

// A selection from the list file's staging to the new model's arrival.
TEST_F(ModelView, ABrowseLoadsTheNextFileSlidesOutAndBringsItIn) {
  const auto& uploads = Stub(UploadMenuTextureB);
  MenuTextureBankTable->bank0_textures[21] = 14400;
  MenuTextureBankTable->bank0_palettes[21] = 16320;
  PutFile(buffers.As<u8>());
  Create();
  DiscLoader->finished_entry = 1;
  MenuScreenStep = 30;
  MenuModelViewUpdate(145);
  EXPECT_EQ(MenuScreenStep, 29);
  EXPECT_EQ(view->model_ready, 1);
  EXPECT_EQ(view->mesh_data.Load().address, buffers.address + 0x100);
  EXPECT_EQ(view->second_mesh_data.Load().address, 0u);
  MenuModelViewUpdate(145);  // Fades in where it stands: the first arrival says nothing.
  EXPECT_EQ(view->phase, 255);
  EXPECT_EQ(MenuInputPhase, 0);

  MenuInputBlock[0]->held = 0x40;
  MenuModelViewUpdate(145);
  MenuInputBlock[0]->held = 0;
  EXPECT_EQ(view->phase, 0);
  EXPECT_EQ(view->slide_direction, 1);
  EXPECT_EQ(view->browse_count, 1);
  EXPECT_EQ(MenuScreenStep, 41);
  const u32 second = DialogBufferSecondHalf.Load().address;
  // 300 + 5. The file goes to the second half because the old model, still sliding out, has its
  // mesh in the first.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(305, second)));
  EXPECT_EQ(DialogBufferHalfSelect, 1);
  PutFile(DialogBufferSecondHalf.Load());

  // The view climbs from 95 to 75, 4 an update, and waits there until the new file is in.
  for (i32 i = 0; i < 5; ++i) MenuModelViewUpdate(145);  // At the top limit, but still loading.
  EXPECT_EQ(HostFloat(view->view_y), 75.0f);
  EXPECT_EQ(view->phase, 0);
  DiscLoader->finished_entry = 306;
  MenuModelViewUpdate(145);
  EXPECT_THAT(staged, ElementsAre(second + 0x1C0));
  EXPECT_EQ(MenuScreenStep, 100);
  MenuModelViewUpdate(145);  // Hands over, to enter from below.
  EXPECT_EQ(view->phase, 1);
  EXPECT_EQ(ModelSetUpStage, 1);
  // Having left by the top, the view starts again at the bottom limit, so old and new move the
  // same way.
  EXPECT_EQ(HostFloat(view->view_y), 115.0f);

  // Set by hand here. At stage 2 the update makes the second half current, repoints the mesh and
  // uploads the new image.
  ModelSetUpStage = 2;
  MenuModelViewUpdate(145);
  EXPECT_EQ(DialogBufferEntryA.Load().address, second);
  EXPECT_EQ(view->mesh_data.Load().address, second + 0x100);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(second + 0x180), 0u, 1u, 14400, 16320)));
  ModelSetUpStage = 0;
  std::vector<float> ys;
  while (view->phase == 1) {
    MenuModelViewUpdate(145);
    ys.push_back(HostFloat(view->view_y));
  }
  // Two updates lie between 115 and 107: the one that took up the file and the first of this loop.
  EXPECT_THAT(ys, ElementsAre(107.0f, 103.0f, 99.0f, 95.0f));
  EXPECT_EQ(MenuInputPhase, 2);  // This arrival lets the screen take input again.
}

TEST_F(ModelView, ABusyLoaderHoldsEachStepForTheNextFrame) {
  PutFile(buffers.As<u8>());
  Create();
  MenuScreenStep = 30;
  MenuModelViewUpdate(145);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_EQ(view->model_ready, 0);
  MenuScreenStep = 40;
  MenuModelViewUpdate(145);
  EXPECT_EQ(MenuScreenStep, 40);
  EXPECT_TRUE(loads.empty());
  DiscLoader->finished_entry = 1;
  MenuModelViewUpdate(145);
  EXPECT_EQ(MenuScreenStep, 41);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(ModelView, UpIsTakenBeforeDownAndTheShoulderButtonsNotInModeTwo) {
  Create();
  MenuInputBlock[0]->held = 0x50;
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->browse_count, -1);
  EXPECT_EQ(view->slide_direction, 0);
  MenuInputBlock[0]->held = 0x800;
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->browse_count, -1);
  MenuInputBlock[0]->held = 0x40;
  MenuInputBlock[0]->pressed = 0x4000;  // The cancel vetoes it.
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->browse_count, -1);
  MenuInputBlock[0]->pressed = 0;
  // The lock works one update late: this press still moves the count from -1 to 0, the next one
  // does not.
  BrowseLock = 1;
  MenuModelViewUpdate(145);  // Still taken: the lock is copied after the buttons.
  EXPECT_EQ(view->browse_count, 0);
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->browse_count, 0);
}

TEST_F(ModelView, TheBaseMatrixStandsAtTheDistanceAndTheTurnWraps) {
  PutFile(buffers.As<u8>());
  Create();
  DiscLoader->finished_entry = 1;
  MenuScreenStep = 30;
  // 2.75 + 0.5 is 3.25, over the bound of 3, so 6 comes off and leaves -2.75. Further down, 2.5 +
  // 0.5 is exactly 3 and not over it.
  view->rotation->y = 2.75f;
  MenuModelViewUpdate(145);
  EXPECT_THAT(HostFloats(view->part_matrices->translation), ElementsAre(0.0f, 0.0f, 500.0f, 1.0f));
  EXPECT_EQ(HostFloat(view->rotation->y), -2.75f);  // 3.25 passed the bound.
  view->rotation->y = 2.5f;
  MenuModelViewUpdate(145);
  EXPECT_EQ(HostFloat(view->rotation->y), 3.0f);  // The bound itself is kept.
}

TEST_F(ModelView, ATreeThatOutgrowsItsMatrixBlockIsNotWalked) {
  PutFile(buffers.As<u8>());
  Create();
  DiscLoader->finished_entry = 1;
  MenuScreenStep = 30;
  std::vector<u32> walks;
  Stub(BuildPreviewNodeMatrices, [&](Ptr<void>, Ptr<void>, Ptr<void>, Ptr<void> matrices, i32,
                                     i32) { walks.push_back(matrices.address); });
  // A chain of `count` nodes.
  const Ptr<u8> tree = NewBytes(16 + 64 * 17).As<u8>();
  // Node i sits at 16 + 64 * i with its child's offset at 0x38, so 80 + 64 * i links to the next
  // node and 0 ends the chain. The count decides whether the tree fits a block.
  const auto chain = [&](i32 count) {
    for (i32 i = 0; i < count; ++i)
      *tree.As<i32>(16 + 64 * i + 0x38) = i + 1 < count ? 80 + 64 * i : 0;
  };
  view->kind = 10;
  view->show_second_model = 1;
  view->part_tree = tree;
  view->second_part_tree = tree;
  chain(16);
  MenuModelViewUpdate(145);
  EXPECT_THAT(walks,
              ElementsAre(Ptr<Matrix4>(view->part_matrices).address));  // the second block holds 5
  walks.clear();
  chain(17);
  MenuModelViewUpdate(145);
  EXPECT_TRUE(walks.empty());
  walks.clear();
  // Five just fills the second block, so a tree as long as its block is still walked.
  chain(5);
  MenuModelViewUpdate(145);
  EXPECT_THAT(walks, ElementsAre(Ptr<Matrix4>(view->part_matrices).address,
                                 Ptr<Matrix4>(view->second_part_matrices).address));
}

TEST_F(ModelView, TheMenuLeavingFadesTheModelAndFreesTheSlot) {
  PutFile(buffers.As<u8>());
  Create();
  MenuLeaveRequest = 5;
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->release_requested, 0);  // Nothing is shown yet.
  DiscLoader->finished_entry = 1;
  MenuScreenStep = 30;
  // 60 less the fade of 100 would be negative; it stops at 0, and the release is asked for in the
  // same update.
  view->colour[3] = 60.0f;
  view->phase = 255;
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->fading_out, 1);
  EXPECT_EQ(HostFloat(view->colour[3]), 0.0f);
  EXPECT_EQ(view->release_requested, 1);
  // Called with 0, it still frees slot 145, so the slot does not come from the argument.
  MenuModelViewFinal(0);
  EXPECT_FALSE(MenuSlotTables->updates[145].Load());
  EXPECT_FALSE(MenuSlotTables->draws[145].Load());
  EXPECT_FALSE(MenuSlotTables->finals[145].Load());
}

// A list file without a mesh, and a kind file without a record: nothing is taken from their
// headers in place of an entry's offset.
TEST_F(ModelView, FilesWithoutTheEntriesSoughtLeaveTheFieldsAlone) {
  Create();
  buffers.As<DialogBufferEntry>()->kinds[0] = -1;
  DiscLoader->finished_entry = 1;
  MenuScreenStep = 30;
  // A marker that is only compared: an offset taken for the missing mesh would overwrite it.
  view->mesh_data = Ptr<u8>(0x1234);
  MenuModelViewUpdate(145);
  EXPECT_EQ(view->mesh_data.Load().address, 0x1234u);
  MenuScreenStep = 41;
  MenuModelViewUpdate(145);
  EXPECT_TRUE(staged.empty());
  // The step moves on even without a record to stage, so the slide-out is not left waiting.
  EXPECT_EQ(MenuScreenStep, 100);
}

}  // namespace
}  // namespace lifted
