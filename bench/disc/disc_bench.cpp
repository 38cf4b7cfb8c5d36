// Our disc code against the standard tools, as time.
#include <random>
#include <stdexcept>

#include "base/sha256.h"
#include "base/text.h"
#include "harness/figure.h"
#include "platform/file.h"
#include "runtime/services/disc/disc_image.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

// Shrinks to about half, as game data does.
std::vector<u8> MakeData(size_t size) {
  // The fixed seed gives the same bytes on each run, so figures from different runs compare.
  std::mt19937 random(1);
  std::vector<u8> data(size);
  // Three bytes of four carry five random bits, 15 random bits in 32. The fourth repeats through
  // each 256 bytes: it is 0 at offsets 3 to 255 and becomes 1 at 259.
  for (size_t i = 0; i < size; ++i) data[i] = i % 4 == 3 ? i >> 8 : random() % 32;
  return data;
}

void ReadWholeImage(const std::string& path) {
  constexpr u32 kSectorsPerRead = 16;
  DiscImage disc;
  if (!disc.Open(path)) throw std::runtime_error("cannot open " + path);
  std::vector<u8> sectors(kSectorsPerRead * kSectorSize);
  for (u32 lba = 0; lba < disc.SectorCount(); lba += kSectorsPerRead) {
    if (!ReadDiscSectors(disc, lba, kSectorsPerRead, sectors.data())) {
      throw std::runtime_error("cannot read " + path);
    }
  }
}

std::string DigestOfFile(const std::string& path) {
  std::string error;
  const auto file = platform::File::Open(path, platform::OpenMode::kRead, error);
  std::vector<u8> piece(1 << 16);
  Sha256 hash;
  // An empty read ends the loop. A read may fill only part of the buffer, as at the end of the
  // file, so just the bytes read are hashed and the offset moves by that count.
  for (u64 offset = 0; const size_t size = file->ReadAt(offset, piece).value(); offset += size) {
    hash.Update(std::span(piece).first(size));
  }
  return ToHex(hash.Finish());
}

const bench::Figure kChdVsChdman("disc.chd_vs_chdman", bench::AtMost(1.2), [] {
  const test::ScratchDirectory directory;
  const std::string chd = directory / "disc.chd",
                    iso = directory.Write("disc.iso", MakeData(16 << 20));
  // Made before the timing starts, so that compression is not counted.
  test::RunTool(GV2_CHDMAN, {"createdvd", "-i", iso, "-o", chd});
  return bench::TimeRatio(
      [&] { ReadWholeImage(chd); },
      [&] { test::RunTool(GV2_CHDMAN, {"extractdvd", "-f", "-i", chd, "-o", iso}); });
});

const bench::Figure kSha256VsSha256sum("disc.sha256_vs_sha256sum", bench::AtMost(1.5), [] {
  const test::ScratchDirectory directory;
  const std::string path = directory.Write("data", MakeData(64 << 20));
  std::string ours, theirs;
  const double ratio = bench::TimeRatio([&] { ours = DigestOfFile(path); },
                                        [&] { theirs = test::RunTool("sha256sum", {path}); });
  // The tool prints the digest first and then the file name, so ours must be a prefix of its
  // output. Speed counts only if both hashed the same bytes.
  if (!theirs.starts_with(ours)) throw std::runtime_error("the digests differ");
  return ratio;
});

}  // namespace
}  // namespace ps2host
