/*
 * Checks that LoadCommonDataPack turns the offsets in a pack's table into addresses and hands each
 * one to its global pointer or routine. The tests plant a header with evenly spaced offsets, so an
 * address tells which entry it came from. The load itself is a stub, which leaves the planted
 * header intact for the routine to read.
 */
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;
using testing::Each;

class CommonDataTest : public GameTest {
 protected:
  CommonDataTest() { StubAllBut(LoadCommonDataPack); }

  // A pack whose entry i lies at 0x2000 + 0x100 * i.
  Ptr<u8> PlantPack(i32 count) {
    // The header is 0x10 bytes with the count at 4, and each entry takes 16 bytes with its offset
    // at 4. All 128 entries are filled whatever the count says. The offsets point past this block,
    // which is enough while the stubs use only the addresses.
    const Ptr<u8> pack = New<u8>(0x10 + 16 * 128);
    pack.As<i32>(4)[0] = count;
    for (i32 i = 0; i < 128; ++i) pack.As<u32>(0x10 + 16 * i + 4)[0] = 0x2000 + 0x100 * i;
    return pack;
  }
};

TEST_F(CommonDataTest, EachEntrysAddressGoesToItsPointerWord) {
  const Ptr<u8> pack = PlantPack(14);
  const auto& loads = Stub(LoadDiscFile);
  const auto& tables = Stub(BindListTable);
  const auto& uploads = Stub(UploadTextureArchive);
  const auto& readbacks = Stub(BuildImageReadbackPacket);
  const auto& reads = Stub(RunImageReadback);
  LoadCommonDataPack(pack);

  const u32 base = pack.address;
  const auto at = [base](i32 entry) { return Ptr<void>(base + 0x2000 + 0x100 * entry); };
  // Disc entry 10 is loaded over the pack that the caller passed in.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(10, Ptr<void>(pack), 0, 1)));
  EXPECT_EQ(CommonMissionTable, at(0));
  EXPECT_EQ(DefinitionRecords, at(1));
  EXPECT_EQ(PartStatistics, at(2));
  EXPECT_EQ(TaskDescriptors, at(3));
  EXPECT_THAT(tables, ElementsAre(FieldsAre(at(4))));
  // The pointers have different types, so they are brought to void pointers to be compared as one
  // list, in the order of entries 5 to 13.
  const std::vector<Ptr<void>> words = {HudTexturesA,
                                        HudTexturesB,
                                        HudTexturesC,
                                        ClipOffsets.Load().As<void>(),
                                        SecondVariantClipOffsets.Load().As<void>(),
                                        EmitterDefinitions,
                                        LightFlareImage,
                                        LoadingScreenTables,
                                        TexturePacketTable};
  EXPECT_THAT(words,
              ElementsAre(at(5), at(6), at(7), at(8), at(9), at(10), at(11), at(12), at(13)));
  // The flare's archive is sent to the GS, and its picture read back over it.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(at(11), 1)));
  EXPECT_THAT(readbacks, ElementsAre(FieldsAre(_, 0x3B40, 3, gs::Psm::kCt32, 0, 0, 192, 64)));
  EXPECT_THAT(reads, ElementsAre(FieldsAre(std::get<0>(readbacks[0]), at(11))));
  // The upload must come before the read-back, because the picture lands on the archive it was
  // made from.
  EXPECT_THAT(StubCallNames(), ElementsAre("LoadDiscFile", "BindListTable", "UploadTextureArchive",
                                           "BuildImageReadbackPacket", "FlushCache",
                                           "RunImageReadback", "FlushCache", "sceGsSyncPath"));
}

TEST_F(CommonDataTest, ACountBeyondTheTablesRoomLeavesTheCallersFrameAlone) {
  // The caller's frame starts at the stack pointer and goes upward, so these 64 marked words are
  // the first that an overlong table in the routine's own frame would reach.
  const Ptr<u32> above = Ptr<u32>(context.Word(reg::sp));
  for (i32 i = 0; i < 64; ++i) above[i] = 0xC0FFEE;
  const Ptr<u8> pack = PlantPack(128);
  LoadCommonDataPack(pack);
  std::vector<u32> words;
  for (i32 i = 0; i < 64; ++i) words.push_back(above[i]);
  EXPECT_THAT(words, Each(0xC0FFEEu));
  // Entry 13 still arrives with the large count, at offset 0x2D00.
  EXPECT_EQ(TexturePacketTable, Ptr<void>(pack.address + 0x2000 + 0x100 * 13));
}

}  // namespace
}  // namespace lifted
