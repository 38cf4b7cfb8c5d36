// Screen I's preview set-up for each loaded class.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the real SetUpPreviewCategory, with the memory copies and fills real too and the other
// calls stubbed. Buffers can thus be compared byte by byte, while the builder, model and image
// calls are read back from the stubs' records.
class TwoPlayerBuildsPreview : public GameTest {
 public:
  TwoPlayerBuildsPreview() {
    MenuScreenIWorkPointer = work;
    ScreenILoadBuffer = file;
    // Player 1 is on row 1 and player 2 on row 2, so an address computed from the wrong player's
    // row comes out different. These numbers pick both the 60-byte file rows and the 768-byte
    // images.
    PlayerData[0]->class_file_row = 1;
    PlayerData[1]->class_file_row = 2;
    MenuScreenStates->unk09[4] = 2;
    // Seven floats in a row, no two alike, so a test can tell which one the code read. 0.25 is the
    // turn; 0.5, 0.75, 1.5 and 2.5 come back as glide steps; 3.0 and -2.0 come back as the second
    // lane of a preview offset.
    PlantFloats(&ScreenITurnStep, {0.25, 0.5, 3.0, 0.75, -2.0, 1.5, 2.5});
    for (i32 k = 0; k < 14; ++k) {
      for (i32 e = 0; e < 2; ++e) work->class_buffers[k][e] = NewBytes(16).As<u8>();
    }
    // Four early and six late blocks serve ten of the eleven rows: rows 7 to 10 take the early
    // ones, rows 0 to 5 the late ones, and row 6 gets none.
    for (i32 j = 0; j < 4; ++j) work->early_blocks[j] = NewBytes(0x8000).As<u8>();
    for (i32 j = 0; j < 6; ++j) work->late_blocks[j] = NewBytes(0x8000).As<u8>();
    work->rest = NewBytes(0x18000).As<u8>();
    StubAllBut(SetUpPreviewCategory, MemoryCopy, MemoryFill);
  }

  void Run(i32 choice, i32 category) {
    MenuCursorTable[0] = choice;
    PreviewLoadState->category = category;
    SetUpPreviewCategory(category);
  }

  // Whichever player's class was set up, the shared pointers must end on player 1. With row 1 the
  // class file row is 0x482580 + 1 * 60 = 0x4825BC.
  void ExpectPlayer1Current() {
    EXPECT_EQ(SharedScreenRecordPointer.Load(), PlayerData[0]);
    EXPECT_EQ(MenuProfileRecord.Load().address, 0x31A700u);
    EXPECT_EQ(CurrentClassFileRow.Load().address, 0x482580u + 60);
    EXPECT_EQ(ItemFlagTable2.Load().address, 0x484070u);
    EXPECT_EQ(ScreenIPreviewPlayer, 0);
  }

  // Member initialisers run before the constructor's body, so work and file are allocated by the
  // time their addresses go into the globals there.
  const Ptr<MenuScreenIWork> work = New<MenuScreenIWork>();
  const Ptr<u8> file = NewBytes(16).As<u8>();
  using Build = std::tuple<i32, Ptr<u8>, u32, u32, i32, i32>;
  const Calls<i32, Ptr<u8>, u32, u32, i32, i32>& builds = Stub(BuildMenuTextRecordsB);
  const Calls<i64, Ptr<u8>>& builds_c = Stub(BuildMenuTextRecordsC);
};

TEST_F(TwoPlayerBuildsPreview, TheSecondPlayersBuildCopiesPlayer1IntoTheScreensBuffers) {
  const Ptr<PlayerDataRecord> first = PlayerData[0];
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  for (i32 k = 0; k < 14; ++k) {
    ClassBufferBytes[k] = 2;
    for (i32 e = 0; e < 2; ++e) {
      const Ptr<u8> buffer = NewBytes(16).As<u8>();
      // Byte 0 names the class and byte 1 the entry, 0x80 or 0x81. ClassBufferBytes is 2, just
      // enough for both marks to be copied.
      buffer[0] = u8(k);
      buffer[1] = u8(0x80 + e);
      first->class_buffers[k][e] = buffer;
      first->class_buffers_filled[k][e] = 1;
    }
  }
  for (i32 row = 0; row < 11; ++row) {
    const Ptr<u8> block = NewBytes(0x8000).As<u8>();
    // The mark sits in the last byte, so a copy that stops short of 0x8000 bytes is caught. It is
    // row + 1 because a 0 for row 0 would look like a fresh block.
    block[0x7FFF] = u8(row + 1);
    first->block_rows[row]->buffer = block;
  }
  first->class11_image_copy = NewBytes(0x18000).As<u8>();
  first->class11_image_copy.Load()[0x17FFF] = 0x55;
  // 1.0 plus the planted turn of 0.25 gives the 1.25 that the stub sees at the moment of the call.
  second->preview_angles->y = GuestFloat(1.0);
  MenuTextureBankSelect = 1;
  const auto& placed = Stub(QueueScreenModelB, [](Ptr<F32>, Ptr<F32> angles) {
    EXPECT_EQ(HostFloat(angles[1]), 1.25f);  // Turned before the view takes it.
  });
  const auto& sources = Stub(SetScreenModelPartSource);

  Run(2, 0);

  EXPECT_THAT(StubCallNames(), ElementsAre("RemoveScreenModel", "QueueScreenModelB",
                                           "SetScreenModelPartSource", "BuildMenuTextRecordsB"));
  EXPECT_THAT(placed, ElementsAre(FieldsAre(Ptr<F32>(second->preview_offset->lanes),
                                            Ptr<F32>(second->preview_angles->lanes))));
  EXPECT_THAT(sources, ElementsAre(FieldsAre(0)));
  EXPECT_THAT(builds, ElementsAre(Build{0, file, 0u, 0u, 0, 0}));  // Player 1's texts.
  EXPECT_EQ(MenuTextureBankSelect, 0);
  EXPECT_EQ(second->glide_rising, 1);
  EXPECT_EQ(HostFloat(second->glide_target), 9.0f);
  EXPECT_EQ(HostFloat(second->glide_step), 0.5f);
  for (i32 k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    // Classes 5 to 9 use both entries. For the others entry 1 stays unfilled, and the screen's own
    // second buffer keeps the zeros it was allocated with.
    const bool paired = k >= 5 && k <= 9;
    EXPECT_EQ(second->class_buffers[k][0].Load(), work->class_buffers[k][0].Load());
    EXPECT_EQ(work->class_buffers[k][0].Load()[0], k);
    EXPECT_EQ(second->class_buffers_filled[k][0], 1);
    EXPECT_EQ(second->class_buffers_filled[k][1], paired ? 1 : 0);
    EXPECT_EQ(work->class_buffers[k][1].Load()[1], paired ? 0x81 : 0);
  }
  for (const i32 row : {0, 5, 7, 10}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(second->block_rows[row]->buffer.Load()[0x7FFF], row + 1);
  }
  EXPECT_EQ(second->block_rows[7]->buffer.Load(), work->early_blocks[0].Load());
  EXPECT_EQ(second->block_rows[5]->buffer.Load(), work->late_blocks[5].Load());
  EXPECT_FALSE(second->block_rows[6]->buffer.Load());
  EXPECT_EQ(second->class11_image_copy.Load(), work->rest.Load());
  EXPECT_EQ(work->rest.Load()[0x17FFF], 0x55);
  ExpectPlayer1Current();
}

TEST_F(TwoPlayerBuildsPreview, OnTheSecondPlayersBuildLaterClassesBuildOnlyPlayer1sTexts) {
  // The test above leaves this at 0 and sees class 0 copy player 1's buffers; with 1 here, player
  // 2's buffer pointer is expected to stay null after class 0.
  work->unk834 = 1;
  // Five classes run but four builds are expected: class 6 calls neither builder B nor builder C.
  for (const i32 k : {0, 3, 4, 6, 9}) Run(2, k);
  EXPECT_THAT(builds, ElementsAre(Build{0, file, 0u, 0u, 0, 0}, Build{3, file, 0u, 0u, 0, 0},
                                  Build{4, file, 0u, 0u, 1, 1}, Build{9, file, 0u, 0u, 1, 0}));
  EXPECT_THAT(builds_c, IsEmpty());
  EXPECT_FALSE(PlayerData[1]->class_buffers[0][0].Load());

  ForgetStubCalls();
  const auto& images = Stub(SendMenuImageToGs);
  Run(2, 13);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildMenuTextRecordsB", "SendMenuImageToGs", "QueueScreenModel"));
  EXPECT_THAT(images, ElementsAre(FieldsAre(Ptr<void>(0x483370 + 768))));
  const Ptr<PlayerDataRecord> first = PlayerData[0];
  // The -2.0 and 1.5 are the fifth and sixth planted floats. Player 1's side lies at -9, player
  // 2's at +9.
  EXPECT_THAT(HostFloats(first->preview_offset, 3), ElementsAre(-9.0f, -2.0f, 25.0f));
  EXPECT_EQ(HostFloat(first->glide_target), -9.0f);
  EXPECT_EQ(HostFloat(first->glide_step), 1.5f);
  ExpectPlayer1Current();
}

// Player 2's own buffers and texts, by class, choice and visit.
TEST_F(TwoPlayerBuildsPreview, OtherChoicesBuildPlayer2sTextsClassByClass) {
  // Class 4 is expected to pass these two globals where the builder B cases in the table pass 1536
  // and 64.
  Class4TextureBlockB = 0x3100;
  Class4PaletteBlockB = 0x3D00;
  struct Case {
    i32 choice, k;
    u8 visits;
    i32 route;  // of builder B, or -1 for builder C
  };
  // For class 2 the visit decides the route: 1 on a first visit, 0 on a later one. Class 3 takes 0
  // even on visit 1, class 9 takes 1 on visit 2, and classes 6 and 8 go to builder C, which has no
  // route.
  for (const Case c : {Case{0, 2, 1, 1}, Case{0, 2, 2, 0}, Case{3, 3, 1, 0}, Case{0, 9, 2, 1},
                       Case{1, 12, 1, 1}, Case{0, 6, 1, -1}, Case{3, 8, 2, -1}}) {
    SCOPED_TRACE(testing::Message() << c.choice << " " << c.k << " " << int(c.visits));
    const size_t before_b = builds.size(), before_c = builds_c.size();
    MenuScreenStates->unk09[4] = c.visits;
    Run(c.choice, c.k);
    if (c.route < 0) {
      ASSERT_EQ(builds_c.size(), before_c + 1);
      EXPECT_THAT(builds_c.back(), FieldsAre(c.k, file));
      EXPECT_EQ(builds.size(), before_b);
    } else {
      ASSERT_EQ(builds.size(), before_b + 1);
      EXPECT_EQ(builds.back(), (Build{c.k, file, 1536u, 64u, c.route, 0}));
    }
    EXPECT_EQ(PlayerData[1]->class_buffers[c.k][0].Load(), work->class_buffers[c.k][0].Load());
    // For a class with one buffer the two sides must differ: player 2's entry 1 is still null,
    // while the screen's is allocated.
    EXPECT_EQ(PlayerData[1]->class_buffers[c.k][1].Load() == work->class_buffers[c.k][1].Load(),
              c.k >= 5 && c.k <= 9);
    ExpectPlayer1Current();
  }
  Run(0, 4);
  EXPECT_EQ(builds.back(), (Build{4, file, 0x3100u, 0x3D00u, 1, 1}));
}

TEST_F(TwoPlayerBuildsPreview,
       TheFirstClassPointsPlayer2sBlocksAtTheScreensAndRestartsTheBlockRows) {
  NextBlockRow = 5;
  Run(0, 0);
  EXPECT_EQ(NextBlockRow, 0);
  EXPECT_EQ(PlayerData[1]->block_rows[8]->buffer.Load(), work->early_blocks[1].Load());
  EXPECT_EQ(PlayerData[1]->block_rows[0]->buffer.Load(), work->late_blocks[0].Load());
  EXPECT_EQ(PlayerData[1]->class11_image_copy.Load(), work->rest.Load());

  // Not again on a later class.
  PlayerData[1]->block_rows[8]->buffer = nullptr;
  // Set to 5 again, so that a second restart would show: class 0 brought it back to 0, class 1
  // must leave it.
  NextBlockRow = 5;
  Run(0, 1);
  EXPECT_EQ(NextBlockRow, 5);
  EXPECT_FALSE(PlayerData[1]->block_rows[8]->buffer.Load());
}

TEST_F(TwoPlayerBuildsPreview, TheLastClassCopiesThePartRecordsAndPlacesBothModels) {
  MenuScreenStates->unk09[4] = 1;
  const Ptr<u8> pairs = Ptr<u8>(0x48F168);
  // A step of 7 per byte makes the two halves of a pair differ everywhere. The first record starts
  // with 1; its other half, 160 bytes on, starts with 160 * 7 + 1 = 1121, which is 97 as a byte.
  for (u32 i = 0; i < 0x1340; ++i) pairs[i32(i)] = u8(i * 7 + 1);
  u8 bank_during_upload = 0;
  // The bank is back at 0 once the set-up returns, so the 1 that holds during the upload can be
  // seen only from inside the call.
  const auto& images = Stub(SendMenuImageToGs, [&](Ptr<void>) {
    bank_during_upload = u8(MenuTextureBankSelect.Load());
    return 0;
  });
  const auto& placed = Stub(QueueScreenModelB, [](Ptr<F32>, Ptr<F32> angles) {
    EXPECT_THAT(HostFloats(angles, 4), ElementsAre(0, 0, 0, 0));
  });
  const auto& models = Stub(QueueScreenModel);
  PlayerData[1]->glide_rising = 1;

  Run(0, 13);

  EXPECT_THAT(StubCallNames(), ElementsAre("BuildMenuTextRecordsB", "SendMenuImageToGs",
                                           "QueueScreenModelB", "QueueScreenModel"));
  EXPECT_THAT(images, ElementsAre(FieldsAre(Ptr<void>(0x48D820 + 2 * 768))));
  EXPECT_EQ(bank_during_upload, 1);
  EXPECT_EQ(MenuTextureBankSelect, 0);
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_THAT(models, ElementsAre(FieldsAre(0)));
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  EXPECT_THAT(HostFloats(second->preview_offset, 3), ElementsAre(9.0f, 3.0f, 25.0f));
  EXPECT_EQ(HostFloat(second->glide_step), 0.75f);
  EXPECT_EQ(second->glide_rising, 0);

  // Each record the first half of its pair: 15 records, back to back from +0x8450.
  const u32 sizes[15] = {160, 176, 192, 208, 144, 208, 144, 144, 144, 160, 160, 160, 144, 176, 144};
  u32 to = 0x8450, from = 0;
  for (const u32 size : sizes) {
    SCOPED_TRACE(to);
    // The source moves on by twice the size and the target by the size itself. The second record,
    // for example, goes from pairs + 320 to 0x8450 + 160 = 0x84F0.
    const std::vector<u8> copied = HostBytes(PlayerData[1].As<u8>() + i32(to), size);
    EXPECT_EQ(copied, HostBytes(pairs + i32(from), size));
    to += size;
    from += 2 * size;
  }
  // The sizes add up to 2464, or 0x9A0; the pairs take twice that, the 0x1340 bytes filled above.
  EXPECT_EQ(to, 0x8DF0u);
  ExpectPlayer1Current();
}

// Choice 1 gives player 1 a glide target of -9 and the last planted float, 2.5, as its step. The
// exact call list at class 13 also shows that no image is sent.
TEST_F(TwoPlayerBuildsPreview, TheFirstPlayersBuildSetsOnlyItsGlideAndQueuesNoModel) {
  Run(1, 0);
  EXPECT_EQ(HostFloat(PlayerData[0]->glide_target), -9.0f);
  EXPECT_EQ(HostFloat(PlayerData[0]->glide_step), 2.5f);
  ForgetStubCalls();
  Run(1, 13);
  EXPECT_THAT(StubCallNames(), ElementsAre("BuildMenuTextRecordsB", "QueueScreenModelB"));
  ExpectPlayer1Current();
}

}  // namespace
}  // namespace lifted
