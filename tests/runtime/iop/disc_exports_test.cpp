/*
 * Reads a small disc built in memory through the IOP's file and sector exports. The fixture
 * inserts an image with one file of known bytes, and each test calls exports and compares IOP
 * memory with those bytes through BufferHolds. File reads move a position that later steps rely
 * on, so the order of calls within a test matters.
 */
#include <algorithm>

#include "fixture.h"
#include "runtime/iop/disc.h"

namespace ps2host::iop {
namespace {

class IopDisc : public IopTest {
 protected:
  IopDisc() {
    // The pattern repeats every 251 bytes, which does not divide the 2048 of a sector, so a read
    // from the wrong sector shows.
    for (u32 i = 0; i < 5000; ++i) contents.push_back(static_cast<u8>(i % 251));
    InsertDisc(test::IsoBuilder().Add("SOUND/A.BIN", contents));
  }

  bool BufferHolds(u32 offset, u32 position, u32 size) {
    return std::ranges::equal(vm.BlockToRead(buffer + offset, size),
                              std::span(contents).subspan(position, size));
  }

  std::vector<u8> contents;
  const u32 path = PlaceText("cdrom0:\\SOUND\\A.BIN;1");
  const u32 buffer = vm.AllocMemory(8192);
};

TEST_F(IopDisc, FilesAreReadAcrossSectorsAndSeekFromTheEndCountsBack) {
  const u32 file = Call("ioman", 4, {path, 1});
  EXPECT_EQ(Call("ioman", 8, {file, 1000, 0}), 1000);
  // Starts 16 bytes below the end of the 2 MB of RAM. The failure must leave the position at 1000,
  // where the next good read begins.
  EXPECT_EQ(Call("ioman", 6, {file, 0x1FFFF0, 3000}), -14);
  EXPECT_EQ(Call("ioman", 6, {file, buffer, ~0u}), -22);
  EXPECT_EQ(Call("ioman", 6, {file, buffer, 3000}), 3000);
  // Only 1000 of the file's 5000 bytes are left, and after them a read gives 0.
  EXPECT_EQ(Call("ioman", 6, {file, buffer + 3000, 3000}), 1000);
  EXPECT_EQ(Call("ioman", 6, {file, buffer, 1}), 0);
  EXPECT_TRUE(BufferHolds(0, 1000, 4000));

  // Each seek starts where the last good one ended: 4900 survives the two refused ones, and -900
  // then gives 4000. Results past the end stop at 5000.
  const std::array<i32, 3> kSeeks[] = {{-100, 2, 5000}, {100, 2, 4900},  {-1, 0, -22},
                                       {0, 3, -22},     {-900, 1, 4000}, {INT32_MAX, 1, 5000}};
  for (const auto& [offset, origin, result] : kSeeks) {
    EXPECT_EQ(Call("ioman", 8, {file, static_cast<u32>(offset), static_cast<u32>(origin)}), result);
  }
  EXPECT_EQ(Call("ioman", 9, {file, 1, buffer}), 0);
  EXPECT_EQ(vm.Read<u32>(buffer), 0u);
  EXPECT_EQ(Call("ioman", 9, {file, 0x2A, 0}), -5);
}

TEST_F(IopDisc, OpensFailForOtherDevicesMissingFilesAndTheFifteenth) {
  EXPECT_EQ(Call("ioman", 4, {PlaceText("host0:foo"), 1}), -19);
  EXPECT_EQ(Call("ioman", 4, {PlaceText("cdrom:B.BIN"), 1}), -2);
  EXPECT_EQ(log.Take(),
            "[host] IOP ioman: open host0:foo (no such device: fails)\n"
            "[host] IOP ioman: open cdrom:B.BIN (not found)\n");

  // Descriptors 2 to 15 make fourteen open files. Closing 5 frees its number for the next open.
  for (i32 descriptor = 2; descriptor <= 15; ++descriptor)
    EXPECT_EQ(Call("ioman", 4, {path, 1}), descriptor);
  EXPECT_EQ(Call("ioman", 4, {path, 1}), -24);
  for (const i32 result : {0, -9}) EXPECT_EQ(Call("ioman", 5, {5}), result);
  EXPECT_EQ(Call("ioman", 4, {path, 1}), 5);
}

TEST_F(IopDisc, SectorReadsFollowTheDataPattern) {
  const u32 first = GetDisc().FindFile("SOUND/A.BIN")->first_sector;
  const struct {
    u32 pattern, stride, data_offset;
  } kCases[] = {{0, 2048, 0}, {1, 2328, 0}, {2, 2340, 12}, {9, 2048, 0}};
  // The stride is the distance between sectors and the offset is where data starts within one.
  // Pattern 2 puts the second sector's data at 2340 + 12 = 2352; the unknown pattern 9 acts like
  // 0.
  for (const auto& c : kCases) {
    EXPECT_EQ(Call("cdvdman", 6, {first, 2, buffer, Place({c.pattern << 16})}), 1);
    EXPECT_TRUE(BufferHolds(c.stride + c.data_offset, 2048, 2048)) << c.pattern;
  }
  EXPECT_EQ(Call("cdvdman", 6, {0xFFFFFFFF, 2, buffer, 0}), 0);
  // The refused read left the buffer as pattern 9 had filled it, with two sectors back to back.
  EXPECT_TRUE(BufferHolds(0, 0, 4096));
  EXPECT_EQ(Call("cdvdman", 12), 18);
}

}  // namespace
}  // namespace ps2host::iop
