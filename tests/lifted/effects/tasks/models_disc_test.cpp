// The tasks' textures and models loaded at boot from a made-up archive, through the real disc
// loader and the host's CD/DVD services: the images land in the GS's memory, the first is saved as
// an image set, and the model records point into what was read.
#include <vector>

#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/packet.h"
#include "lifted/records/mission.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"
#include "lifted/render/models/records.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kSector = test::kArchiveSector;

using test::PutWord;
void PutFloat(std::vector<u8>& bytes, u32 at, float value) {
  PutWord(bytes, at, __builtin_bit_cast(u32, value));
}

// A texel that tells its image and its place: red its column, green its row, blue the image.
u32 Texel(u32 image, u32 x, u32 y) { return 0x80000000u | image << 16 | y << 8 | x; }
u32 Shown(u32 image, u32 x, u32 y) { return x << 16 | y << 8 | image; }

// A texture archive of one image of 32-bit texels, 64 wide, at the given GS block.
std::vector<u8> TextureArchiveOf(u32 image, u32 block, u32 height_log2) {
  const u32 height = 1u << height_log2;
  const u32 pixels = 64 * height * 4;
  std::vector<u8> bytes(0x20 + 0x20 + pixels);
  PutWord(bytes, 0x04, 1);     // one image
  PutWord(bytes, 0x10, 0x20);  // at 0x20
  PutWord(bytes, 0x20, 0x20 + pixels);
  const u64 tex0 =
      gs::Tex0{.tbp0 = block, .tbw = 1, .psm = gs::Psm::kCt32, .tw = 6, .th = height_log2}.Encode();
  PutWord(bytes, 0x30, static_cast<u32>(tex0));
  PutWord(bytes, 0x34, static_cast<u32>(tex0 >> 32));
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < 64; ++x) PutWord(bytes, 0x40 + 4 * (64 * y + x), Texel(image, x, y));
  }
  return bytes;
}

// The stretch of GS memory kept in main memory as image sets, in two halves of 64 x 1024 pixels.
constexpr u32 kFirstHalf = 0x2640, kSecondHalf = 0x2A40;

constexpr u32 kPartRecord = 0x50, kMeshBlockOfOne = 64, kListEntry = 16;
constexpr u32 kWorkSpace = 0x4000;
constexpr u32 kFirstModel = 0x10 + 2 * 16;
// Model 4: one part at (1, 2, 3) with a mesh block of one entry and a second list of one entry.
constexpr u32 kModel4Size = 0x10 + kPartRecord + kMeshBlockOfOne + kListEntry;
// Model 1: two parts without lists, the second at (0, 0, -5).
constexpr u32 kModel1Size = 0x10 + 2 * kPartRecord;
constexpr u32 kTrailingArchive = kFirstModel + kModel4Size + kModel1Size;

// The task model file: models 4 and 1, then a texture archive.
std::vector<u8> TaskModelFile() {
  std::vector<u8> bytes(kTrailingArchive);
  PutWord(bytes, 0x00, 2);
  PutWord(bytes, 0x04, kWorkSpace);
  bytes[0x10] = 4;
  bytes[0x20] = 1;
  u32 at = kFirstModel;
  bytes[at + 8] = 1;
  PutFloat(bytes, at + 0x10 + 0x00, 1), PutFloat(bytes, at + 0x10 + 0x04, 2);
  PutFloat(bytes, at + 0x10 + 0x08, 3), PutFloat(bytes, at + 0x10 + 0x0C, 1);
  bytes[at + 0x10 + 0x30] = 1;         // mesh blocks
  bytes[at + 0x10 + 0x38] = 1;         // second list
  bytes[at + 0x10 + kPartRecord] = 1;  // the mesh block's entries
  at += kModel4Size;
  bytes[at + 8] = 2;
  PutFloat(bytes, at + 0x10 + kPartRecord + 0x08, -5);
  PutFloat(bytes, at + 0x10 + kPartRecord + 0x0C, 1);
  const std::vector<u8> archive = TextureArchiveOf(2, kSecondHalf, 5);
  bytes.insert(bytes.end(), archive.begin(), archive.end());
  return bytes;
}

using TaskModelsOnDisc = RuntimeTest;

TEST_F(TaskModelsOnDisc, TheTexturesReachTheGsAndTheModelsAreSetUpFromTheirFile) {
  test::GameArchive archive;
  const std::vector<u8> textures = TextureArchiveOf(1, kFirstHalf, 6);  // 64 x 64
  archive.Add(1, textures);
  const std::vector<u8> models = TaskModelFile();
  archive.Add(2, models);
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  pool->gs_image = NewBytes(0x80000);
  WorkPool = pool;
  const Ptr<u8> area = NewBytes(0x8000).As<u8>();
  for (u32 i = 0; i < 0x8000; ++i) area[static_cast<i32>(i)] = 0xEE;
  const u32 b = Ptr<u8>(area).address;

  Ptr<void> cursor = nullptr;
  Run([&] {
    DmaReset(1);
    GsResetPaths();
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    cursor = LoadTaskModels(area);
    sceGsSyncPath(0, 0);
  });

  // Both images in the GS's memory, texel for texel.
  const Picture first = GsPixels(kFirstHalf, 64, 64), second = GsPixels(kSecondHalf, 64, 32);
  for (u32 y = 0; y < 64; ++y) {
    for (u32 x = 0; x < 64; ++x) ASSERT_EQ(first.At(x, y), Shown(1, x, y)) << x << ' ' << y;
  }
  for (u32 y = 0; y < 32; ++y) {
    for (u32 x = 0; x < 64; ++x) ASSERT_EQ(second.At(x, y), Shown(2, x, y)) << x << ' ' << y;
  }
  // The task textures were saved as the first image set before the model file's own textures came:
  // its first half holds image 1, its second half nothing yet.
  const Ptr<u32> saved = pool->gs_image.Load().As<u32>();
  for (const auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {5u, 40u}, {63u, 63u}}) {
    EXPECT_EQ(saved[static_cast<i32>(64 * y + x)], Texel(1, x, y)) << x << ' ' << y;
  }
  EXPECT_EQ(saved[0x40000 / 4], 0u);
  EXPECT_EQ(saved[0x40000 / 4 + 64 * 31 + 63], 0u);

  // The texture file's data past the model file's sectors was cleared; what lies past the sectors
  // read was not touched.
  const u32 model_sectors = (static_cast<u32>(models.size()) + kSector - 1) / kSector;
  EXPECT_EQ(HostBytes(area + static_cast<i32>(model_sectors * kSector),
                      static_cast<u32>(textures.size()) - model_sectors * kSector),
            std::vector<u8>(textures.size() - model_sectors * kSector, 0));
  const u32 texture_sectors = (static_cast<u32>(textures.size()) + kSector - 1) / kSector;
  EXPECT_EQ(area[static_cast<i32>(texture_sectors * kSector)], 0xEE);

  // Each model takes its parts from the file's work space in the file's order.
  EXPECT_EQ(cursor.address, b + kWorkSpace + 3 * 0x100);
  const Ptr<ModelRecord> model4 = &modelTable[4], model1 = &modelTable[1];
  const u32 data4 = b + kFirstModel, data1 = data4 + kModel4Size;
  EXPECT_EQ(model4->part_count, 1);
  EXPECT_EQ(model4->shape_count, 1);
  EXPECT_EQ(model4->part_data.Load().address, data4 + 0x10);
  EXPECT_EQ(model4->parts.Load().address, b + kWorkSpace);
  EXPECT_THAT(HostFloats(model4->parts[0]->translation), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(model4->parts[0]->node_matrix, 16),
              ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));
  const Ptr<PartDataRecord> part4 = model4->part_data;
  const u32 lists4 = data4 + 0x10 + kPartRecord;
  EXPECT_EQ(part4->strips.Load().address, lists4);
  EXPECT_EQ(part4->positions.Load().address, lists4 + kMeshBlockOfOne);
  EXPECT_EQ(part4->normals.Load().address, lists4 + kMeshBlockOfOne + kListEntry);

  EXPECT_EQ(model1->part_count, 2);
  EXPECT_EQ(model1->part_data.Load().address, data1 + 0x10);
  EXPECT_EQ(model1->parts.Load().address, b + kWorkSpace + 0x100);
  const std::vector<float> matrix1 = HostFloats(model1->parts[1]->node_matrix, 16);
  EXPECT_THAT(std::vector<float>(matrix1.begin() + 12, matrix1.end()), ElementsAre(0, 0, -5, 1));
  const Ptr<PartDataRecord> parts1 = model1->part_data;
  EXPECT_EQ(parts1[1]->strips.Load().address, data1 + 0x10 + 2 * kPartRecord);
  // Entries the file does not name stay empty.
  for (const i32 n : {0, 2, 3, 5}) EXPECT_EQ(modelTable[n]->part_count, 0) << n;
}

}  // namespace
}  // namespace lifted
