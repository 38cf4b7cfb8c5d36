#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct ReachedSecondSplash : std::runtime_error {
  ReachedSecondSplash() : std::runtime_error("the second splash screen is on") {}
};

// The start of the game, with the game's own start-up, work memory, data loading, double buffers
// and boot sequence, and everything below them answered by stubs, up to the second splash screen.
class BootPathTest : public GameTest {
 protected:
  BootPathTest() {
    StubAllBut(GameMain, InitHardwareAndIop, StartIopAndLoadModules, StartIop, RebootIop,
               LoadIopModules, BindLinkRpcClients, InitDisplayAndProjection, InitGameSystems,
               InitWorkMemory, LayoutWorkAreas, LoadCommonDataPack, InitPads, BlankDisplay,
               LoadBootImageArchive, BootSequence, ClearWords, CopyWords, ResetGameStateAreas,
               ResetPlayerProfiles);
    Stub(IopRequestReboot, [](Ptr<char>) { return 1; });
    Stub(IopBootFinished, [] { return 1; });
    Stub(IopLoadModule, [this](Ptr<char> path, i32, Ptr<void>) {
      modules.push_back(HostString(path));
      return 1;
    });
    // The archive of boot images: its eighth directory entry names the first splash's header.
    Stub(LoadTextureArchive, [this](i32 file, Ptr<void> at, i32 upload) {
      booting = true;
      EXPECT_EQ(file, 0);
      EXPECT_EQ(upload, 0);
      at.As<u32>(0x80)[0] = 0x300000;
      return Ptr<void>(at.address + 0x400000);
    });
    Stub(SendImageUpload, [this](Ptr<ImageUploadPacket>, Ptr<void> pixels) {
      if (booting) uploads.push_back(pixels.address);
      return 0;
    });
    Stub(DrawSplashSprite,
         [this](i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32, F32 u1, F32) {
           if (u1 == GuestFloat(160.0)) throw ReachedSecondSplash();
           ++first_splash_draws;
         });
  }

  std::vector<std::string> modules;
  bool booting = false;  // from the loop head's archive on
  std::vector<u32> uploads;
  i32 first_splash_draws = 0;
};

TEST_F(BootPathTest, TheGameBootsThroughItsStartUpToBothSplashScreens) {
  EXPECT_THROW(GameMain(0, Ptr<Ptr<char>>()), ReachedSecondSplash);

  // The IOP came up with the game's thirteen modules, and the common data was read.
  EXPECT_EQ(modules.size(), 13u);
  const std::vector<std::string> names = StubCallNames();
  const auto first = [&](const char* name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_LT(first("IopRequestReboot"), first("IopLoadModule"));
  EXPECT_LT(first("IopLoadModule"), first("ReadArchiveToc"));
  EXPECT_LT(first("ReadArchiveToc"), first("GsMakeDoubleBuffer"));
  EXPECT_LT(first("GsMakeDoubleBuffer"), first("LoadDiscFile"));
  EXPECT_LT(first("LoadDiscFile"), first("MenuModeLoop"));
  EXPECT_LT(first("MenuModeLoop"), first("LoadTextureArchive"));

  // The work memory's layout puts the archive at 0xADA500; the first splash's palette and pixels
  // come by its directory, the second splash's from the archive's start.
  const u32 archive = 0xADA500;
  EXPECT_EQ(BootImages, Ptr<void>(archive));
  const u32 pixels = archive + 0x300000 + 0x20;
  EXPECT_EQ(first_splash_draws, 2 * 271);
  ASSERT_GE(uploads.size(), 3u);
  EXPECT_THAT(std::vector<u32>(uploads.begin(), uploads.begin() + 3),
              ElementsAre(pixels + 0x80000, pixels, pixels + 0x40000));
  EXPECT_THAT(std::vector<u32>(uploads.end() - 2, uploads.end()),
              ElementsAre(archive + 0x800B0, archive + 0xB0));
}

}  // namespace
}  // namespace lifted
