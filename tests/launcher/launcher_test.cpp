/*
 * Tests the launcher that comes before the game: its verdict on a disc image, its frame size and
 * BMP dump, and the state behind its pages. Small ISO and CHD images are built in a scratch
 * folder, and the state tests call a launcher's methods and read its public fields. Disc and
 * update checks run on workers, and their results reach those fields through TakeWorkerResults,
 * which the tests call while they wait. The hooks that replace the disc reader are global: they
 * are set before the check that is to use them, and the fixture clears them after the launcher is
 * gone.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "launcher/launcher.h"
#include "launcher/slow_disc.h"
#include "launcher/stuck_disc.h"
#include "launcher/unusable_paths.h"
#include "platform/environment.h"
#include "support/disc/chd_writer.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"

namespace gv2::launcher {
namespace {

using ps2host::Settings;

// SHA-256 of "abc", from FIPS 180-2's example.
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::vector<u8> kAbc = {'a', 'b', 'c'};

// Each image made here has the boot file abc, so its digest is kAbcDigest and the name in
// SYSTEM.CNF alone decides between right and wrong disc. Such a file is no ELF, which matters only
// when no digest is asked for.
std::string Iso(const test::ScratchDirectory& scratch, const char* name, const char* boot) {
  return scratch.Write(name, test::IsoBuilder().Boot(boot, kAbc).Build());
}

TEST(VerifyDiscImageText, GivesEachStateItsText) {
  test::ScratchDirectory scratch;
  const std::string right = Iso(scratch, "right.iso", "SLUS_299.06");
  const std::string lower = Iso(scratch, "lower.iso", "slus_299.06");
  const std::string other = Iso(scratch, "other.iso", "SLES_123.45");
  const std::string no_cnf =
      scratch.Write("plain.iso", test::IsoBuilder().AddText("README.TXT", "hi").Build());
  const std::string text = scratch.Write("text.iso", "not a disc at all");
  // Without the compressed header's mark a .chd is read as a plain image, as any other file is;
  // only what no reader can open is unreadable.
  const std::string plain_chd = scratch.Write("noise.chd", std::string(40000, '\x5A'));
  const std::string broken_chd = scratch.Write("broken.chd", "MComprHD" + std::string(200, '\x01'));
  const std::string lost_bin = scratch.Write("lost.cue", "FILE \"gone.bin\" BINARY\n");
  const std::string no_boot_file = scratch.Write(
      "no_boot.iso",
      test::IsoBuilder().AddText("SYSTEM.CNF", "BOOT2=cdrom0:\\SLUS_299.06;1").Build());
  const std::string boots_root = scratch.Write(
      "root.iso", test::IsoBuilder().AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\\r\n").Build());
  std::vector<u8> cut_bytes = test::IsoBuilder().Boot("SLUS_299.06", kAbc).Build();
  // The volume descriptor, in sector 16, is still there, so the image passes as a disc until its
  // root directory is looked for.
  cut_bytes.resize(20 * 2048);  // without the root directory
  const std::string cut = scratch.Write("cut.iso", cut_bytes);
  std::vector<u8> lost_file_bytes =
      test::IsoBuilder().Boot("SLUS_299.06", kAbc).AddText("DATA.BIN", "data").Build();
  // In an ISO 9660 directory record the name starts at byte 33, so the record starts 33 bytes
  // before the name that was found.
  const size_t data_record = std::string_view(reinterpret_cast<const char*>(lost_file_bytes.data()),
                                              lost_file_bytes.size())
                                 .rfind("DATA.BIN;1") -
                             33;
  // The first sector is a little-endian number at byte 2 of the record. Byte 4 is its third byte,
  // so 0x10 there stands for 0x10 << 16 = 1048576.
  lost_file_bytes[data_record + 4] = 0x10;  // its first sector moves a million sectors on
  const std::string lost_file = scratch.Write("lost_file.iso", lost_file_bytes);
  // The hunk of 8 sectors that holds the volume descriptor (sector 16) is "the same as" itself.
  const std::vector<u8> right_bytes = test::IsoBuilder().Boot("SLUS_299.06", kAbc).Build();
  // Sector 16 lies in hunk 16 / 8 = 2. Reading a hunk that refers to itself must end in an error
  // rather than go round for ever.
  const std::string looping_chd =
      scratch.Write("looping.chd", test::ToChd(right_bytes, {{2, {.of = 2}}}));
  const std::string hunks = std::to_string((right_bytes.size() / 2048 + 7) / 8);
  std::vector<u8> oversized_bytes = test::ToChd(right_bytes);
  // The hunk size is a big-endian number at byte 56 of the header: 0x40000000 is 1073741824, far
  // above the 16777216 that the reader takes.
  for (int i = 0; i < 4; ++i) oversized_bytes[56 + i] = i == 0 ? 0x40 : 0;  // hunks of 1 GiB
  const std::string oversized_chd = scratch.Write("oversized.chd", oversized_bytes);
  // The region follows from the boot file's name, so refusals give it too once that name is known:
  // SLUS gives NTSC-U and SLES gives PAL. Digests are compared without regard to case, and a
  // mismatch shows the first 12 digits of the one found.
  struct Case {
    std::string path, digest;
    DiscState state;
    std::string message, region;
  } cases[] = {
      {"", kAbcDigest, None, kChooseDiscMessage, ""},
      {scratch / "missing.iso", kAbcDigest, NoFile, "There's no file at that path.", ""},
      {scratch.path(), kAbcDigest, NoFile, "There's no file at that path.", ""},
      {text, kAbcDigest, WrongDisc,
       "This isn't a PlayStation 2 game disc (no SYSTEM.CNF BOOT2 line).", ""},
      {plain_chd, kAbcDigest, WrongDisc,
       "This isn't a PlayStation 2 game disc (no SYSTEM.CNF BOOT2 line).", ""},
      {broken_chd, kAbcDigest, Unreadable,
       "This file isn't a disc image the launcher can read. The CHD cannot be read: "
       "unsupported CHD version.",
       ""},
      {lost_bin, kAbcDigest, Unreadable,
       "This file isn't a disc image the launcher can read. Cannot read " + (scratch / "gone.bin") +
           ": No such file or directory.",
       ""},
      {looping_chd, kAbcDigest, Unreadable,
       "This file isn't a disc image the launcher can read. The CHD is damaged or incomplete: "
       "hunk 2 of " +
           hunks + " cannot be read.",
       ""},
      {oversized_chd, kAbcDigest, Unreadable,
       "This file isn't a disc image the launcher can read. The CHD's hunk size, 1073741824 "
       "bytes, is larger than the 16777216 that this reader takes.",
       ""},
      {no_cnf, kAbcDigest, WrongDisc,
       "This isn't a PlayStation 2 game disc (no SYSTEM.CNF BOOT2 line).", ""},
      {other, kAbcDigest, WrongDisc,
       "This is another game's disc (SLES_123.45). The port needs SLUS_299.06.", "PAL"},
      {boots_root, kAbcDigest, WrongDisc,
       "This is another game's disc (the root directory). The port needs SLUS_299.06.", ""},
      {right, std::string(64, '0'), ChecksumMismatch,
       "This SLUS_299.06 image's checksum doesn't match (bad dump or unsupported revision; got "
       "ba7816bf8f01...).",
       "NTSC-U"},
      {right, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", Verified,
       "Verified: SLUS_299.06 (NTSC-U).", "NTSC-U"},
      {lower, kAbcDigest, Verified, "Verified: slus_299.06 (NTSC-U).", "NTSC-U"},
      // Checked by its name alone, the boot file must be one that the game can be loaded from.
      {right, "", Unreadable,
       "This disc image is damaged or incomplete: SLUS_299.06 is not an ELF file.", "NTSC-U"},
      {no_boot_file, "", WrongDisc,
       "This disc names SLUS_299.06 in SYSTEM.CNF, but the file is missing.", "NTSC-U"},
      {cut, "", Unreadable,
       "This disc image is damaged or incomplete: the root directory does not lie inside the "
       "image.",
       ""},
      {lost_file, "", Unreadable,
       "This disc image is damaged or incomplete: DATA.BIN does not lie inside the image.",
       "NTSC-U"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.digest);
    const DiscCheckResult result = VerifyDiscImageText(c.path, "SLUS_299.06", c.digest);
    EXPECT_EQ(result.state, c.state);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.region, c.region);
    EXPECT_EQ(result.path, c.path);
  }
  // What is there but cannot be read is refused with the reader's reason, as a start without the
  // launcher refuses it; only nothing at the path, or a folder, is no file.
  {
    const UnusablePaths unusable(scratch);
    for (const UnusablePath& c : unusable.All()) {
      SCOPED_TRACE(c.path);
      // Held through both checks of this pass and given up at its end, so the unusable paths are
      // set up and destroyed outside its life.
      const AsAnotherUser other_user;
      const DiscCheckResult result = VerifyDiscImageText(c.path, "SLUS_299.06", kAbcDigest);
      EXPECT_EQ(result.state, Unreadable);
      EXPECT_EQ(result.message, "This file isn't a disc image the launcher can read. Cannot read " +
                                    c.path + ": " + c.reason + ".");
      // Beside the folder that may not be entered, the image that may be read is read.
      EXPECT_EQ(VerifyDiscImageText(right, "SLUS_299.06", kAbcDigest).state, Verified);
    }
  }
  // A mismatch still reports the whole digest that was found, and the size. Without a digest to
  // compare with, none is reported.
  const DiscCheckResult bad = VerifyDiscImageText(right, "SLUS_299.06", std::string(64, '0'));
  EXPECT_EQ(bad.digest, kAbcDigest);
  EXPECT_TRUE(bad.has_size);
  EXPECT_EQ(VerifyDiscImageText(right, "SLUS_299.06", "").digest, "");
}

TEST(LauncherFrame, FitsTheLargest16By9RectangleWithinBounds) {
  // The tighter of width and height sets the frame: 1000 x 1000 gives 1000 * 9 / 16 = 562.5 rows,
  // rounded to 563. The frame stays between 640 x 360 and 3840 x 2160, even where that is larger
  // than the bounds, and a width of 0 gives 1280 x 720.
  struct Case {
    i32 w, h, fw, fh;
  } cases[] = {{1920, 1080, 1920, 1080}, {2560, 1080, 1920, 1080}, {1000, 1000, 1000, 563},
               {5120, 2880, 3840, 2160}, {320, 180, 640, 360},     {0, 720, 1280, 720}};
  for (const Case& c : cases) {
    i32 w = 0, h = 0;
    LauncherFrameSize(c.w, c.h, w, h);
    EXPECT_EQ(w, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.fh) << c.w << "x" << c.h;
  }
  float x = 0, y = 0;
  // In 2560 x 1080 the frame is 1920 wide with bars of 320 on either side, and the design is 1280
  // x 720, so positions are divided by 1.5 after the bar is taken off: y 540 becomes 360 and x
  // 2240 becomes (2240 - 320) / 1.5 = 1280.
  MouseToDesign(320, 540, 2560, 1080, x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 360);
  MouseToDesign(2240, 0, 2560, 1080, x, y);
  EXPECT_FLOAT_EQ(x, 1280);
}

TEST(LauncherFrame, DumpsAsTopDown32BitBmp) {
  const std::vector<u32> pixels = {0xFF102030, 0xFF405060};
  const std::vector<u8> bmp = EncodeBmp(pixels, 2, 1);
  // A file header of 14 bytes and a picture header of 40 come before two pixels of 4 bytes. The
  // size at byte 2 is thus 62, and the pixels start at 54. The numbers are little-endian, and the
  // lowest byte of each is checked.
  ASSERT_EQ(bmp.size(), 54u + 8);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[2], 62);
  EXPECT_EQ(bmp[10], 54);
  EXPECT_EQ(bmp[14], 40);
  EXPECT_EQ(bmp[22], 0xFF);  // -1: rows from the top
  EXPECT_EQ(bmp[28], 32);
  EXPECT_EQ(bmp[54], 0x30);  // blue first
  EXPECT_EQ(bmp[56], 0x10);
}

// Each test gets its own scratch folder, which also holds the settings file, so a disc remembered
// by one test is not found by the next. Make may be called again within a test to start the
// launcher afresh with the settings kept.
class LauncherState : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Load(scratch_ / "pc_settings.ini");
    platform::SetEnv("PS2HOST_AUDIO_MUTE", "1");  // The main loop opens no sound device.
  }
  // Launchers first, while the checks that they may have left behind still have their stand-in.
  void TearDown() override {
    launcher_.reset();
    GetLauncherHooks() = {};
  }

  // Frames until the disc check is back; a minute bounds a check that never comes.
  void AwaitDisc(LattorinLauncher& launcher) {
    const auto give_up =
        std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(1));
    // The result shows only once TakeWorkerResults has put it into the launcher, so the loop calls
    // that itself. When time runs out the state is still Checking, and the caller's own
    // expectation fails.
    while (launcher.disc.state == Checking && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      launcher.TakeWorkerResults();
    }
  }

  // The new launcher is built before the assignment destroys the one before it, so two exist for a
  // moment, and references from an earlier call are invalid afterwards.
  LattorinLauncher& Make() {
    config_ = {scratch_.path(), scratch_.path(), "",        "Gorvath 2: Brineholt",
               "0.3",           "SLUS_299.06",   kAbcDigest};
    launcher_ = std::make_unique<LattorinLauncher>(&config_);
    launcher_->sounds_on = false;
    return *launcher_;
  }

  test::ScratchDirectory scratch_;
  // The launcher is given this object's address, so it is declared before launcher_ and destroyed
  // after it.
  LauncherConfig config_;
  std::unique_ptr<LattorinLauncher> launcher_;
};

TEST_F(LauncherState, KeepsOnlyTheLatestDiscCheckAndRemembersAVerifiedDisc) {
  LattorinLauncher& launcher = Make();
  const std::string wrong = Iso(scratch_, "wrong.iso", "SLES_123.45");
  const std::string right = Iso(scratch_, "right.iso", "SLUS_299.06");
  // There is no wait between the two: the second check takes the first one's place, and the wrong
  // disc's result must not show, whichever worker is done first.
  launcher.StartDiscCheck(wrong, false);
  launcher.StartDiscCheck(right, true);
  EXPECT_EQ(launcher.disc.state, Checking);
  EXPECT_EQ(launcher.disc.message, "Checking disc image...");
  AwaitDisc(launcher);
  EXPECT_EQ(launcher.disc.state, Verified);
  EXPECT_EQ(launcher.disc.path, right);
  EXPECT_EQ(Settings::Get("disc", ""), right);

  // An empty path is answered at once, so there is nothing to wait for here.
  launcher.StartDiscCheck("", true);
  EXPECT_EQ(launcher.disc.state, None);
  EXPECT_EQ(launcher.disc.message, kChooseDiscMessage);
}

TEST_F(LauncherState, SortieLeavesOnlyWithAVerifiedDisc) {
  LattorinLauncher& launcher = Make();
  launcher.disc.state = NoFile;
  launcher.disc.message = "";
  launcher.TrySortie();
  EXPECT_FALSE(launcher.leave);
  EXPECT_EQ(launcher.status_text, "The disc image can't be used. Choose it again in ASSEMBLY.");
  EXPECT_TRUE(launcher.status_is_error);
  // The message is kept for 300 frames, counted from the current one.
  EXPECT_EQ(launcher.status_until, launcher.frame + 300);

  launcher.disc.state = Checking;
  launcher.TrySortie();
  EXPECT_EQ(launcher.status_text, "Checking your disc image...");
  EXPECT_FALSE(launcher.status_is_error);

  launcher.disc.state = Verified;
  launcher.TrySortie();
  EXPECT_TRUE(launcher.leave);
  EXPECT_TRUE(launcher.start_game);
}

TEST_F(LauncherState, StatusMessageShowsThroughItsLastFrame) {
  LattorinLauncher& launcher = Make();
  launcher.SetStatus("hello");
  // The frame numbered status_until still shows the message; the standing hint comes back one
  // frame later.
  launcher.frame = launcher.status_until;
  std::string text;
  bool error = true;
  launcher.StatusText(text, error);
  EXPECT_EQ(text, "hello");
  launcher.frame += 1;
  launcher.StatusText(text, error);
  EXPECT_EQ(text, "Choose your disc image in ASSEMBLY to get started.");
  EXPECT_FALSE(error);
}

TEST_F(LauncherState, MovesTheFocusByKeysAndThePointer) {
  LattorinLauncher& launcher = Make();
  constexpr u32 kUp = 1 << 1, kDown = 1 << 2, kConfirm = 1 << 5, kBack = 1 << 6;
  // The menu has six items, 0 to 5, and the focus starts on 0: Up wraps to 5, and Down from there
  // to 0.
  launcher.PageInput(kUp, kUp, {});
  EXPECT_EQ(launcher.main_focus, 5);
  EXPECT_TRUE(launcher.main_focus_moved);
  launcher.PageInput(kDown, kDown, {});
  EXPECT_EQ(launcher.main_focus, 0);

  // The pointer over ASSEMBLY's row, moving, then clicking.
  LattorinLauncher::Pointer pointer{true, 60, 220, false, false, true};
  launcher.PageInput(0, 0, pointer);
  EXPECT_EQ(launcher.main_focus, 1);
  // Moving over the row only put the focus on it; the click opens its page.
  pointer.left_click = true;
  launcher.PageInput(0, 0, pointer);
  EXPECT_EQ(launcher.page, 1);

  // Without a verified disc ASSEMBLY has four items, and Down wraps from AUTO.
  launcher.assembly_focus = 3;
  launcher.PageInput(kDown, kDown, {});
  EXPECT_EQ(launcher.assembly_focus, 0);
  // Back returns to the main menu with the focus on the item whose page was left.
  launcher.PageInput(kBack, kBack, {});
  EXPECT_EQ(launcher.page, 0);
  EXPECT_EQ(launcher.main_focus, 1);

  // EXIT.
  launcher.main_focus = 5;
  launcher.PageInput(kConfirm, kConfirm, {});
  EXPECT_TRUE(launcher.leave);
  EXPECT_FALSE(launcher.start_game);
}

TEST_F(LauncherState, CountsTexturePackFilesByExtension) {
  LattorinLauncher& launcher = Make();
  // The relative path is taken from the launcher's folder and its .. is resolved, so it does not
  // matter that there is no folder named pack.
  Settings::Set("texture_pack_dir", "pack/../textures");
  // Two files count, a.PNG and b.Dds, since case does not matter and subfolders are searched. In
  // c.png.bak the last extension decides, and folder.png is a folder, so neither it nor the e.txt
  // inside counts.
  scratch_.Write("textures/a.PNG", "x");
  scratch_.Write("textures/deep/er/b.Dds", "x");
  scratch_.Write("textures/c.png.bak", "x");
  scratch_.Write("textures/d.jpg", "x");
  scratch_.Write("textures/folder.png/e.txt", "x");
  EXPECT_EQ(TexturePackFolder(config_), scratch_ / "textures");
  launcher.StartTexturePackScan(true);
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(1));
  while (std::chrono::steady_clock::now() < give_up) {
    std::lock_guard lock(launcher.mutex);
    if (!launcher.pack_scan_running) break;
    // The guard holds the mutex for the whole pass, so it is given up by hand for the sleep, or
    // the scan could hardly take it to report. It must be taken again before the guard unlocks it
    // at the end of the pass.
    launcher.mutex.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    launcher.mutex.lock();
  }
  std::lock_guard lock(launcher.mutex);
  EXPECT_TRUE(launcher.pack_folder_exists);
  EXPECT_EQ(launcher.pack_file_count, 2);
}

TEST_F(LauncherState, SwitchesThePartsSettings) {
  LattorinLauncher& launcher = Make();
  launcher.OnPartsAction(0);
  EXPECT_EQ(Settings::Get("hd_textures", ""), "off");
  launcher.OnPartsAction(1);  // refused while HD textures are off
  EXPECT_EQ(Settings::Get("hd_texture_scale", ""), "");
  launcher.OnPartsAction(0);
  // With the textures on again, each action moves the scale one step: from unset to 2x, then to
  // 4x.
  launcher.OnPartsAction(1);
  EXPECT_EQ(Settings::Get("hd_texture_scale", ""), "2x");
  launcher.OnPartsAction(1);
  EXPECT_EQ(Settings::Get("hd_texture_scale", ""), "4x");
}

TEST_F(LauncherState, HandsTheVerifiedDiscToTheHostOrLeavesWithout) {
  LattorinLauncher& launcher = Make();
  const std::string right = Iso(scratch_, "right.iso", "SLUS_299.06");
  launcher.StartDiscCheck(right, false);
  AwaitDisc(launcher);
  // The menu item is opened before LauncherMain is entered, so the launcher is already set to
  // leave and needs no input. The returned value says whether the game is to start.
  launcher.OpenMenuItem(0);
  EXPECT_TRUE(LauncherMain(launcher));
  EXPECT_EQ(config_.disc_path, right);
  EXPECT_EQ(Settings::Get("disc", ""), right);

  LattorinLauncher& again = Make();
  again.OpenMenuItem(5);
  EXPECT_FALSE(LauncherMain(again));
}

TEST_F(LauncherState, NeverWaitsForADiscCheckThatDoesNotEnd) {
  const StuckDisc stuck(scratch_.Write("stuck.iso", "a read of this never returns"));
  GetLauncherHooks().verify_disc = stuck.Verifier();
  LattorinLauncher& launcher = Make();
  launcher.StartDiscCheck(stuck.path(), false);
  // Waits until the worker is inside the check, so the steps below meet a check that is stuck
  // rather than one yet to start.
  stuck.AwaitEntered(1);
  const std::shared_ptr<DiscCheckHandOver> stuck_request = launcher.pending_disc;
  std::string text;
  bool error = true;
  launcher.StatusText(text, error);
  EXPECT_EQ(text, "Checking your disc image...");
  EXPECT_FALSE(error);

  // CHECK on the same image goes on with the check that runs rather than starting another.
  launcher.StartDiscCheck(stuck.path(), true);
  // The same hand-over is still pending, so no second check took its place; the count of entries
  // at the end confirms it.
  EXPECT_EQ(launcher.pending_disc, stuck_request);

  // Another image: its check starts at once, and its result is the one shown.
  const std::string right = Iso(scratch_, "right.iso", "SLUS_299.06");
  launcher.StartDiscCheck(right, true);
  AwaitDisc(launcher);
  EXPECT_EQ(launcher.disc.state, Verified);
  EXPECT_EQ(launcher.disc.path, right);

  // The launcher ends while the first check is still inside its read.
  launcher_.reset();
  // The launcher's destructor has returned while the worker is still inside, so it did not wait
  // for it.
  EXPECT_EQ(stuck.Inside(), 1);
  EXPECT_EQ(stuck.Entered(), 1);
}

// Images chosen one after another while each is slow to read: the checks let go of stop at their
// next read, and only the last reads on.
TEST_F(LauncherState, StopsTheReadsOfTheChecksItLetsGo) {
  SlowDiscs slow;
  const std::string first = slow.Add(Iso(scratch_, "first.iso", "SLUS_299.06"));
  const std::string second = slow.Add(Iso(scratch_, "second.iso", "SLUS_299.06"));
  const std::string last = slow.Add(Iso(scratch_, "last.iso", "SLUS_299.06"));
  GetLauncherHooks().open_disc_image = slow.Opener();
  LattorinLauncher& launcher = Make();
  // Shared ownership keeps each hand-over alive after the launcher has moved on, so its ended flag
  // can still be read below.
  std::vector<std::shared_ptr<DiscCheckHandOver>> requests;
  for (const std::string& path : {first, second, last}) {
    launcher.StartDiscCheck(path, true);
    requests.push_back(launcher.pending_disc);
    // Each check is held in its read before the next one starts. Let go of sooner, it might not
    // have read at all, and the counts below would not be certain.
    slow.AwaitHeld(path);
  }
  slow.OpenGate();
  AwaitDisc(launcher);
  EXPECT_EQ(launcher.disc.state, Verified);
  EXPECT_EQ(launcher.disc.path, last);
  // The workers let go of come to their end.
  for (const auto& request : requests) {
    for (bool ended = false; !ended;) {
      std::this_thread::yield();
      std::lock_guard lock(request->mutex);
      ended = request->ended;
    }
  }
  // The one read is that held at the gate: after it the worker finds that it was let go of, and
  // stops.
  EXPECT_EQ(slow.Reads(first), 1);
  EXPECT_EQ(slow.Reads(second), 1);
  EXPECT_GT(slow.Reads(last), 1);

  // The search at start stops as well when the player chooses an image meanwhile.
  for (const std::string& path : {first, second, last}) std::filesystem::remove(path);
  Settings::Set("disc", "");
  SlowDiscs slow_search;
  const std::string found = slow_search.Add(Iso(scratch_, "found.iso", "SLUS_299.06"));
  GetLauncherHooks().open_disc_image = slow_search.Opener();
  Settings::SetUnsaved("update_check", "off");
  LattorinLauncher& searching = Make();
  PrepareLauncher(searching);
  slow_search.AwaitHeld(found);
  // This image is not among the slow ones, so it verifies while the gate is still shut and the
  // search is held in its read.
  searching.StartDiscCheck(Iso(scratch_, "elsewhere/right.iso", "SLUS_299.06"), true);
  AwaitDisc(searching);
  EXPECT_EQ(searching.disc.state, Verified);
  slow_search.OpenGate();
  slow_search.AwaitClosed(found);
  EXPECT_EQ(slow_search.Reads(found), 1);
}

// A check let go of in the middle of the read of a large boot file: that read stops too, a piece
// after the one under way, rather than reading the file on to its end.
TEST_F(LauncherState, StopsALongReadOfACheckItLetsGo) {
  const std::vector<u8> boot(4 << 20, 0xB7);
  const std::vector<u8> bytes = test::IsoBuilder().Boot("SLUS_299.06", boot).Build();
  const std::vector<u8> mark(4096, 0xB7);
  // The boot file is 4 MiB of one value, so the first run of 4096 such bytes gives its place in
  // the image.
  const u64 start = std::ranges::search(bytes, mark).begin() - bytes.begin();
  const u64 end = start + boot.size();
  SlowDiscs slow;
  // The read is held once it comes to the middle of the boot file, with 2 MiB still ahead of it.
  const std::string long_read =
      slow.Add(scratch_.Write("long.iso", bytes), start + boot.size() / 2);
  GetLauncherHooks().open_disc_image = slow.Opener();
  LattorinLauncher& launcher = Make();
  launcher.StartDiscCheck(long_read, true);
  const std::shared_ptr<DiscCheckHandOver> request = launcher.pending_disc;
  slow.AwaitHeld(long_read);
  launcher.StartDiscCheck(Iso(scratch_, "right.iso", "SLUS_299.06"), true);
  slow.OpenGate();
  AwaitDisc(launcher);
  EXPECT_EQ(launcher.disc.state, Verified);
  for (bool ended = false; !ended;) {
    std::this_thread::yield();
    std::lock_guard lock(request->mutex);
    ended = request->ended;
  }
  // The first byte was read and the last was not, so the worker stopped inside the file rather
  // than at its end.
  EXPECT_TRUE(slow.ReadByte(long_read, start));
  EXPECT_FALSE(slow.ReadByte(long_read, end - 1));
}

TEST_F(LauncherState, DropsTheLateResultOfACheckLeftBehind) {
  auto stuck = std::make_unique<StuckDisc>(scratch_.Write("stuck.iso", "x"));
  GetLauncherHooks().verify_disc = stuck->Verifier();
  LattorinLauncher& launcher = Make();
  launcher.StartDiscCheck(stuck->path(), false);
  stuck->AwaitEntered(1);
  const std::shared_ptr<DiscCheckHandOver> stuck_request = launcher.pending_disc;
  const std::string right = Iso(scratch_, "right.iso", "SLUS_299.06");
  launcher.StartDiscCheck(right, true);
  AwaitDisc(launcher);

  stuck.reset();  // The stuck check ends now, with a result of its own.
  // The late result must be there before TakeWorkerResults is called, or the test would pass
  // without having tried anything.
  for (bool ended = false; !ended;) {
    std::this_thread::yield();
    std::lock_guard lock(stuck_request->mutex);
    ended = stuck_request->ended;
  }
  launcher.TakeWorkerResults();
  EXPECT_EQ(launcher.disc.state, Verified);
  EXPECT_EQ(launcher.disc.path, right);
}

TEST_F(LauncherState, SearchesTheFoldersForAnImageOnItsWorker) {
  Settings::SetUnsaved("update_check", "off");
  const auto prepare = [&] {
    LattorinLauncher& launcher = Make();
    PrepareLauncher(launcher);
    launcher.sounds_on = false;
    // The deduced return type is a value, so std::ref is what keeps the lambda from returning a
    // copy of the launcher.
    return std::ref(launcher);
  };
  {
    // An image whose check hangs lies in the data folder: the launcher is ready for its window.
    const StuckDisc stuck(scratch_.Write("stuck.iso", "x"));
    GetLauncherHooks().verify_disc = stuck.Verifier();
    LattorinLauncher& launcher = prepare();
    stuck.AwaitEntered(1);
    EXPECT_EQ(launcher.disc.state, Checking);
    EXPECT_EQ(launcher.main_focus, 0);
    const std::string right = Iso(scratch_, "elsewhere/right.iso", "SLUS_299.06");
    launcher.StartDiscCheck(right, true);
    AwaitDisc(launcher);
    EXPECT_EQ(launcher.disc.path, right);
    launcher_.reset();
    EXPECT_EQ(stuck.Inside(), 1);
  }
  // What the first part left must go: the hanging image, the hook for it and the remembered disc.
  // The image in elsewhere stays, and the search below does not find it because it does not enter
  // that subfolder.
  std::filesystem::remove(scratch_ / "stuck.iso");
  GetLauncherHooks() = {};
  Settings::Set("disc", "");

  // Nothing in the folders: no disc, and the menu turns to ASSEMBLY.
  LattorinLauncher& empty = prepare();
  AwaitDisc(empty);
  EXPECT_EQ(empty.disc.state, None);
  EXPECT_EQ(empty.disc.message, kChooseDiscMessage);
  EXPECT_EQ(empty.main_focus, 1);

  // The first image there that checks out is taken, and remembered.
  Iso(scratch_, "wrong.iso", "SLES_123.45");
  const std::string right = Iso(scratch_, "right.iso", "SLUS_299.06");
  LattorinLauncher& found = prepare();
  AwaitDisc(found);
  EXPECT_EQ(found.disc.state, Verified);
  EXPECT_EQ(found.disc.path, right);
  EXPECT_EQ(found.main_focus, 0);
  EXPECT_EQ(Settings::Get("disc", ""), right);
}

// A link to an image in the folders is that image, kept under the link's name; a link to what is no
// file is passed over as that would be. The image that the launcher is started with and cannot use
// is named in the log.
TEST_F(LauncherState, TakesALinkToAnImageInTheFoldersAsTheImage) {
  Settings::SetUnsaved("update_check", "off");
  const std::string right = Iso(scratch_, "elsewhere/right.iso", "SLUS_299.06");
  // A device, a link to nothing and a link to itself: none leads to a regular file, though each
  // has the extension of an image.
  std::filesystem::create_symlink("/dev/null", scratch_ / "device.iso");
  std::filesystem::create_symlink(scratch_ / "gone.iso", scratch_ / "dangling.iso");
  std::filesystem::create_symlink("loop.iso", scratch_ / "loop.iso");
  const auto prepared = [&] {
    LattorinLauncher& launcher = Make();
    PrepareLauncher(launcher);
    AwaitDisc(launcher);
    return std::ref(launcher);
  };
  // The launcher behind this reference is destroyed by the next prepared(), so its checks all
  // stand before that.
  const LattorinLauncher& without = prepared();
  EXPECT_EQ(without.disc.state, None);
  EXPECT_EQ(without.disc.message, kChooseDiscMessage);
  EXPECT_EQ(without.main_focus, 1);
  EXPECT_EQ(Settings::Get("disc", ""), "");

  const std::string link = scratch_ / "game.iso";
  std::filesystem::create_symlink(right, link);
  const LattorinLauncher& found = prepared();
  EXPECT_EQ(found.disc.state, Verified);
  EXPECT_EQ(found.disc.path, link);
  EXPECT_EQ(found.main_focus, 0);
  EXPECT_EQ(Settings::Get("disc", ""), link);

  // The link now leads nowhere, but the settings still name it. Links that the search meets are
  // passed over, whereas a remembered disc that cannot be used ends in NoFile and a line in the
  // log.
  std::filesystem::remove(right);
  test::LogCapture log;
  const LattorinLauncher& gone = prepared();
  EXPECT_EQ(gone.disc.state, NoFile);
  EXPECT_EQ(log.Take(), "[launcher] " + link + " cannot be used: There's no file at that path.\n");
}

// Nothing listens on the discard port of loopback, so the check fails at once.
void PointAtNothing(LattorinLauncher& launcher) {
  launcher.updater_config.repository = "owner/name";
  launcher.updater_config.package_name = "GV2BH-PC";
  launcher.updater_config.version = "0.3";
  launcher.updater_config.service.api_host = "127.0.0.1:9";
}

TEST_F(LauncherState, SaysWhenTheUpdateCheckFailsAndClosesDuringOne) {
  LattorinLauncher& launcher = Make();
  PointAtNothing(launcher);
  launcher.StartUpdateCheck();
  // This can be checked without a race: the flag stays set until TakeWorkerResults has taken the
  // answer, however soon the worker fails.
  EXPECT_TRUE(launcher.update_checking);
  const auto give_up =
      std::chrono::steady_clock::now() + test::WallClockLimit(std::chrono::minutes(1));
  while (launcher.update_checking && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    launcher.TakeWorkerResults();
  }
  EXPECT_TRUE(launcher.update_checked);
  EXPECT_FALSE(launcher.update_result.ok);
  EXPECT_FALSE(launcher.update_result.message.empty());
  // On this page the status line shows the failed check's own message, as an error.
  launcher.page = 4;
  std::string text;
  bool error = false;
  launcher.StatusText(text, error);
  EXPECT_EQ(text, launcher.update_result.message);
  EXPECT_TRUE(error);

  // Closing while a check is still out.
  LattorinLauncher& closing = Make();
  PointAtNothing(closing);
  closing.StartUpdateCheck();
  // Nothing is expected here beyond the destructor coming to its end with the check unanswered.
  launcher_.reset();
}

TEST_F(LauncherState, UpdatesPageRefusesWhatCannotBeDone) {
  LattorinLauncher& launcher = Make();
  launcher.OnUpdateAction(2);  // nothing to install
  EXPECT_FALSE(launcher.installing);
  // Set by hand, with no download behind it: while installing, action 0 asks for a cancel through
  // cancel_install.
  launcher.installing = true;
  launcher.OnUpdateAction(0);
  EXPECT_TRUE(launcher.cancel_install);
  EXPECT_EQ(launcher.status_text, "Cancelling download...");
  launcher.installing = false;
  // With managed set, one button is left, and StartUpdateCheck gives a message instead of
  // starting, so update_checking stays false.
  launcher.managed = true;
  EXPECT_EQ(launcher.UpdateButtonCount(), 1);
  launcher.StartUpdateCheck();
  EXPECT_FALSE(launcher.update_checking);
  EXPECT_EQ(launcher.status_text, "Pelorin keeps this up to date.");
}

}  // namespace
}  // namespace gv2::launcher
