// A save of the sister port, served read-only beside the card by the port's overlay, read by the
// game's card layer and taken into profile record 2: renumbered and granted its missing parts, or
// refused whole when a part does not fit. The sister port's files are never written.
#include <filesystem>
#include <vector>

#include "game/save_import/overlay.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

inline constexpr u32 kImportBytes = 0x7430;  // What the sister port writes: its length word.
inline constexpr u32 kIndexCases[] = {0x29EAD0, 0x29EADC, 0x29EAE8, 0x29EB24, 0x29EAF4,
                                      0x29EB00, 0x29EB0C, 0x29EB18, 0x29EB68, 0x29EB84,
                                      0x29EBA0, 0x29EC34, 0x29ECC8, 0x29ED0C, 0x29ED28};

// The card layer's checked format: the length, then blocks of 1019 bytes (1023 after the first)
// each followed by its check byte, then the end marker, padded to 32 bytes.
std::vector<u8> CheckedFile(const std::vector<u8>& data) {
  std::vector<u8> file(4);
  const u32 length = static_cast<u32>(data.size());
  for (u32 i = 0; i < 4; ++i) file[i] = static_cast<u8>(length >> (8 * i));
  size_t at = 0;
  for (size_t capacity = 1019;; capacity = 1023) {
    const size_t count = std::min(capacity, data.size() - at);
    u8 sum = 0;
    for (size_t i = 0; i < count; ++i) {
      file.push_back(data[at + i]);
      sum = static_cast<u8>(sum + 255 - data[at + i]);
    }
    if (count != 0) file.push_back(sum);
    at += count;
    if (count < capacity) break;
  }
  file.push_back(1);
  file.resize((file.size() + 31) / 32 * 32);
  return file;
}

class SisterSave : public RuntimeTest {
 protected:
  SisterSave() {
    const u32 steps[] = {0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4, 0x2B02F0};
    for (u32 i = 0; i < 6; ++i) CardQuerySteps[i] = steps[i];
    for (i32 c = 0; c < 15; ++c) {
      PartIndexCases[c] = kIndexCases[c];
      PartStockCases[c] = 0x29EF9C;
      PartGrantCases[c] = 0x29F210;
    }
    PartStockCases[3] = 0x29EDC0;
    PartGrantCases[3] = 0x29F058;
    CategoryEntryCounts[3] = 16;
    ImportCreditFactorRecord2 = GuestFloat(0.5);
    Stub(GetSoundState);
  }

  // A made-up sister save: 1000 credits, part 5 of category 3 in its first slot and held once in
  // its stock, everything else empty.
  static std::vector<u8> MadeUpSave(i32 first_slot_part) {
    std::vector<u8> image(kImportBytes, 0);
    const auto put = [&](size_t at, u32 value) {
      for (int i = 0; i < 4; ++i) image[at + i] = static_cast<u8>(value >> 8 * i);
    };
    put(0, 1000);
    for (u32 k = 0; k < 3; ++k) {
      for (u32 c = 0; c < 15; ++c) put(0x290 + 0x180 * k + 4 * c, 0xFFFFFFFF);
    }
    put(0x290 + 4 * 3, static_cast<u32>(first_slot_part));
    image[0x710 + 64 * 3 + 5] = 1;
    image[0x200] = 90;  // The effects volume.
    for (u32 r = 0; r < 14; ++r) image[0x212 + 2 * r] = static_cast<u8>(r);
    for (u32 i = 0; i < 0x4420; ++i) image[0x300A + i] = static_cast<u8>(i * 7);
    return image;
  }

  // The sister port's card, shown to the game's card layer through the overlay.
  void ServeSisterCard() {
    gv2::Gv2SaveDiscovery discovery;
    gv2::ScanSaveFolder(sister / "velmora", false, false, discovery.entries);
    discovery.save_count = static_cast<i32>(discovery.entries.size());
    ps2host::RegisterRpcServer(
        gv2::kMemoryCardServerId,
        gv2::MakeGv2OverlayMcserv(
            ps2host::FindRpcServer(gv2::kMemoryCardServerId), [this] { return card / ""; },
            [discovery] { return discovery; }));
  }

  static i32 Serve(i32 accepted) {
    if (accepted != 0) return accepted;
    i32 result = 0;
    for (i32 ticks = 0; (result = McRequestService()) > 0; ++ticks) {
      if (ticks == 20000) return 999;
    }
    return result;
  }

  std::vector<u8> SisterFiles() const {
    return test::ReadBytes(sister / "velmora/BASLUS-27731S0/BASLUS-27731S0");
  }

  const test::ScratchDirectory sister;
  const Ptr<ImportSaveImage> loaded = NewBytes(0x7800).As<ImportSaveImage>();
  const Ptr<char> path = NewString("/BASLUS-27731S0/BASLUS-27731S0");
};

TEST_F(SisterSave, ItIsRenumberedGrantedAndTakenIntoProfileRecordTwo) {
  sister.Write("velmora/BASLUS-27731S0/BASLUS-27731S0", CheckedFile(MadeUpSave(5)));
  const std::vector<u8> before = SisterFiles();
  i32 read = -1, applied = -1;
  Run([&] {
    ServeSisterCard();
    ASSERT_EQ(McLayerInit(), 0);
    Serve(StartCardCheck(0, 0));
    read = Serve(StartFileReadA(0, 0, path, loaded, 0x7800));
    applied = ApplyImportImageRecord2(loaded);
  });
  EXPECT_EQ(read, 0);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(PlayerProfiles[2]->credits, 500);
  EXPECT_EQ(PlayerProfiles[2]->options->volume, 90);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][3], 6);  // The bands: 5 becomes 6.
  EXPECT_EQ(PlayerData[0]->class_file_rows[1][3], -1);
  const Ptr<u8> stock = PlayerData[0]->blocks.As<u8>();
  EXPECT_EQ(stock[64 * 3 + 6], 1);
  // The category's parts held nowhere are given, but for the new ones the rule leaves out.
  std::vector<u8> granted;
  for (i32 i = 0; i < 16; ++i) granted.push_back(stock[0x800 + 64 * 3 + i]);
  EXPECT_EQ(granted, std::vector<u8>({1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(PlayerData[0]->head[100], static_cast<u8>(700));
  EXPECT_EQ(SisterFiles(), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sister / "velmora/BASLUS-27731S0"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SisterSave, APartThatWouldLeaveItsCategoryRefusesTheWholeSave) {
  sister.Write("velmora/BASLUS-27731S0/BASLUS-27731S0", CheckedFile(MadeUpSave(61)));
  const std::vector<u8> before = SisterFiles();
  PlayerProfiles[2]->credits = 123;
  i32 read = -1, applied = 0;
  Run([&] {
    ServeSisterCard();
    ASSERT_EQ(McLayerInit(), 0);
    Serve(StartCardCheck(0, 0));
    read = Serve(StartFileReadA(0, 0, path, loaded, 0x7800));
    applied = ApplyImportImageRecord2(loaded);
  });
  EXPECT_EQ(read, 0);
  EXPECT_EQ(applied, -1);
  EXPECT_EQ(PlayerProfiles[2]->credits, 123);
  EXPECT_EQ(PlayerData[0]->class_file_rows[0][3], 0);
  EXPECT_EQ(SisterFiles(), before);
}

}  // namespace
}  // namespace lifted
