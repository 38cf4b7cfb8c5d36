/*
 * Covers reading the pads, resetting the player profiles, laying out the work memory and moving GS
 * pictures to and from it. The pad and profile tests share a fixture that plants a numbered byte
 * pattern for each port and lets a test choose the port's state. The memory tests use the plain
 * game fixture and compare fixed addresses, where one region's end is the next one's start. Clears
 * are recorded rather than carried out in the layout tests.
 */
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::IsEmpty;

class PadsTest : public GameTest {
 protected:
  PadsTest() {
    StubAllBut(UpdatePads, ClearWords, CopyWords, ResetPlayerProfiles, ResetProfilesKeepOptions);
    for (i32 port = 0; port < 2; ++port) {
      // Each record holds 72 bytes, twice the 36 of one pad entry, because a single player's
      // update fills both entries from one record. Port 0 counts up from 0x10 and port 1 from
      // 0x20, so a byte shows its port and position.
      records[port] = NewBytes(72);
      std::vector<u8> bytes(72);
      for (u32 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(0x10 * (port + 1) + i);
      Plant(records[port], bytes);
    }
    Stub(PadGetReadBuffer, [this](i32 port, i32) { return Ptr<u8>(records[port].address); });
    Stub(PadGetSetupState, [this](i32 port, i32) { return u32(states[port]); });
  }

  Ptr<void> records[2];
  i32 states[2] = {1, 1};
};

TEST_F(PadsTest, BothEntriesComeFromPortZeroUnlessTwoPlayersPlay) {
  UpdatePads();
  // One straight run of 72 bytes is expected, so the second entry continues port 0's record, from
  // 0x34 on, and does not repeat the first.
  EXPECT_EQ(HostBytes(PadBuffers, 72), HostBytes(records[0], 72));

  GameModeFlags->two_players = 1;
  UpdatePads();
  EXPECT_EQ(HostBytes(PadBuffers[1], 36), HostBytes(records[1], 36));
}

TEST_F(PadsTest, AFreshPadIsAskedForAnalogModeAndAMissingOneIsBlanked) {
  const auto& requests = Stub(PadRequestAnalog);
  states[0] = 0;
  UpdatePads();
  EXPECT_THAT(requests, ElementsAre(FieldsAre(0, 0, 3)));
  EXPECT_EQ(PadBuffers[0]->left_x, 0x80);
  EXPECT_EQ(PadBuffers[0]->left_y, 0x80);
  // The buttons survive while the sticks are centred: bytes 2 and 3 of port 0's record are 0x12
  // and 0x13, read as a little-endian word.
  EXPECT_EQ(PadBuffers[0]->buttons, 0x1312);

  // This state blanks the pad: the buttons go to 0, the first entry's sticks to the centre, and
  // the second entry is zero throughout.
  states[0] = 0xFF;
  UpdatePads();
  EXPECT_EQ(PadBuffers[0]->buttons, 0);
  EXPECT_EQ(PadBuffers[0]->left_y, 0x80);
  EXPECT_THAT(HostBytes(PadBuffers[1], 36), Each(0));
}

TEST_F(PadsTest, TheProfilesGoBackToTheirDefaults) {
  // 0x640 bytes are the first two profiles, so their defaults must be written over old contents.
  Plant(PlayerProfiles, std::vector<u8>(0x640, 0x55));
  Calls<i64, i32, u32> volumes;
  Stub(SoundDriverCall, [&](i64 wait, i32 command, VarArgs words) {
    // The driver call takes a variable list of words; the first one is read here as the volume.
    volumes.emplace_back(wait, command, words.Next<u32>());
    return 0;
  });
  ResetPlayerProfiles();
  EXPECT_EQ(PlayerProfiles[0]->credits, 100000);
  EXPECT_EQ(PlayerProfiles[1]->credits, 0);
  EXPECT_THAT(HostBytes(PlayerProfiles[0]->options, 5), ElementsAre(0x7F, 0x50, 1, 1, 0));
  EXPECT_THAT(HostBytes(PlayerProfiles[1]->options, 5), ElementsAre(0x7F, 0x50, 1, 1, 0));
  EXPECT_THAT(HostBytes(PlayerProfiles[2], 0x320), Each(0));
  EXPECT_THAT(volumes, ElementsAre(FieldsAre(1, 0x30, 0x3FFF)));
}

TEST_F(PadsTest, TheFirstProfileCanBeResetKeepingItsSettings) {
  Plant(PlayerProfiles, std::vector<u8>(0xC80, 0x55));
  // The reset adds one to this 16-bit field instead of clearing it, so the largest value wraps
  // round to -32768.
  PlayerProfiles[0]->unk006 = 0x7FFF;
  const std::vector<u8> settings = HostBytes(PlayerProfiles[0]->settings, 0x82);
  ResetProfilesKeepOptions();
  EXPECT_EQ(HostBytes(PlayerProfiles[0]->settings, 0x82), settings);
  EXPECT_EQ(PlayerProfiles[0]->unk006, -32768);
  EXPECT_EQ(PlayerProfiles[0]->credits, 100000);
  // Besides the settings block, this byte keeps its planted value.
  EXPECT_EQ(PlayerProfiles[0]->uses_profile_factor, 0x55);
  const Ptr<u8> first = Ptr<PlayerProfileRecord>(PlayerProfiles[0]).As<u8>();
  EXPECT_THAT(HostBytes(first + 8, 0x40), Each(0));
  EXPECT_THAT(HostBytes(first + 0x4A, 0x246), Each(0));
  // 0x960 bytes are the three profiles after the first, which are cleared whole, settings
  // included.
  EXPECT_THAT(HostBytes(PlayerProfiles[1], 0x960), Each(0));
}

TEST_F(GameTest, TheWorkAreaIsLaidOutInItsRegions) {
  StubAllBut(InitWorkMemory, LayoutWorkAreas);
  const auto& clears = Stub(ClearWords);
  InitWorkMemory();
  EXPECT_EQ(WorkPool.Load().address, 0x2EB8C0u);
  EXPECT_EQ(WorkPool->region_start.Load().address, 0x9DA500u);
  EXPECT_EQ(WorkPool->gs_image.Load().address, 0x16DA500u);
  EXPECT_EQ(WorkPool->cursor.Load().address, 0x175A500u);
  EXPECT_EQ(WorkPool->pool_start.Load().address, 0x175A500u);
  EXPECT_EQ(LargeLoadBuffer.Load().address, 0x9DA500u);
  EXPECT_EQ(WorkBuffer.Load().address, 0x5DA500u);
  EXPECT_EQ(LoadBuffer.Load().address, 0x19DA500u);
  // The whole area, the region that the layout clears, and the task pool.
  EXPECT_THAT(clears, ElementsAre(FieldsAre(Ptr<void>(0x4DA500), 0x540000u),
                                  FieldsAre(Ptr<void>(0x18DA500), 0x40000u),
                                  FieldsAre(Ptr<void>(0x342900), 0xC000u)));
}

TEST_F(GameTest, TheGsSavesTakeTheirRectanglesToTheirBuffers) {
  StubAllBut(SaveGsTextureMemory, RestoreGsHighByteImage);
  const auto& reads = Stub(BuildImageReadbackPacket);
  const auto& buffers = Stub(RunImageReadback);
  const auto& loads = Stub(SendImageUpload);
  SaveGsTextureMemory(Ptr<void>(0x1000000));
  using testing::_;
  EXPECT_THAT(reads, ElementsAre(FieldsAre(_, 0x1A40, 8, gs::Psm::kCt32, 0, 0, 512, 128),
                                 FieldsAre(_, 0x1E40, 8, gs::Psm::kCt32, 0, 0, 512, 128),
                                 FieldsAre(_, 0x1180, 10, gs::Psm::kT8H, 0, 0, 640, 224)));
  // A picture of 512 by 128 at 4 bytes a pixel takes 0x40000 bytes, which is the distance between
  // the buffers.
  EXPECT_THAT(buffers,
              ElementsAre(FieldsAre(_, Ptr<void>(0x1000000)), FieldsAre(_, Ptr<void>(0x1040000)),
                          FieldsAre(_, Ptr<void>(0x1080000))));
  RestoreGsHighByteImage(1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(_, Ptr<void>(0x1BFE500))));
}

TEST_F(GameTest, AMissionGivesEachPlayerMachineAnAreaAndCutsRegionTwo) {
  StubAllBut(LayoutMissionWorkAreas);
  const auto& clears = Stub(ClearWords);
  MachineCount = 3;
  LayoutMissionWorkAreas(0);
  // The table holds 4-byte little-endian addresses: 0x5DA500, 0x7DA500 and 0x9DA500, one area of
  // 0x200000 bytes for each machine.
  EXPECT_THAT(HostBytes(Ptr<void>(0x2EB960), 12),
              ElementsAre(0x00, 0xA5, 0x5D, 0, 0x00, 0xA5, 0x7D, 0, 0x00, 0xA5, 0x9D, 0));
  // Three areas from 0x5DA500 end at 0xBDA500, so the region's start moves up with the machine
  // count while gs_image stays in place.
  EXPECT_EQ(WorkPool->region_start.Load().address, 0xBDA500u);
  EXPECT_EQ(WorkPool->gs_image.Load().address, 0x16DA500u);
  // The first clear reaches exactly to gs_image at 0x16DA500. The second leaves out the 0x80000
  // bytes of that image and ends where the third begins.
  EXPECT_THAT(clears, ElementsAre(FieldsAre(Ptr<void>(0xBDA500), 0xB00000u / 4),
                                  FieldsAre(Ptr<void>(0x175A500), 0x60000u),
                                  FieldsAre(Ptr<void>(0x18DA500), 0x40000u)));

  // The computer duel keeps 1 MB after region 2 for its log; no machine count means one.
  MachineCount = 0;
  LayoutMissionWorkAreas(2);
  // One area of 0x200000 bytes behind 0x5DA500 gives this start, the same as for a count of 1.
  EXPECT_EQ(WorkPool->region_start.Load().address, 0x7DA500u);
  EXPECT_EQ(WorkPool->input_log.Load().address, 0x15DA500u);
  EXPECT_EQ(WorkPool->gs_image.Load().address, 0x16DA500u);
}

}  // namespace
}  // namespace lifted
