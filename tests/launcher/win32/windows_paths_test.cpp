// The launcher's check of a disc image named in the forms that Windows itself opens, as BROWSE or
// the settings hand them over, and of devices named by their own names.
#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/launcher.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"

namespace gv2::launcher {
namespace {

// SHA-256 of "abc", the boot file of the image below.
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(LauncherOnWindows, ChecksTheImageInEveryFormThatWindowsOpensAndRefusesDevicesAsSuch) {
  const test::ScratchDirectory scratch;
  const std::vector<u8> abc = {'a', 'b', 'c'};
  const std::string image =
      scratch.Write("game.iso", test::IsoBuilder().Boot("SLUS_299.06", abc).Build());
  std::string forward = image;
  std::ranges::replace(forward, '\\', '/');
  for (const std::string& path :
       {image, forward, R"(\\?\)" + image, R"(\\.\)" + image, R"(\??\)" + image}) {
    const DiscCheckResult result = VerifyDiscImageText(path, "SLUS_299.06", kAbcDigest);
    EXPECT_EQ(result.state, Verified) << path << ": " << result.message;
    EXPECT_EQ(result.path, path);
  }
  for (const std::string& device :
       std::vector<std::string>{R"(\\.\C:)", R"(\\.\PhysicalDrive0)", R"(\\.\CdRom0)",
                                R"(\\.\pipe\x)", R"(\??\C:)", "CON", "NUL", scratch / "nul.iso"}) {
    const DiscCheckResult result = VerifyDiscImageText(device, "SLUS_299.06", kAbcDigest);
    EXPECT_EQ(result.state, Unreadable) << device;
    EXPECT_EQ(result.message, "This file isn't a disc image the launcher can read. Cannot read " +
                                  device + ": not a regular file (a pipe or a device).");
  }
  EXPECT_EQ(
      VerifyDiscImageText(R"(\\?\)" + (scratch / "absent.iso"), "SLUS_299.06", kAbcDigest).state,
      NoFile);
}

// A remembered disc in any form that the system opens by itself is taken as it stands, and so is a
// device's own name; only a relative one counts from the game's folder.
TEST(LauncherOnWindows, TakesARememberedDiscInEveryFormThatWindowsOpensAsItStands) {
  const std::string folder = R"(C:\games\gv2)";
  for (const char* path :
       {R"(D:\images\game.iso)", "D:/images/game.iso", R"(\\nas\images\game.iso)",
        "//nas/images/game.iso", R"(\\?\D:\images\game.iso)", R"(\\?\UNC\nas\images\game.iso)",
        R"(\\.\D:\images\game.iso)", R"(\??\D:\images\game.iso)", "NUL", "com1.iso"}) {
    EXPECT_EQ(ResolveBelow(folder, path), path);
  }
  EXPECT_EQ(ResolveBelow(folder, R"(discs\game.iso)"), R"(C:\games\gv2\discs\game.iso)");
}

}  // namespace
}  // namespace gv2::launcher
