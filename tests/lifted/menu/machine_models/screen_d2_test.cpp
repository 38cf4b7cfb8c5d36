/*
 * Calls the post task, the dialog close routine, the load steps and the model controls one by one
 * and checks the work records and menu globals they change. The loading tests replace the disc
 * read with a stub, so a read is pending until the test itself writes the entry number plus one
 * into DiscLoader->finished_entry, as 3105 for entry 3104. MenuLoadProgress is the step counter
 * that the load routines advance; the tests set it by hand to enter the sequence midway.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ScreenD2Test = GameTest;

TEST_F(ScreenD2Test, ThePostTaskEndsTheScreenOnceItsTaskHasFinished) {
  const Ptr<ScreenD2Work> work = New<ScreenD2Work>();
  ScreenDWorkPointer = work;
  work->task = 3;
  // Every slot starts with a routine in both tables, so the loop at the end can tell the one
  // cleared slot from the ones left alone.
  for (i32 i = 0; i < kScreenTasks; ++i) {
    MenuSlotTables->screen_tasks[i] = MenuScreenD2PostTask.As<void(i32)>();
    MenuSlotTables->screen_post_tasks[i] = MenuScreenD2PostTask.As<void(i32)>();
  }
  MenuScreenD2PostTask(0);
  EXPECT_EQ(ScreenDWorkPointer.Load(), work);
  work->finished = 1;
  MenuScreenD2PostTask(0);
  EXPECT_FALSE(ScreenDWorkPointer.Load());
  for (i32 i = 0; i < kScreenTasks; ++i) {
    // The two sides agree only if entry 3 is empty and the others are still set, so a post task
    // that cleared too much fails here as well as one that cleared nothing.
    EXPECT_EQ(!MenuSlotTables->screen_tasks[i].Load(), i == 3);
    EXPECT_EQ(!MenuSlotTables->screen_post_tasks[i].Load(), i == 3);
  }
}

TEST_F(ScreenD2Test, OnlyTheFirstChoiceOfItsDialogLeavesTheScreenAndClosesTheModel) {
  const Ptr<ScreenModelWork> model = New<ScreenModelWork>();
  ScreenModelWorkPointer = model;
  MenuInputPhase = 2;
  MenuUnk4685C4 = 5;
  // The refused choice goes first because nothing is reset between the calls: had it asked to
  // leave or closed the model, the checks for 0 would catch it.
  DialogChoiceResult = 1;
  ScreenD2DialogCloseRoutine();
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(model->close_state, 0);
  DialogChoiceResult = 0;
  ScreenD2DialogCloseRoutine();
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(model->close_state, 1);
}

TEST_F(ScreenD2Test, TheStepsRunTheTablesTheModelThePackAndTheReadyFlags) {
  std::vector<i32> loads;
  Stub(LoadDiscFile, [&](i32 entry, Ptr<void>, u32, i32) {
    loads.push_back(entry);
    // Marks the read as pending, so the call that makes the request cannot also find its file
    // finished.
    DiscLoader->finished_entry = 0;
    return 1;
  });
  const auto& tables =
      Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
        // The stub has to advance the counter as the table loader does; the step from 13 to 14 is
        // what lets the same call go on to the model and then to the pack at 15.
        MenuLoadProgress = MenuLoadProgress + 1;
        return 1;
      });
  const auto& images = Stub(SendMenuImageToGs);
  const auto& models = Stub(QueueScreenModel);
  const auto& uploads = Stub(UploadMenuTexture);
  StubPending();
  SharedScreenRecordPointer = PlayerData[0];
  PlayerData[0]->class_file_row = 1;
  ScreenDAreaPointer = Ptr<u8>(0x300000);
  const Ptr<u8> pack = NewBytes(0x100).As<u8>();
  MenuPackBuffer = pack;
  ArchiveToc[3104]->sector_count = 1;
  // The entry count is at byte 12 and the image offsets start at 0x14, 16 bytes apart, so the
  // second one is at 0x24.
  pack.As<i32>(12)[0] = 2;
  pack.As<u32>(0x14)[0] = 0x40;
  pack.As<u32>(0x24)[0] = 0x80;

  MenuLoadProgress = 13;
  RunScreenD2LoadSteps();  // the last table, the model and the pack's request in one call
  EXPECT_EQ(tables.size(), 1u);
  EXPECT_EQ(std::get<0>(tables[0]).address, 0x47A580u + 0x8000 + 60);
  EXPECT_EQ(std::get<1>(tables[0]).address, 0x300000u);
  EXPECT_THAT(images, ElementsAre(FieldsAre(Ptr<void>(0x47A580u + 0x8DF0 + 0x300))));
  EXPECT_THAT(models, ElementsAre(FieldsAre(-1)));
  EXPECT_THAT(loads, ElementsAre(3104));
  EXPECT_EQ(MenuLoadProgress, 15);
  EXPECT_EQ(MenuPackLoading, 1);

  RunScreenD2LoadSteps();  // still reading: no second request
  EXPECT_EQ(loads.size(), 1u);
  // The pack is entry 3104, and a finished read shows as the entry plus one. The next call then
  // uploads both images and sets the ready flags, going from 15 to 17.
  DiscLoader->finished_entry = 3105;
  RunScreenD2LoadSteps();
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Ptr<void>(pack.address + 0x40), 0u, 1u, 0, 0),
                                   FieldsAre(Ptr<void>(pack.address + 0x80), 0u, 1u, 0, 0)));
  EXPECT_EQ(MenuPackLoading, 0);
  EXPECT_EQ(ScreenD2PackReady, 1);
  EXPECT_EQ(MenuScreenStates->unk01[1], 1);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuLoadProgress, 17);

  RunScreenD2LoadSteps();
  MenuLoadProgress = 15;  // the pack is in already
  RunScreenD2LoadSteps();
  EXPECT_EQ(MenuLoadProgress, 15);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(models.size(), 1u);

  // The reset has to clear the ready flag along with the counter, since step 15 with the pack
  // already in neither requests it nor moves on.
  ResetScreenD2PackGate();
  EXPECT_EQ(MenuLoadProgress, 0);
  EXPECT_EQ(ScreenD2PackReady, 0);
}

// The count and the offsets are followed only inside the file that was read: a file of one sector
// holds 127 entries, and an image's 32-byte header must lie within the 2048 bytes. A file of no
// sectors leaves what the buffer held before, which is not taken for the pack.
TEST_F(ScreenD2Test, ThePackIsTakenOnlyAsFarAsItsFileHoldsIt) {
  const auto& uploads = Stub(UploadMenuTexture);
  Stub(LoadDiscFile);
  StubPending();
  const Ptr<u8> pack = NewBytes(0x1000).As<u8>();
  MenuPackBuffer = pack;
  pack.As<i32>(12)[0] = 200;
  // An image's header takes 0x20 bytes: from 0x7E0 it ends exactly at 0x800, the file's last byte
  // included, from 0x7E1 it runs one byte over, and -0x10 lies before the pack.
  const i32 offsets[] = {0x40, 0x7E0, 0x7E1, -0x10};
  for (i32 k = 0; k < 200; ++k) pack.As<i32>(0x14 + 16 * k)[0] = k < 4 ? offsets[k] : 0x40;
  DiscLoader->finished_entry = 3105;

  for (const u32 sectors : {0u, 1u}) {
    SCOPED_TRACE(sectors);
    ArchiveToc[3104]->sector_count = sectors;
    // The recorded uploads pile up over both rounds, so each round counts from where it began.
    const size_t before = uploads.size();
    // With a load already under way and its entry finished, the call goes straight to handing out
    // the pack instead of requesting it.
    MenuPackLoading = 1;
    MenuLoadProgress = 4;
    EXPECT_EQ(LoadMenuPackAsync(), 1);
    EXPECT_EQ(MenuPackLoading, 0);
    EXPECT_EQ(MenuLoadProgress, 5);
    // Of the 200 entries claimed, 127 have their offset inside 2048 bytes; entries 2 and 3 are
    // refused for their offsets, which leaves 125.
    ASSERT_EQ(uploads.size() - before, sectors == 1 ? 125u : 0u);
    if (sectors == 0) continue;
    EXPECT_EQ(std::get<0>(uploads[0]).address, pack.address + 0x40);
    EXPECT_EQ(std::get<0>(uploads[1]).address, pack.address + 0x7E0);
    // The third upload is entry 4's: a refused entry is skipped and does not end the walk.
    EXPECT_EQ(std::get<0>(uploads[2]).address, pack.address + 0x40);
  }
}

TEST_F(ScreenD2Test, TheModelControlsSetTheirRecordsStates) {
  const Ptr<ScreenModelWork> a = New<ScreenModelWork>(), b = New<ScreenModelWork>();
  const Ptr<ModelViewWork> c = New<ModelViewWork>();
  ScreenModelWorkPointer = a;
  ScreenModelWorkPointerB = b;
  ModelViewWorkPointer = c;
  // The low byte of 0x1FF is 0xFF, which reads back as -1 when signed.
  SetScreenModelPartSource(0x1FF);
  EXPECT_EQ(a->part_source, -1);
  FadeOutScreenModel();
  EXPECT_EQ(a->close_state, 2);
  FadeInScreenModel(32.0f);
  EXPECT_EQ(a->close_state, 0);
  EXPECT_FLOAT_EQ(HostFloat(a->alpha), 32.0f);
  HideScreenModel();
  EXPECT_EQ(a->hidden, 1);
  ShowScreenModel();
  EXPECT_EQ(a->hidden, 0);
  CloseScreenModelB();
  EXPECT_EQ(b->close_state, 1);
  EXPECT_EQ(a->close_state, 0);
  EndModelView();
  EXPECT_EQ(c->end_request, 1);

  ScreenModelTaskA->task = 4;
  // EndModelView only fills the entries here and is not run through them. Slot 5 holds it too, to
  // show that only the task's own slot 4 is cleared.
  MenuSlotTables->screen_tasks[4] = EndModelView.As<void(i32)>();
  MenuSlotTables->screen_post_tasks[4] = EndModelView.As<void(i32)>();
  MenuSlotTables->screen_tasks[5] = EndModelView.As<void(i32)>();
  EndScreenModelTask();
  EXPECT_FALSE(MenuSlotTables->screen_tasks[4].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[4].Load());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[5].Load());
}

}  // namespace
}  // namespace lifted
