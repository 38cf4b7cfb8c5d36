// ISO 9660 images, cooked and raw: the file system, SYSTEM.CNF and the boot check.
#include "base/text.h"
#include "fuzz/target.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"
#include "support/disc/iso_builder.h"

namespace gv2::fuzz {
namespace {

// Opens a copy of the input as a disc in memory and stops if it is not recognised. Otherwise it
// looks up files by path, runs the boot check and reads the last sectors in three patterns. What
// the boot check decides is ignored; only the sizes of files read are required to match.
void Run(std::span<const u8> input) {
  ps2host::DiscImage disc;
  disc.OpenMemory(Bytes(input.begin(), input.end()));
  if (!disc.IsOpen()) return;
  const std::string boot = ps2host::ParseSystemCnf(disc);
  std::vector<u8> bytes;
  for (const std::string_view path : {std::string_view(boot), std::string_view("DATA/A.BIN"),
                                      std::string_view("\\DATA\\B.BIN;1")}) {
    ps2host::IsoFile file;
    // Both calls must succeed before the sizes are compared, as a directory entry may name data
    // that cannot be read.
    if (ps2host::FindIsoFile(disc, path, file) && ps2host::ReadDiscFile(disc, path, bytes)) {
      Require(bytes.size() == file.size);
    }
  }
  std::string error;
  ps2host::CheckBootDisc(disc, "SLUS_299.06", "", &error);
  const u32 sectors = std::min<u32>(disc.SectorCount(), 4);
  // The extra byte keeps the buffer from being empty when the disc has no sectors.
  std::vector<u8> out(sectors * 2340 + 1);
  for (const u8 pattern : {0, 1, 2}) {
    // Starts at SectorCount() - sectors, which cannot go below zero: 10 sectors give a start of 6.
    ps2host::ReadDiscSectorsPattern(disc, disc.SectorCount() - sectors, sectors, pattern,
                                    out.data());
  }
}

std::vector<Bytes> Seeds() {
  const Bytes boot = {0x7F, 'E', 'L', 'F', 1, 1, 1};
  const Bytes data(3000, 0x5A);
  const Bytes iso = test::IsoBuilder()
                        .Boot("SLUS_299.06", boot)
                        .Add("DATA/A.BIN", data)
                        .Add("DATA/B.BIN", Bytes(10, 1))
                        .Build();
  return {iso, test::ToRawSectors(iso, 1), test::ToRawSectors(iso, 2),
          test::IsoBuilder().AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\X;1\r\n").Build()};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(iso, gv2::fuzz::Run, gv2::fuzz::Seeds);
