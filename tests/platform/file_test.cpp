#include "platform/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#ifdef _WIN32
#include "platform/win32/win32.h"
#else
#include <sys/stat.h>

#include <cerrno>
#endif

#include "base/text.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"

namespace platform {
namespace {

TEST(File, UpdatesInPlaceAndReadsShortAtTheEnd) {
  const test::ScratchDirectory scratch;
  std::string error;
  const auto file = File::Open(scratch.Write("file", "abcd"), OpenMode::kUpdate, error);
  ASSERT_TRUE(file) << error;
  ASSERT_TRUE(file->WriteAt(3, ps2host::AsBytes("XY")));
  EXPECT_EQ(file->Size(), 5u);

  std::uint8_t buffer[8];
  ASSERT_EQ(file->ReadAt(2, buffer), 3u);
  EXPECT_EQ(ps2host::AsText(std::span(buffer, 3)), "cXY");
  EXPECT_EQ(file->ReadAt(std::uint64_t{1} << 32, buffer), 0u);  // Not offset 0 in 32 bits.
}

TEST(File, ModesProtectWhatIsThere) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch.Write("file", "kept");
  std::string error;
  EXPECT_FALSE(File::Open(path, OpenMode::kCreateNew, error));
  EXPECT_FALSE(File::Open(scratch / "absent", OpenMode::kUpdate, error));
  EXPECT_FALSE(File::Open(path, OpenMode::kRead, error)->WriteAt(0, ps2host::AsBytes("lost")));
  EXPECT_EQ(test::ReadText(path), "kept");
}

#ifndef _WIN32
// Opening a pipe for reading would wait for a writer that never comes.
TEST(File, RefusesAPipeAtOnceInEveryMode) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (const OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate, OpenMode::kOverwrite}) {
    std::string error;
    EXPECT_FALSE(File::Open(path, mode, error));
    EXPECT_EQ(error, kNotAFile);
  }
  // A disc drive is a block device, whose size the system gives as 0: it is no file to read.
  const std::string drive = scratch.BlockDevice("drive");
  for (const std::string& device : {std::string("/dev/null"), drive}) {
    if (device.empty()) continue;
    SCOPED_TRACE(device);
    std::string error;
    EXPECT_FALSE(File::Open(device, OpenMode::kRead, error));
    EXPECT_EQ(error, kNotAFile);
  }
}
#endif

// Links are followed: one to a file is that file, one that leads nowhere is nothing at all.
TEST(File, TellsWhatAPathLeadsTo) {
  const test::ScratchDirectory scratch;
  const std::string file = scratch.Write("game.iso", "an image");
  struct Case {
    std::string path;
    PathKind kind;
  };
  std::vector<Case> cases = {
      {file, PathKind::kFile},
      {scratch.path(), PathKind::kDirectory},
      {scratch / "absent.iso", PathKind::kMissing},
      {scratch / "absent/game.iso", PathKind::kMissing},
      {"", PathKind::kMissing},
  };
#ifdef _WIN32
  // Every form in which the system itself opens the file, and the devices by their names, which
  // nothing opens to find out.
  std::string forward = file;
  std::ranges::replace(forward, '\\', '/');
  cases.insert(cases.end(), {{forward, PathKind::kFile},
                             {R"(\\?\)" + file, PathKind::kFile},
                             {R"(\??\)" + file, PathKind::kFile},
                             {R"(\\?\)" + (scratch / "absent.iso"), PathKind::kMissing},
                             {R"(\\.\C:)", PathKind::kOther},
                             {R"(\\.\PhysicalDrive0)", PathKind::kOther},
                             {R"(\\.\CdRom0)", PathKind::kOther},
                             {R"(\\.\pipe\x)", PathKind::kOther},
                             {"CON", PathKind::kOther},
                             {"NUL", PathKind::kOther},
                             {scratch / "nul.iso", PathKind::kOther}});
#else
  const std::string pipe = scratch / "pipe.iso";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink(file, scratch / "link.iso");
  std::filesystem::create_symlink(scratch / "absent.iso", scratch / "dangling.iso");
  std::filesystem::create_symlink("loop.iso", scratch / "loop.iso");
  std::filesystem::create_symlink("/dev/null", scratch / "device.iso");
  cases.insert(cases.end(), {{scratch / "link.iso", PathKind::kFile},
                             {scratch / "dangling.iso", PathKind::kMissing},
                             {scratch / "loop.iso", PathKind::kOther},
                             {scratch / "device.iso", PathKind::kOther},
                             {pipe, PathKind::kOther},
                             {"/dev/null", PathKind::kOther},
                             {file + "/game.iso", PathKind::kMissing}});
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
  }
}

#ifdef _WIN32
// A device's name is known by its text alone; a file on a share, or below a drive or a share in
// the long form, is no device, whatever its name.
TEST(File, KnowsADeviceByItsName) {
  for (const char* device : {R"(\\.\C:)",     "//./C:",
                             R"(\\?\C:)",     R"(\\.\PhysicalDrive0)",
                             R"(\\.\CdRom0)", R"(\\.\pipe\x)",
                             R"(\\.\PIPE\x)", R"(\\?\Volume{12345678-0000-0000-0000-000000000000})",
                             "CON",           "nul",
                             "NUL.iso",       R"(C:\games\nul.iso)",
                             "aux ",          "COM1",
                             "lpt9.bin",      "CONOUT$",
                             "C:NUL",         R"(\??\C:)",
                             R"(\??\CdRom0)", R"(\??\pipe\x)"}) {
    EXPECT_TRUE(NamesADevice(device)) << device;
    std::string error;
    EXPECT_FALSE(File::Open(device, OpenMode::kRead, error)) << device;
    EXPECT_EQ(error, kNotAFile) << device;
  }
  for (const char* file :
       {R"(C:\games\game.iso)", "C:/games/game.iso", R"(\\?\C:\games\game.iso)",
        R"(\\?\C:\games\nul.iso)", R"(\\?\UNC\server\share\nul.iso)", R"(\\.\C:\games\game.iso)",
        R"(\\server\share\game.iso)", R"(\\server\share\con.iso)", "//server/share/nul",
        R"(\??\C:\games\nul.iso)", R"(\??\UNC\server\share\nul.iso)", "console.iso", "COM10",
        "nul2.iso", R"(games\connect.iso)"}) {
    EXPECT_FALSE(NamesADevice(file)) << file;
  }
}
#endif

// The same contract on both systems: true once the file is gone, false with the system's reason
// while it stays.
TEST(File, RemovalSaysWhyTheFileStays) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch.Write("file", "data");
  ASSERT_TRUE(RemoveFileDurably(path)) << LastFileError();
  EXPECT_FALSE(std::filesystem::exists(path));

  EXPECT_FALSE(RemoveFileDurably(path));
  const std::string reason = LastFileError();
#ifdef _WIN32
  SetLastError(ERROR_FILE_NOT_FOUND);
#else
  errno = ENOENT;
#endif
  EXPECT_EQ(reason, LastFileError());
}

#ifdef _WIN32
// What a virus scanner, the search indexer or a sync client does to a fresh file: it opens it
// without sharing its deletion, for a moment or for longer.
class Holder {
 public:
  explicit Holder(const std::string& path)
      : handle_(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() { LetGo(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }
  void LetGo() {
    if (holds()) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE handle_;
};

// The changes that a holder refuses, each of the file "held" in the directory.
struct HeldChange {
  const char* name;
  bool (*make)(const test::ScratchDirectory&);
};
const HeldChange kHeldChanges[] = {
    {"removal",
     [](const test::ScratchDirectory& scratch) { return RemoveFileDurably(scratch / "held"); }},
    {"rename",
     [](const test::ScratchDirectory& scratch) {
       return RenameOver(scratch / "held", scratch / "renamed");
     }},
};

TEST(File, AChangeRefusedByAHolderIsMadeOnceItLetsGoSoon) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  // The holder lets go well before the change's tries end, which take 180 ms of pauses. The
  // change's last try after its holder let go is at most that long before it gives up.
  constexpr milliseconds kHeld{30}, kAllPauses{180}, kLastTry{100};
  for (const HeldChange& change : kHeldChanges) {
    SCOPED_TRACE(change.name);
    bool seen = false;
    // A holder woken only after the tries have ended, on a loaded machine, shows nothing: the
    // change is made again, for as long as only a hang would take.
    const Clock::time_point give_up = Clock::now() + test::WallClockLimit(std::chrono::minutes(1));
    while (!seen && Clock::now() < give_up) {
      const test::ScratchDirectory scratch;
      const std::string path = scratch.Write("held", "journal");
      Holder holder(path);
      ASSERT_TRUE(holder.holds()) << LastFileError();
      Clock::time_point let_go;
      std::thread holding([&] {
        std::this_thread::sleep_for(kHeld);
        holder.LetGo();
        let_go = Clock::now();
      });
      const Clock::time_point start = Clock::now();
      const bool made = change.make(scratch);
      const std::string reason = LastFileError();
      const Clock::time_point end = Clock::now();
      holding.join();
      const auto ms = [&](Clock::time_point at) {
        return std::chrono::duration_cast<milliseconds>(at - start).count();
      };
      if (made) {
        EXPECT_FALSE(std::filesystem::exists(path));
        seen = true;
      } else if (end - start < kAllPauses || let_go < end - kLastTry) {
        ADD_FAILURE() << "refused (" << reason << ") after " << ms(end)
                      << " ms; the holder let go at " << ms(let_go) << " ms";
        seen = true;
      }
    }
    EXPECT_TRUE(seen) << "the holder never let go while the change was tried";
  }
}

TEST(File, AChangeRefusedByAHolderThatStaysIsRefusedWithTheReason) {
  SetLastError(ERROR_SHARING_VIOLATION);
  const std::string shared = LastFileError();
  for (const HeldChange& change : kHeldChanges) {
    SCOPED_TRACE(change.name);
    const test::ScratchDirectory scratch;
    const std::string path = scratch.Write("held", "journal");
    const Holder holder(path);
    ASSERT_TRUE(holder.holds()) << LastFileError();
    EXPECT_FALSE(change.make(scratch));
    EXPECT_EQ(LastFileError(), shared);
    EXPECT_EQ(test::ReadText(path), "journal");
  }
}
#endif

}  // namespace
}  // namespace platform
