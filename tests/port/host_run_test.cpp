/*
 * Runs small guest programs through RunHost, as the host program would, and checks the exit code
 * and the report printed at the end. The fixture registers the guest's functions, points the run's
 * data at a scratch directory and captures standard output, so a test sets `options`, calls Run
 * and then reads `report`. The later tests drive RunOutcome directly with functions that throw,
 * and let StuckWatchdog end a child process. Settings, the disc image and the function table are
 * shared by the whole process, so a test must set up what it relies on.
 */
#include "port/host_run.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/settings.h"
#include "base/text.h"
#include "port/boot.h"
#include "port/host_files.h"
#include "port/run_outcome.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/services/disc/disc_image.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"
#include "support/guest/elf_builder.h"
#include "support/small_guest/small_guest.h"

namespace ps2host {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;

// The 64 bytes at 0x200000 are a marker, not code: what runs at `entry` comes from the registered
// function table. The RAM dump test looks for the 0xAB there.
std::vector<u8> ElfFor(u32 entry) {
  return BuildElf(entry, {{0x200000, std::vector<u8>(64, 0xAB), 64}});
}

// A process has one run, so each of these cases is a test of its own.
class HostRun : public testing::Test {
 protected:
  HostRun() {
    RegisterFunctionTable(SmallGuest());
    // Long enough that a run ends for its own reason first; the time limit test lowers it to 1.
    options.timeout = 250;
    // Without a memory card option the cards go below this directory, so a run leaves its files in
    // the scratch directory.
    options.data = directory.path();
  }

  void BootAt(u32 entry) { options.executable = directory.Write("boot.elf", ElfFor(entry)); }

  int Run() {
    testing::internal::CaptureStdout();
    const int exit_code = RunHost(options);
    report = testing::internal::GetCapturedStdout();
    // Where standard output is in text mode, as on Windows, lines end in "\r\n"; the expected
    // texts have "\n" alone.
    std::erase(report, '\r');
    return exit_code;
  }

  const ScratchDirectory directory;
  HostOptions options;
  std::string report;
};

struct Ending {
  const char* name;
  u32 entry;
  // The process's code, not the guest's: a guest that exits with 5 has ended well and gives 0,
  // while the rows that stop give 2.
  int exit_code;
  const char* reason;
  // Runs after the executable is set, so that a row can replace it. By default it changes nothing.
  void (*configure)(HostOptions&) = [](HostOptions&) {};
};

// The names become parts of test names, so they must differ from each other and hold only letters,
// digits and underscores.
const Ending kEndings[] = {
    {"Exit", kExitsWithFive, 0, "the guest exited with code 5"},
    {"Return", kReturns, 0, "the guest exited with code 0"},
    {"Fault", kStoresOutsideMemory, 2, "stopped: a write at 0x02000000, outside guest memory"},
    {"Trap", kTraps, 2, "stopped: a trap at 0x00100308"},
    {"Cop2", kUsesUnknownCop2, 2, "stopped: a COP2 operation at 0x4A000038"},
    {"MissingCode", 0x300000, 2, "stopped: a call to 0x00300000, which has no translated function"},
    {"Budget", kLoops, 2, "stopped: a loop that did not finish within the budget at 0x00100604",
     [](HostOptions& options) { options.budget = 100; }},
    {"NoExecutable", kReturns, 2, "stopped: cannot open the executable absent.elf",
     [](HostOptions& options) { options.executable = "absent.elf"; }},
};

// Every guest function here runs, and throws, on a fiber.
class RunEnding : public HostRun, public testing::WithParamInterface<Ending> {};

TEST_P(RunEnding, GivesItsReasonAndExitCode) {
  BootAt(GetParam().entry);
  GetParam().configure(options);
  EXPECT_EQ(Run(), GetParam().exit_code);
  // The reason must be the first line under the heading, and the rest of the report must follow
  // even when no guest code ran, as in the row without an executable.
  EXPECT_THAT(report,
              testing::StartsWith(Format("\n=== host report ===\n%s\n", GetParam().reason)));
  EXPECT_THAT(report, HasSubstr("\nmost called:\n"));
  EXPECT_FALSE(RunEndedAtTimeLimit());
  // The process ends at once after the run, so its end has stopped and joined the worker.
  EXPECT_EQ(GetVif1Worker(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, RunEnding, testing::ValuesIn(kEndings),
                         [](const auto& test) { return test.param.name; });

TEST_F(HostRun, TheTimeLimitStopsALoop) {
  BootAt(kLoops);
  // Keeps the loop's budget from running out before the one second does, which would give the
  // other reason for stopping.
  options.budget = INT64_MAX - 1;
  options.timeout = 1;
  EXPECT_EQ(Run(), 2);
  // On a busy machine the limit may pass before the guest has started.
  EXPECT_THAT(report,
              testing::AnyOf(HasSubstr("stopped: the time limit, in the loop at 0x00100604\n"),
                             HasSubstr("stopped: the time limit, between threads")));
  EXPECT_TRUE(RunEndedAtTimeLimit());
}

TEST_F(HostRun, BootsWhatTheDiscNames) {
  // No executable is set, so the program that runs can come only from the disc.
  options.disc =
      directory.Write("game.iso", IsoBuilder().Boot("MAIN.ELF", ElfFor(kExitsWithFive)).Build());
  EXPECT_EQ(Run(), 0);
  EXPECT_THAT(report, HasSubstr("kernel services used:\n     4  Exit                     x1\n"));
  EXPECT_EQ(MemcardFolder(), directory / "memcard");
}

TEST_F(HostRun, ADiscThatCannotBeOpenedSaysWhy) {
  BootAt(kReturns);
  options.disc = "absent.iso";
  std::string error;
  // Opening the same path directly gets the error text that this platform gives, so the report can
  // be compared without fixing its wording here.
  ASSERT_FALSE(DiscImage().Open(options.disc, &error));
  EXPECT_EQ(Run(), 2);
  EXPECT_THAT(report,
              HasSubstr("\nstopped: cannot open the disc image absent.iso (" + error + ")\n"));
}

// A disc that cannot boot says why, as a player's start would.
struct Unbootable {
  const char* name;
  // A function and not the bytes, so that each image is built when its own test runs.
  std::vector<u8> (*image)();
  const char* reason;
};

const Unbootable kUnbootable[] = {
    {"NoSystemCnf", [] { return IsoBuilder().AddText("A.TXT", "a").Build(); },
     "not a PlayStation 2 disc (no SYSTEM.CNF BOOT2 entry)"},
    {"BootFileMissing",
     [] { return IsoBuilder().AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\r\n").Build(); },
     "boot file missing: MAIN.ELF is not on the disc"},
    {"ExtentPastTheEnd",
     [] {
       std::vector<u8> image = IsoBuilder().Boot("MAIN.ELF", ElfFor(kExitsWithFive)).Build();
       // The file's length in its directory record, both ways round, as 16 MiB.
       const size_t record = AsText(image).find(
                                 "\x0A"
                                 "MAIN.ELF;1") -
                             32;  // after its length
       constexpr u8 kLength[] = {0, 0, 0, 1, 1, 0, 0, 0};
       // An ISO 9660 directory record keeps the file's length at byte 10, first little-endian and
       // then big-endian. 00 00 00 01 and 01 00 00 00 therefore both read as 0x01000000.
       std::ranges::copy(kLength, image.begin() + static_cast<std::ptrdiff_t>(record) + 10);
       return image;
     },
     "damaged or incomplete: MAIN.ELF does not lie inside the image"},
};

class UnbootableDisc : public HostRun, public testing::WithParamInterface<Unbootable> {};

TEST_P(UnbootableDisc, StopsWithTheReason) {
  options.disc = directory.Write("game.iso", GetParam().image());
  EXPECT_EQ(Run(), 2);
  EXPECT_THAT(report, HasSubstr(Format("stopped: the disc image has no executable to boot "
                                       "(SYSTEM.CNF): %s\n",
                                       GetParam().reason)));
}

INSTANTIATE_TEST_SUITE_P(, UnbootableDisc, testing::ValuesIn(kUnbootable),
                         [](const auto& test) { return test.param.name; });

// The start has checked its disc, so the boot does not check it again: a file placed past the
// image's end, which the check refuses, stops nothing here.
TEST_F(HostRun, BootsADiscThatTheStartCheckedWithoutCheckingItAgain) {
  std::vector<u8> image =
      IsoBuilder().Boot("MAIN.ELF", ElfFor(kExitsWithFive)).AddText("DATA.BIN", "data").Build();
  // The name begins 33 bytes into its directory record, so stepping back 33 from the match gives
  // the record's start.
  const size_t record = AsText(image).rfind("DATA.BIN;1") - 33;
  // The first sector is little-endian from byte 2, so byte 4 is its third byte and 0x10 there
  // stands for 0x100000 sectors.
  image[record + 4] = 0x10;  // its first sector moves a million sectors on
  options.disc = directory.Write("game.iso", image);
  NoteDiscCheckedAtStart(options.disc);
  EXPECT_EQ(Run(), 0);
  EXPECT_THAT(report, HasSubstr("the guest exited with code 5"));
}

TEST_F(HostRun, TheReportShowsWhereItStoppedWithinItsLimit) {
  BootAt(kTrapsThreeCallsDeep);
  // Three functions run, but the limit of 2 cuts both lists: the call stack keeps the two
  // innermost calls, and the most called list ends after two lines, as the "device" right behind
  // it shows.
  options.limit = 2;
  // This is 32 bytes before the end of the 32 MiB of guest memory. The row at +10 is the last
  // inside it, and the row at +20 shows dashes.
  options.peek = {0x01FFFFE0};
  options.dump_ram = directory / "ram.bin";
  EXPECT_EQ(Run(), 2);
  EXPECT_THAT(report, HasSubstr("functions executed: 3 distinct\n"
                                "guest call stack where it stopped (innermost last):\n"
                                "  0x00100810\n  0x00100300 Trap\nthreads:\n  thread 1: running"));
  EXPECT_THAT(report, HasSubstr("\n  +10  00000000  00000000  00000000  00000000"
                                "\n  +20  --------  --------  --------  --------\n"));
  EXPECT_THAT(report, HasSubstr(Format("most called:\n  %-40s x1\n  %-40s x1\ndevice", "0x00100810",
                                       "0x00100800")));
  const std::vector<u8> ram = ReadBytes(options.dump_ram);
  ASSERT_EQ(ram.size(), 32u << 20);
  EXPECT_EQ(ram[0x200000], 0xAB);
}

TEST_F(HostRun, UncoveredCodeIsAppendedToTheDiscoveryList) {
  BootAt(kCallsMissingCode);
  // The text ends in a space and no newline, so the check below also shows that the new entry goes
  // directly behind it and that nothing is overwritten.
  options.discover = directory.Write("list.txt", "earlier ");
  EXPECT_EQ(Run(), 2);
  EXPECT_THAT(report, HasSubstr("discovered: code at 0x00200010 is a copy of 0x00200010\n"));
  EXPECT_THAT(ReadText(options.discover), testing::StartsWith("earlier 0x00200010 0x00200010"));
}

TEST_F(HostRun, SettingsComeFromBesideTheMemoryCardsUnlessTheRunMustRepeat) {
  directory.Write("saves/pc_settings.ini", "aspect=16:9\nvsync=on\n");
  // Replaces all the options, the data directory too. With virtual time and no memory card folder
  // named, no settings file is used.
  options = {.virtual_time = true};
  LoadHostSettings(options);
  EXPECT_EQ(Settings::FilePath(), "");

  // Virtual time is still on; naming the card folder is enough to bring the file beside it into
  // use.
  options.memcard = directory / "saves/cards";
  // A setting is cut at its first '=', so vsync becomes "a=b" and wins over the file's "on". An
  // entry without '=' is passed over.
  options.settings = {"vsync=a=b", "ignored"};
  options.scheduled_settings = {{"aspect", "4:3", 9}};
  LoadHostSettings(options);
  EXPECT_EQ(Settings::Get("aspect", "") + Settings::Get("vsync", ""), "16:9a=b");
  Settings::ApplyScheduled(9);
  EXPECT_EQ(Settings::Get("aspect", ""), "4:3");
  EXPECT_TRUE(IsFile(JoinPath(IdentityForLauncher(options).exe_dir, "pc_settings.ini")));

  // What the game port forces, the command line still chooses for the run; the file never sees it.
  Settings::Override("renderer", "vulkan");
  options.settings = {"renderer=sdl"};
  LoadHostSettings(options);
  EXPECT_EQ(Settings::Get("renderer", ""), "sdl");
  EXPECT_EQ(ReadText(directory / "saves/pc_settings.ini"), "aspect=16:9\nvsync=on\n");
}

TEST_F(HostRun, TheLauncherNeedsAWindow) {
  LauncherHook = [](GameIdentity&) { return false; };
  options.launcher = true;
  BootAt(kTraps);
  EXPECT_EQ(Run(), 2);
}

TEST(RunOutcome, AFailureFoundAtShutdownFailsARunThatEndedWell) {
  const HostOptions options;
  // The outcome needs a watchdog; a limit of a year keeps it from firing during the test.
  const StuckWatchdog watchdog(24h * 365);
  RunOutcome outcome(options, watchdog);
  outcome.Watch([] { throw GuestExit{}; });
  EXPECT_EQ(outcome.exit_code(), 0);
  // A later failure adds its line to the reason and raises the code from 0 to 2; the first reason
  // stays.
  outcome.Watch([] { throw Unimplemented{"a GS register"}; });
  EXPECT_EQ(outcome.exit_code(), 2);
  EXPECT_EQ(outcome.reason(), "the guest exited with code 0\nstopped: a GS register");
}

TEST(RunOutcome, ADamagedDiscStopsTheRunAsARefusedImageAndIsTheLikelyCauseOfALaterStop) {
  const HostOptions options;
  const StuckWatchdog watchdog(24h * 365);
  RunOutcome outcome(options, watchdog);
  outcome.Watch([] { throw DamagedDisc{"a read of sector 9"}; });
  EXPECT_EQ(outcome.exit_code(), kExitWrongDisc);
  EXPECT_EQ(outcome.reason(),
            "stopped: the disc image is damaged or incomplete: a read of sector 9");

  // A read that another reader was refused, and the run went on until the game's code stopped.
  GetDiscImage().OpenMemory(std::vector<u8>(4 * kSectorSize));
  std::vector<u8> sector(kSectorSize);
  // The image holds sectors 0 to 3, so a read of sector 4 is refused. The caller gets only false,
  // but the refusal is remembered outside any outcome, and the new one below still names it.
  EXPECT_FALSE(ReadDiscSectors(GetDiscImage(), 4, 1, sector.data()));
  RunOutcome later(options, watchdog);
  later.Watch([] { throw lifted::Abort{0x100308, lifted::Abort::kTrap}; });
  EXPECT_EQ(later.exit_code(), kExitStopped);
  EXPECT_EQ(later.reason(),
            "stopped: a trap at 0x00100308\nthe likely cause is the disc image, which is damaged "
            "or incomplete: a read of sector 4 runs past the image's end (it holds 4 sectors)");
}

TEST(StuckWatchdogDeathTest, EndsAProcessThatDoesNotStop) {
  // This style starts the test program anew for the child instead of carrying on from a fork,
  // which matters when threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto get_stuck = [] {
    GuestCallStack stack;
    stack.Push(0x100000);
    stack.Push(0x100200);
    SelectGuestCallStack(&stack, false);
    const StuckWatchdog watchdog(0s, 1s);
    // Far longer than the watchdog waits, so the exit code 3 can come only from the watchdog.
    std::this_thread::sleep_for(1h);
  };
  // The dots match the parentheses, which would form a group in a regular expression. The address
  // pushed last comes first.
  EXPECT_EXIT(get_stuck(), testing::ExitedWithCode(3),
              "guest call stack .innermost first.: 0x00100200 0x00100000");
}

// The worker's job in progress ends, past the watchdog's grace, before the process does; the job
// queued behind it is dropped.
TEST(StuckWatchdogDeathTest, LetsTheVif1WorkersJobInProgressEndFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto get_stuck = [] {
    StartVif1Worker();
    Vif1Enqueue([] {
      // Longer than the watchdog's one second, so the job is still running when that time is up.
      std::this_thread::sleep_for(1300ms);
      std::fputs("the job in progress ended\n", stderr);
      std::fflush(stderr);
    });
    Vif1Enqueue([] {
      std::fputs("a queued job ran\n", stderr);
      std::fflush(stderr);
    });
    const StuckWatchdog watchdog(0s, 1s);
    std::this_thread::sleep_for(1h);
  };
  // The `$` lets nothing follow, so the queued job's line would fail the match.
  EXPECT_EXIT(get_stuck(), testing::ExitedWithCode(3), "the job in progress ended\n$");
}

}  // namespace
}  // namespace ps2host
