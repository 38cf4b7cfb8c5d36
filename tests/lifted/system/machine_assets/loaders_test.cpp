/*
 * Checks how a player's machine is put together from disc files: which entries an assembly's part
 * ids select, how the models and textures are set up afterwards, and which parts are hidden. Disc
 * loads, model setup and uploads are stubbed, so the tests compare entry numbers, addresses and
 * call arguments rather than real data. The loaders work through one buffer, each step starting
 * where the last one ended, and take space for display chains from the shared ModelChainCursor,
 * which the fixture resets.
 */
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/assembly/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Every disc file is a part file of one part and 32 bytes of packet data; the model and animation
// routines take 0x100 bytes each.
struct MachineLoader : GameTest {
  MachineLoader() {
    // The stub writes only the head of a part file, one part and 144 bytes, which is enough for
    // the composite routines to count the part and find the end of the file.
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> destination, u32, i32) {
      entries.push_back(entry);
      const Ptr<u32> file = destination.As<u32>();
      file[0] = 1;
      file[1] = 16 + 96 + 32;
      return 0;
    });
    Stub(LoadingScreenLoop);
    Stub(LoadingScreenTwoFrames);
    Stub(InitModelFromData, [](Ptr<u8> data, Ptr<ModelRecord>, i32) { return data + 0x100; });
    // The odd end address leaves the buffer unaligned, so the texture loader has to round up
    // before it places its file.
    Stub(AttachAnimationSet, [](Ptr<u8> data, Ptr<ModelRecord>, i32) { return data + 0x101; });
    texture_loads = &Stub(LoadTextureArchiveAt);
    rebases = &Stub(RelocateModelTextureBases);
    setups = &Stub(SetupLockedPlayerMachine);
    chains = &Stub(BuildMachineModelChain,
                   [this](Ptr<ModelRecord>, i32 count, Ptr<Ptr<ModelRecord>> models) {
                     // The models are copied during the call, because keeping only the pointer
                     // would depend on the caller's list staying in place.
                     for (i32 i = 0; i < count; ++i) listed.push_back(models[i]);
                     return Ptr<DmaTagRecord>(nullptr);
                   });
    Stub(CollectCheckFailures);
    ModelChainCursor = Ptr<u8>(0x1E00000);
    for (i32 player = 0; player < 4; ++player) {
      // The stubbed model setup provides no parts, so the objects get some here for the part
      // switches to write to.
      MachineObjects[player]->parts = New<ModelPart>(64);
    }
  }

  Ptr<AssemblyRecord> Assembly(i32 player) {
    const Ptr<AssemblyRecord> assembly = &Assemblies[player];
    for (i32 slot = 0; slot < AssemblyRecord::kSlotCount; ++slot) {
      // Each slot holds a different id, slot 0 the id 1 and slot 4 the id 5, so an entry number in
      // the expectations shows which slot it came from.
      assembly->part_ids[slot] = static_cast<i16>(slot + 1);
    }
    assembly->animation_set = 20;
    return assembly;
  }

  std::vector<i32> entries;
  std::vector<Ptr<ModelRecord>> listed;
  const Calls<i32, Ptr<u8>, i32, i32, i32>* texture_loads;
  const Calls<Ptr<ModelRecord>, i32, i32, Ptr<void>>* rebases;
  const Calls<i32>* setups;
  const Calls<Ptr<ModelRecord>, i32, Ptr<Ptr<ModelRecord>>>* chains;
  const Ptr<u8> buffer = NewBytes(0x10000).As<u8>();
};

TEST_F(MachineLoader, TheFilesComeFromTheEntriesOfTheAssemblysParts) {
  Assembly(0);
  GameModeFlags->two_players = 0;
  LoadPlayerMachine(buffer, 0);
  // Ids 1 to 14 at +0x00 ... +0x1A; the paired parts by twice their id in the first set.
  EXPECT_THAT(entries, ElementsAreArray(
                           {2 + 300, 2 * 5 + 310, 2 * 5 + 311, 1 + 330, 3 + 350, 4 + 380, 13 + 500,
                            13 + 530, 14 + 560, 14 + 580, 11 + 600, 11 + 650, 12 + 700, 12 + 750,
                            10 + 800, 10 + 820, 10 + 840, 10 + 860, 20 + 420,
                            // the second set
                            2 + 900, 5 + 910, 5 + 911, 1 + 930, 3 + 950, 4 + 980, 13 + 1020,
                            14 + 1050, 11 + 1070, 12 + 1120, 10 + 1170, 10 + 1190}));
  // The texture file follows the id in slot 4, the same one that selects the paired files: 5 +
  // 1700.
  EXPECT_THAT(*texture_loads, ElementsAre(FieldsAre(5 + 1700, testing::_, 1, 0, 0)));
  EXPECT_TRUE(rebases->empty());  // player 0's textures lie where the files say
  EXPECT_THAT(*setups, ElementsAre(FieldsAre(0)));
  EXPECT_THAT(listed, ElementsAre(&MachineSubModels[0][0], &MachineSubModels[1][0],
                                  &MachineSubModels[2][0], &MachineSubModels[3][0],
                                  &MachineSubModels[4][0], &MachineSubModels[5][0]));
  // No space is taken from the chain cursor for player 0, in contrast to player 1 below.
  EXPECT_EQ(ModelChainCursor.Load(), Ptr<u8>(0x1E00000));
  const Ptr<ObjectRecord> body = &MachineObjects[0];
  EXPECT_EQ(body->kind, 4);
  EXPECT_EQ(body->scale->y, F32(1.0f));
  EXPECT_EQ(body->unk15C, F32(1.0f));
  EXPECT_EQ(body->part_count, 6);  // one part from each of the six files
  EXPECT_EQ(SecondBodyModels[0]->parts.Load(), Ptr<ModelPart>(0x1CC1680));
  EXPECT_EQ(PartWorkSlots, 6);  // the sub-models' twins have no parts here
}

TEST_F(MachineLoader, TwoPlayersTakeTheirOwnEntriesAndTheOtherPlayersAreRebased) {
  const Ptr<AssemblyRecord> assembly = Assembly(1);
  assembly->part_ids[4] = 0;   // no texture file
  assembly->part_ids[9] = 0;   // no fifth and sixth sub-model
  assembly->part_ids[12] = 0;  // no first
  GameModeFlags->two_players = 1;
  LoadMachineAssets(buffer, 1, assembly);
  // The first set is 13 files here instead of 19: slot 9 without a part drops four and slot 12
  // drops two. The pair of slot 4 is still loaded with id 0, as 1220 and 1221. Some files have
  // entries of their own for two players, while others, such as 14 + 580, are shared with the
  // single-player set.
  EXPECT_THAT(std::vector<i32>(entries.begin(), entries.begin() + 13),
              ElementsAreArray({2 + 1210, 1220, 1221, 1 + 1240, 3 + 1260, 4 + 1290, 14 + 1370,
                                14 + 580, 11 + 1380, 11 + 650, 12 + 1430, 12 + 750, 20 + 420}));
  EXPECT_TRUE(texture_loads->empty());
  // Only the body and the sub-models that exist are rebased. Sub-models 0, 4 and 5 are missing
  // because their slots are empty.
  EXPECT_THAT(
      *rebases,
      ElementsAre(FieldsAre(Ptr<ModelRecord>(&MachineObjects[1]), 1536, 64, testing::_),
                  FieldsAre(Ptr<ModelRecord>(&MachineSubModels[1][1]), 1536, 64, testing::_),
                  FieldsAre(Ptr<ModelRecord>(&MachineSubModels[2][1]), 1536, 64, testing::_),
                  FieldsAre(Ptr<ModelRecord>(&MachineSubModels[3][1]), 1536, 64, testing::_)));
  // Player 1's chain begins one quadword, 16 bytes, further on.
  EXPECT_EQ(ModelChainCursor.Load(), Ptr<u8>(0x1E00010));
  EXPECT_EQ(listed.size(), 3u);
}

TEST_F(MachineLoader, TheTextureLoaderKeepsItsFileAndUploadsThreeRectangles) {
  const auto& uploads = Stub(BuildImageUploadPacket);
  const auto& sends = Stub(SendImageUpload);
  Stub(sceGsSyncPath);
  Stub(BuildTextureUploadChain, [](Ptr<u8> where, Ptr<Ptr<u8>> chain, Ptr<u8>) {
    *chain = where;
    return where + 448;
  });
  // The transfer channel is stopped and the GIF idle, so nothing in the loader has to wait for the
  // hardware.
  hw::GifChannel->chcr = 0;
  hw::GifStatus = 0;
  Assembly(0);
  GameModeFlags->two_players = 0;
  const Ptr<u8> textures = LoadPlayerMachineWithTextures(buffer, 0, 3);
  EXPECT_EQ(textures.address % 128, 0u);
  EXPECT_EQ(entries[0], 2 + 1210);  // always the two players' entries
  EXPECT_EQ(PlayerTextureFiles[0].Load(), textures);
  EXPECT_THAT(*texture_loads, ElementsAre(testing::_, FieldsAre(3 + 4550, textures, 1, 0, 0)));
  // At 4 bytes a pixel the first rectangle takes 64 * 1024 * 4 = 0x40000 bytes and the second 64 *
  // 512 * 4 = 0x20000. That puts the three images at 0, 0x40000 and 0x60000 in the file, the
  // addresses sent below.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(testing::_, 0x2040, 1, gs::Psm::kCt32, 0, 0, 64, 1024),
                                   FieldsAre(testing::_, 0x2440, 1, gs::Psm::kCt32, 0, 0, 64, 512),
                                   FieldsAre(testing::_, 0x3D80, 1, gs::Psm::kCt32, 0, 0, 64, 64)));
  EXPECT_THAT(sends, ElementsAre(FieldsAre(testing::_, Ptr<void>(textures)),
                                 FieldsAre(testing::_, Ptr<void>(textures + 0x40000)),
                                 FieldsAre(testing::_, Ptr<void>(textures + 0x60000))));
  // A quadword left free before each chain, for player 0 too.
  EXPECT_EQ(PlayerTextureChains[0].Load(), Ptr<u8>(0x1E00020));
  // Two free quadwords bring the cursor to 0x1E00020, and the 448 bytes of the chain then move it
  // to 0x1E001E0.
  EXPECT_EQ(ModelChainCursor.Load(), Ptr<u8>(0x1E00020 + 448));
}

TEST_F(MachineLoader, PartSwitchesHideByTheAssemblysTypeAndShowBits) {
  const Ptr<ModelRecord> body = New<ModelRecord>();
  body->parts = New<ModelPart>(40);
  const Ptr<AssemblyRecord> assembly = New<AssemblyRecord>();
  const auto hidden = [&] {
    std::vector<int> parts;
    // All 40 parts are looked at whatever the part count, so a switch written beyond the model's
    // own parts would show up in the list.
    for (int k = 0; k < 40; ++k) {
      if (body->parts.Load()[k]->left_out != 0) parts.push_back(k);
    }
    return parts;
  };
  body->part_count = 23;
  assembly->hidden_group = 1;
  assembly->shown_groups = 0b0101;
  SetMachinePartSwitches(body, assembly);
  EXPECT_THAT(hidden(), ElementsAre(4, 5, 8, 9, 14, 16, 18, 20));

  // The marks of the first call are cleared by hand so that the second list shows only what the
  // second call hides.
  for (int k = 0; k < 40; ++k) body->parts.Load()[k]->left_out = 0;
  body->part_count = 38;
  assembly->slot3_type = 4;
  assembly->hidden_group = 0;
  assembly->shown_groups = 0xF;
  assembly->shown_parts = 0x1FFE;        // bit 13 clear: parts 35 on are hidden too
  // Part 39 lies past the count of 38 and must keep its mark. Part 37 is within the count but
  // after the last switched part, so it stays visible although 35 and 36 are hidden.
  body->parts.Load()[39]->left_out = 1;  // not switched
  SetMachinePartSwitches(body, assembly);
  EXPECT_THAT(hidden(), ElementsAre(6, 7, 8, 9, 10, 11, 35, 36, 39));  // 22 to 36 switched
}

}  // namespace
}  // namespace lifted
