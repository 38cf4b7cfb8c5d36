// How much memory the boot check holds at most, for discs whose records claim much.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/image_source.h"
#include "support/disc/image_edits.h"
#include "support/disc/iso_builder.h"
#include "support/guest/elf_builder.h"

namespace {

// Each block carries its size before it, so that a delete knows how much it gives back.
constexpr size_t kHeader = alignof(std::max_align_t);
std::atomic<size_t> g_live{0}, g_peak{0};

}  // namespace

void* operator new(size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const size_t live = g_live += size;
  for (size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
  }
  return block + kHeader;
}
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  size_t size;
  std::memcpy(&size, block, sizeof size);
  g_live -= size;
  std::free(block);
}
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace ps2host {
namespace {

using test::FieldOf;
using test::SetField;

// What the boot check says of the image, and the most memory that it held beside what it found.
std::pair<std::string, size_t> CheckHolding(std::vector<u8> head, u64 size,
                                            const std::string& digest) {
  u64 reads = 0;
  DiscImage disc;
  disc.OpenSource(
      std::make_unique<test::WatchedSource>(std::move(head), size, std::set<u64>{}, reads));
  std::string error;
  error.reserve(200);
  const size_t before = g_live;
  g_peak = before;
  CheckBootDisc(disc, "SLUS_299.06", digest, &error);
  return {error, g_peak - before};
}

// Four directories of 256 sectors each, every sector full of records that name the next, the
// last naming the first: 37,888 records, that name four directories.
TEST(DiscAllocation, TheWalkHoldsAnEntryForEachDirectoryNotForEachRecord) {
  constexpr u32 kDirectories = 4, kSectors = 256;
  std::vector<u8> image =
      test::IsoBuilder().Boot("SLUS_299.06", AsBytes("abc")).AddText("D0/E.TXT", "").Build();
  const u32 first = static_cast<u32>(image.size() / kSectorSize);
  image.resize((first + kDirectories * kSectors) * kSectorSize);
  SetField(image, "D0", 2, first);
  SetField(image, "D0", 10, kSectors * kSectorSize);
  for (u32 d = 0; d < kDirectories; ++d) {
    // A name longer than a string holds in itself.
    const std::vector<u8> record =
        test::Record(Format("NEXT_DIRECTORY_%u", (d + 1) % kDirectories),
                     first + ((d + 1) % kDirectories) * kSectors, kSectors * kSectorSize, true);
    for (u32 s = 0; s < kSectors; ++s) {
      u8* sector = &image[(first + d * kSectors + s) * kSectorSize];
      for (size_t at = 0; at + record.size() <= kSectorSize; at += record.size()) {
        std::ranges::copy(record, sector + at);
      }
    }
  }
  const u64 size = image.size();
  const auto [error, held] = CheckHolding(std::move(image), size, "");
  EXPECT_EQ(error, "damaged or incomplete: SLUS_299.06 is not an ELF file");
  EXPECT_LT(held, 64u << 10);
}

// A boot file, or a SYSTEM.CNF, recorded as 80,000,000 bytes, all of them inside the image: the
// boot file's headers lie in its first sector, SYSTEM.CNF's lines in its first.
TEST(DiscAllocation, NeitherTheBootFileNorSystemCnfIsHeldWhole) {
  constexpr u32 kRecorded = 80'000'000;
  for (const char* name : {"SLUS_299.06", "SYSTEM.CNF"}) {
    std::vector<u8> image =
        test::IsoBuilder()
            .Boot("SLUS_299.06", test::BuildElf(0x1000, {{0x1000, {1, 2, 3, 4}, 8}}))
            .Build();
    SetField(image, name, 10, kRecorded);
    const u64 size = (FieldOf(image, name, 2) + SectorsFor(kRecorded)) * kSectorSize;
    for (const char* digest :
         {"", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"}) {
      const auto [error, held] = CheckHolding(image, size, digest);
      EXPECT_EQ(error.empty(), *digest == 0) << error;
      EXPECT_LT(held, 1u << 20) << name << " " << digest;
    }
  }
}

}  // namespace
}  // namespace ps2host
