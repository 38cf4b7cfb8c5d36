/*
 * Runs the loading screens, the black wait screen, the double flip, the movie screens and the
 * hardware start-up with the routines around them stubbed. Where a loop waits, the flip counter
 * serves as the clock: the stubbed disc loader and pads look at it to decide when to change what
 * the loop is waiting for. The other tests rest mainly on the recorded calls, since the order of
 * saving, restoring and resetting is what they protect.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/movie/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::SizeIs;

class ScreensTest : public GameTest {
 protected:
  ScreensTest() {
    StubAllBut(LoadingScreenLoop, LoadingScreenTwoFrames, BlackScreenButtonWait,
               FlipBothDisplayBuffers, ClearWords, MovieScreenA, MovieScreenB);
    Stub(FlipFramePaced, [this] { return ++flips; });
  }

  i32 flips = 0;
};

TEST_F(ScreensTest, ALoadingScreenRunsUntilTheDiscLoaderIsDone) {
  GameModeFlags->loading_screen_design = 1;
  Stub(PollDiscLoad, [this] {
    // The stub's return value stays 0, so the loop can learn that loading is over only from this
    // word.
    if (flips == 3) *Ptr<u32>(0x2EBA2C) = 1;
    return 0;
  });
  const auto& designs = Stub(DrawMissionInfoLoadingScreen);
  EXPECT_EQ(LoadingScreenLoop(), 1);
  EXPECT_EQ(flips, 3);
  EXPECT_THAT(designs, ElementsAre(FieldsAre(2), FieldsAre(2), FieldsAre(2)));

  GameModeFlags->loading_screen_design = 2;  // Draws nothing.
  EXPECT_EQ(LoadingScreenTwoFrames(), 1);
  EXPECT_EQ(flips, 5);
  EXPECT_THAT(designs, SizeIs(3));
}

TEST_F(ScreensTest, TheBlackScreenWaitsForANewStartOnTheFirstPad) {
  // START is held at entry, so it must be let go and pressed again.
  PadEdgeWords[0]->up_before = 0;
  // A zero in up_before counts each button as already down, so START in frame 0 is no new press;
  // frame 1 lets it go and frame 2 gives the edge. The wait must end there, because a fourth flip
  // would read past the vector.
  const std::vector<u16> frames = {kButtonStart, 0, kButtonStart};
  Stub(UpdatePads, [&, this] { PadBuffers[0]->buttons = frames[flips - 1]; });
  EXPECT_EQ(BlackScreenButtonWait(), 0);
  EXPECT_EQ(flips, 3);
  // Buttons and held state are cleared on the way out, so the next reader does not see the same
  // press.
  EXPECT_EQ(PadBuffers[0]->buttons, 0);
  EXPECT_EQ(PadEdgeWords[0]->held, 0u);
}

// The second swap argument is the index before it is turned over. With the flag at 0 the first
// pair passes 0 and still has 0 in the next flip, while the second pair goes from 0 to 1. The flag
// lets the first pair turn once and is then cleared, so the third flip passes 1 and 0.
TEST_F(ScreensTest, BothBuffersAreShownButTheFirstSwapsOnlyAfterAMatchFrame) {
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  FlipBothDisplayBuffers();
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&DisplayBuffers[0], 0), FieldsAre(&DisplayBuffers[1], 0)));
  MatchFrameShown = 1;
  FlipBothDisplayBuffers();
  FlipBothDisplayBuffers();
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&DisplayBuffers[0], 0), FieldsAre(&DisplayBuffers[1], 0),
                          FieldsAre(&DisplayBuffers[0], 0), FieldsAre(&DisplayBuffers[1], 1),
                          FieldsAre(&DisplayBuffers[0], 1), FieldsAre(&DisplayBuffers[1], 0)));
  EXPECT_EQ(MatchFrameShown, 0u);
}

TEST_F(ScreensTest, AMovieScreenKeepsTheGsMemoryAroundItsMovie) {
  WorkBuffer = New<u8>(16);
  // Sixteen bytes are enough because the stubbed movie does not touch the 0xA00000 bytes it is
  // told about.
  LargeLoadBuffer = New<u8>(16);
  WorkPool = New<u8>(0x40).As<WorkPoolRecord>();
  const auto& movies = Stub(MoviePlay);
  MovieScreenA();
  std::vector<std::string> screen = {"SaveGsImage256", "CopyWords", "SaveGsTextureMemory"};
  screen.insert(screen.end(), {"MoviePlay", "SetupSoundMixer", "RestoreGsImage256", "CopyWords",
                               "FlushCache", "RestoreGsTextureMemory"});
  EXPECT_EQ(StubCallNames(), screen);
  EXPECT_THAT(movies,
              ElementsAre(FieldsAre(testing::_, LargeLoadBuffer.Load() + 0x400000, 0xA00000u, 1)));
  EXPECT_EQ(*Ptr<u32>(0x4D9D98), 0x2008u);

  // The second screen with its argument set plays nothing, but keeps the GS memory all the same.
  ForgetStubCalls();
  MovieScreenB(1);
  // Without a movie MoviePlay, SetupSoundMixer and FlushCache drop out, while the saves and their
  // restores stay paired.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"SaveGsImage256", "CopyWords", "SaveGsTextureMemory",
                                      "RestoreGsImage256", "CopyWords", "RestoreGsTextureMemory"}));
}

// ---- Start-up of the hardware

class HardwareTest : public GameTest {};

TEST_F(HardwareTest, TheIopIsRebootedUntilItAnswersAndTheRestFollowsInOrder) {
  StubAllBut(InitHardwareAndIop, StartIopAndLoadModules, StartIop, RebootIop);
  i32 requests = 0;
  Stub(IopRequestReboot, [&](Ptr<char>) { return ++requests == 3 ? 1 : 0; });
  Stub(IopBootFinished, [] { return 1; });
  InitHardwareAndIop();
  EXPECT_EQ(requests, 3);
  // SifRpcInit and InitDiscDrive appear on both sides of the reboot, because a restarted IOP loses
  // its RPC state and has to be set up again. The modules are loaded before the archive is looked
  // for.
  const std::vector<std::string> expected = {"SifRpcInit",        "InitDiscDrive",
                                             "IopRequestReboot",  "IopRequestReboot",
                                             "IopRequestReboot",  "IopBootFinished",
                                             "SifRpcInit",        "IopHeapInit",
                                             "InitDiscDrive",     "FileIoReset",
                                             "LoadIopModules",    "FindDataArchive",
                                             "ReadArchiveToc",    "DmaReset",
                                             "Vif0Reset",         "Vu0Reset",
                                             "Vif1Reset",         "Vu1Reset",
                                             "IopHeapInit",       "GsResetPaths",
                                             "GsInitDisplayMode", "InitDisplayAndProjection",
                                             "SoundRemoteInit"};
  EXPECT_EQ(StubCallNames(), expected);
}

TEST_F(HardwareTest, AFailedModuleIsReportedAndOnlyOneNetworkModuleIsTriedAgain) {
  StubAllBut(LoadNetworkIopModules, LoadIopModules);
  i32 second_tries = 0;
  Stub(IopLoadModule, [&](Ptr<char> path, i32, Ptr<void>) {
    // The modules are told apart by the address of their path. This one fails twice and then
    // loads; the other fails at each attempt, so retrying it would add further texts.
    if (path.address == 0x4C93C0) return ++second_tries < 3 ? -1 : 0;
    return path.address == 0x4C9490 ? -1 : 0;
  });
  const auto& prints = Stub(PrintFormat);
  LoadNetworkIopModules();
  EXPECT_EQ(second_tries, 3);
  // Two texts for each failure: two of the retried module's loads and the fifth module's.
  EXPECT_EQ(prints.size(), 6u);

  ForgetStubCalls();
  LoadIopModules();
  const std::vector<std::string> calls = StubCallNames();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "IopLoadModule"), 13);
  EXPECT_EQ(calls.back(), "BindLinkRpcClients");
}

}  // namespace
}  // namespace lifted
