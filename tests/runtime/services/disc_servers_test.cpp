// The CD, file I/O and IOP heap servers, called by their server ids as the game calls them.
#include <gmock/gmock.h>

#include <filesystem>
#include <tuple>

#include "base/clock.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/environment.h"
#include "runtime/core/exceptions.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/iop/sif/sif.h"
#include "runtime/kernel/state.h"
#include "runtime/services/cd/drive_time.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/host_servers.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/rpc/requests.h"

namespace ps2host {
namespace {

using test::GuestText;
using test::GuestWord;
using test::PutGuestText;
using test::Request;
using test::WordOf;
using testing::EndsWith;
using namespace std::string_literals;

// Calls the registered server functions directly with requests built from words and text, then
// checks the reply, guest memory, the log and the delay set for the next reply. The fixture opens
// a small disc image held in memory and then registers the servers. They act on shared state,
// above all the image from GetDiscImage, so a test can close or replace it between calls to act
// out an empty tray or a short disc. What is loaded into IOP memory is checked through the window
// at kIopRam.
constexpr u32 kFileIo = 0x80000001, kHeap = 0x80000003, kSCommand = 0x80000593,
              kNCommand = 0x80000595, kSearch = 0x80000597, kDiscReady = 0x8000059A;
constexpr u32 kBuffer = 0x100000, kEndArea = 0x2000, kIopRam = 0x1C000000;
constexpr char kPath[] = "cdrom0:\\DATA\\SOUND.BIN;1";

class DiscServers : public testing::Test {
 protected:
  // Each step appends the text's own length, so the digits name their position: "0123456789" is
  // followed by "10", then by "12". Data taken from a wrong offset therefore shows. The 9000 bytes
  // fill four sectors and 808 bytes of a fifth.
  DiscServers() {
    while (contents_.size() < 9000) contents_ += std::to_string(contents_.size());
    contents_.resize(9000);
    image_ = test::IsoBuilder()
                 .AddText("DATA/SOUND.BIN", contents_)
                 .AddText("A_NAME_OF_20_LETTERS", "x")
                 .Build();
    GetDiscImage().OpenMemory(image_);
    FindIsoFile(GetDiscImage(), "DATA/SOUND.BIN", file_);
    RegisterHostRpcServers();
    PutGuestText(kEndArea, std::string(20, 'x'));
  }

  static RpcBytes Reply(u32 server, u32 procedure, const RpcBytes& request = {}) {
    return FindRpcServer(server)(procedure, request);
  }
  static i32 Call(u32 server, u32 procedure, const RpcBytes& request = {}) {
    return WordOf(Reply(server, procedure, request));
  }
  // Clears the delay as it reads it, so that a check does not see what an earlier command left.
  static u64 TakeDelay() { return std::exchange(GetSifState().next_reply_delay_ns, 0); }

  test::LogCapture log_;
  std::string contents_;
  std::vector<u8> image_;
  IsoFile file_;
};

TEST_F(DiscServers, TellWhatIsInTheTray) {
  const test::ScratchDirectory directory;
  const std::string path = directory.Write("sparse.iso", "");
  // The limit is 80 minutes of 60 seconds with 75 sectors each, 360,000 sectors; one more changes
  // the type.
  for (const auto& [sectors, type] : {std::pair{360'000, 0x12}, {360'001, 0x14}}) {
    GetDiscImage().Close();
    std::filesystem::resize_file(ToPath(path), sectors * u64{2048});
    ASSERT_TRUE(GetDiscImage().Open(path));
    EXPECT_EQ(Call(kSCommand, 3), type);
  }
  EXPECT_EQ(Call(kDiscReady, 0), 2);

  GetDiscImage().Close();
  EXPECT_EQ(Call(kDiscReady, 0), 6);
  EXPECT_EQ(Call(kSCommand, 3), 0);
  EXPECT_EQ(Call(kNCommand, 1, Request({0, 0, kBuffer, 0, 0})), 0);
}

TEST_F(DiscServers, TellTheVirtualTimeInBcd) {
  GetEmulationClock().Start(true);
  GetEmulationClock().Advance(60 * kNsPerSecond);
  EXPECT_EQ(Reply(kSCommand, 1), (RpcBytes{1, 0, 0, 0, 0, 1, 1, 0x12, 0, 7, 9, 4}));
}

TEST_F(DiscServers, NoteEachUnknownCommandOnce) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Reply(kSCommand, 9), RpcBytes());
    EXPECT_EQ(Reply(kNCommand, 9), RpcBytes());
    EXPECT_EQ(Call(kHeap, 9), -1);
  }
  EXPECT_EQ(log_.Take(),
            "[host] CD: S-command 9 (answered with zeros)\n"
            "[host] CD: N-command 9 (answered with zeros)\n"
            "[host] IOP: iopheap procedure 9 is not implemented (failed)\n");
}

TEST_F(DiscServers, SearchInBothLayouts) {
  // The last word is the address for the result. Between the path's start and that word both
  // layouts leave 256 bytes: 292 - 4 - 32 and 296 - 4 - 36.
  const auto search = [](size_t size, size_t path_offset, std::string_view path) {
    RpcBytes request(size);
    std::ranges::copy(path, &request[path_offset]);
    SetReplyWord(request, size - 4, kBuffer);
    return Call(kSearch, 0, request);
  };
  EXPECT_EQ(search(292, 32, "\\DATA\\SOUND.BIN;1"), 1);
  EXPECT_EQ(GuestWord(kBuffer), static_cast<i32>(file_.lba));
  EXPECT_EQ(GuestWord(kBuffer + 4), 9000);
  EXPECT_EQ(GuestText(kBuffer + 8, 12), "SOUND.BIN;1\0"s);
  EXPECT_EQ(search(296, 36, "A_NAME_OF_20_LETTERS"), 1);
  EXPECT_EQ(GuestText(kBuffer + 8, 17), "A_NAME_OF_20_LET\0"s);

  EXPECT_EQ(search(291, 32, "\\DATA\\SOUND.BIN;1"), 0);
  EXPECT_EQ(search(296, 36, "\\NO.BIN"), 0);
  EXPECT_THAT(log_.Take(), EndsWith("CD: search \\NO.BIN (not found)\n"));
  // Still the size of the last file found, 1 byte, as a failed search writes nothing.
  EXPECT_EQ(GuestWord(kBuffer + 4), 1);
}

TEST_F(DiscServers, ReadSectorsAndTakeTheDrivesTime) {
  platform::SetEnv("PS2HOST_DISC_SPEED", "4");
  // The address has its top bits set, yet the data must land at kBuffer. The check reads one byte
  // beyond the two sectors to show that the copy stops there.
  EXPECT_EQ(Call(kNCommand, 1, Request({file_.lba, 2, 0xA0000000 | kBuffer, 0, kEndArea})), 1);
  EXPECT_EQ(GuestText(kBuffer, 4097), contents_.substr(0, 4096) + '\0');
  EXPECT_EQ(GuestText(kEndArea, 17), std::string(16, '\0') + 'x');
  EXPECT_EQ(TakeDelay(), 3'111'111u / 4);

  FastDiscReads = true;
  EXPECT_EQ(Call(kNCommand, 1, Request({file_.lba, 2, kBuffer, 1 << 16, 0})), 1);
  // With 1 << 16 in the fourth word the sectors lie 2328 bytes apart in memory.
  EXPECT_EQ(GuestText(kBuffer + 2328, 2048), contents_.substr(2048, 2048));
  EXPECT_EQ(TakeDelay(), 61'100u);

  // Four sectors from 0x1FE000 end at 0x200000, exactly the end of the IOP's 2 MB.
  EXPECT_EQ(Call(kNCommand, 13, Request({file_.lba, 4, 0x801FE000})), 1);
  EXPECT_EQ(GuestText(kIopRam + 0x1FE000, 8192), contents_.substr(0, 8192));
  EXPECT_EQ(TakeDelay(), 69'531u);
}

TEST_F(DiscServers, RefuseReadsThatDoNotFit) {
  EXPECT_EQ(Call(kNCommand, 1, Request({16, 1, kBuffer, 0})), 0);
  // Four sectors from 0x1FF000 would end at 0x201000, past the end of IOP memory.
  EXPECT_EQ(Call(kNCommand, 13, Request({16, 4, 0x1FF000})), 0);
  EXPECT_EQ(log_.Take(), "[host] CD: read 4 sectors at 16 into IOP memory at 0x1FF000 - failed\n");
  GetDiscImage().Close();
  EXPECT_EQ(Call(kNCommand, 1, Request({16, 1, kBuffer, 0, kEndArea})), 0);
  EXPECT_EQ(Call(kNCommand, 13, Request({16, 1, 0x1000})), 0);
  EXPECT_EQ(GuestWord(kBuffer), 0);
  EXPECT_EQ(GuestText(kEndArea, 1), "x");
  EXPECT_EQ(TakeDelay(), 0u);
}

// The game's data is not all there: the run ends rather than going on without it.
TEST_F(DiscServers, AReadPastTheImagesEndStopsTheRun) {
  const u32 sectors = GetDiscImage().SectorCount();
  const auto past = [&](const std::string& read) {
    return Format("a read of %s runs past the image's end (it holds %u sectors)", read.c_str(),
                  sectors);
  };
  // In the second case the last sector is 16 + 4294967295 - 1 = 4294967310, which in 32 bits would
  // wrap to 14 and look like a sector on the disc.
  const std::tuple<u32, RpcBytes, std::string, const char*> cases[] = {
      {1, Request({sectors - 1, 2, kBuffer, 0, kEndArea}),
       past(Format("sectors %u to %u", sectors - 1, sectors)),
       "ends 0x00002000) - past the disc's end\n"},
      {1, Request({16, 0xFFFFFFFF, kBuffer, 0, kEndArea}), past("sectors 16 to 4294967310"),
       "ends 0x00002000) - past the disc's end\n"},
      {13, Request({sectors, 1, 0x1000}), past(Format("sector %u", sectors)),
       "into IOP memory at 0x001000 - failed\n"},
  };
  for (const auto& [procedure, request, reason, note] : cases) {
    try {
      Call(kNCommand, procedure, request);
      ADD_FAILURE() << reason;
    } catch (const DamagedDisc& damaged) {
      EXPECT_EQ(damaged.reason, reason);
    }
    EXPECT_THAT(log_.Take(), EndsWith(note));
  }
  EXPECT_EQ(GetDiscImage().FirstFailedRead(), std::get<2>(cases[0]));
  // The first case's first sector does exist, but a read that fits only in part delivers nothing.
  EXPECT_EQ(GuestWord(kBuffer), 0);
  EXPECT_EQ(GuestText(kEndArea, 1), "x");
  EXPECT_EQ(GuestWord(kIopRam + 0x1000), 0);
  EXPECT_EQ(TakeDelay(), 0u);
}

TEST_F(DiscServers, FileIoWithAHeaderDeliversResultsAndSignals) {
  constexpr u32 kResult = 0x3000, kSemaphore = 7;
  GetEeKernelState().semaphores[kSemaphore] = {0, 1};
  i32 calls = 0;
  // The header's first two words name the semaphore and the result's address. The reply itself is
  // only 1; the answer is read from memory, and each call must raise the semaphore's count by one.
  const auto call = [&](u32 procedure, const RpcBytes& arguments) {
    RpcBytes request = Request({kSemaphore, kResult, 4});
    request.insert(request.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(Call(kFileIo, procedure, request), 1);
    EXPECT_EQ(GetEeKernelState().semaphores[kSemaphore].count, ++calls);
    return GuestWord(kResult);
  };
  EXPECT_EQ(AsText(Reply(kFileIo, 255)), "2800\0\0\0\0"s);
  EXPECT_EQ(call(0, Request({1, 0}, kPath)), 3);
  EXPECT_EQ(call(1, Request({3})), 0);
  EXPECT_EQ(call(0, Request({1, 0}, kPath)), 4);
  for (const char* path : {"host0:\\DATA\\SOUND.BIN", "DATA\\SOUND.BIN", "cdrom0:NO.BIN"}) {
    EXPECT_EQ(call(0, Request({1, 0}, path)), -2);
  }

  EXPECT_EQ(call(4, Request({4, 2047, 0})), 2047);
  // From 2047 the read takes the last byte of one sector, all of the next and the first byte of a
  // third: 1 + 2048 + 1. That leaves the position at 4097, and 7 back from there is 4090.
  EXPECT_EQ(call(2, Request({4, kBuffer + 1, 2050})), 2050);
  EXPECT_EQ(GuestText(kBuffer + 1, 2051), contents_.substr(2047, 2050) + '\0');
  EXPECT_EQ(call(4, Request({4, -7u, 1})), 4090);
  EXPECT_EQ(call(2, Request({4, kBuffer, 0xFFFFFFFF})), 4910);
  EXPECT_EQ(call(4, Request({4, 100, 2})), 9100);
  EXPECT_EQ(call(2, Request({4, kBuffer, 1})), 0);
  // A position before the start becomes 0, while one past the end was kept and read nothing.
  EXPECT_EQ(call(4, Request({4, -5u, 0})), 0);

  for (const u32 procedure : {1, 2, 4}) EXPECT_EQ(call(procedure, Request({3})), -9);
  EXPECT_EQ(call(3, Request({4})), -1);

  // Only the file's first sector remains, and descriptor 4 stays open across the change of image.
  // Reading 3000 bytes from the start needs two sectors.
  image_.resize((file_.lba + 1) * kSectorSize);
  GetDiscImage().OpenMemory(image_);
  EXPECT_EQ(GetDiscImage().FirstFailedRead(), "");
  EXPECT_EQ(call(2, Request({4, kBuffer, 3000})), -5);
  EXPECT_EQ(call(4, Request({4, 0, 1})), 0);
  // The game was told, and the run goes on; a later stop can name the read.
  EXPECT_EQ(GetDiscImage().FirstFailedRead(),
            Format("a read of sectors %u to %u runs past the image's end (it holds %u sectors)",
                   file_.lba, file_.lba + 1, file_.lba + 1));
}

TEST_F(DiscServers, FileIoKnowsAPathAt4) {
  EXPECT_EQ(Call(kFileIo, 0, Request({0, 0})), 1);  // too short to decide the layout
  // The layout found on opening also decides how later reads answer: with the path at 4 the end
  // area is left alone, with the path at 8 it gets eight zeros.
  EXPECT_EQ(Call(kFileIo, 0, Request({1}, kPath)), 3);
  EXPECT_EQ(Call(kFileIo, 2, Request({3, kBuffer, 10, kEndArea})), 10);
  EXPECT_EQ(GuestText(kBuffer, 10), contents_.substr(0, 10));
  EXPECT_EQ(GuestText(kEndArea, 1), "x");
}

TEST_F(DiscServers, FileIoKnowsAPathAt8) {
  EXPECT_EQ(Call(kFileIo, 0, Request({1, 0}, kPath)), 3);
  EXPECT_EQ(Call(kFileIo, 2, Request({3, kBuffer, 10, kEndArea})), 10);
  EXPECT_EQ(GuestText(kEndArea, 9), std::string(8, '\0') + 'x');
}

TEST_F(DiscServers, HeapLoadsAFileIntoABlock) {
  const u32 block = Call(kHeap, 1, Request({9000}));
  EXPECT_GE(Call(kHeap, 4, Request({1})), static_cast<i32>(block + 9000));
  EXPECT_EQ(Call(kHeap, 1, Request({4 << 20})), 0);
  EXPECT_EQ(Call(kHeap, 3, Request({block}, kPath)), 0);
  EXPECT_EQ(Call(kHeap, 3, Request({block}, "NO.BIN")), -1);
  EXPECT_THAT(log_.Take(), EndsWith("(0 bytes) - not on the disc\n"));
  // Compared after the failed load as well, which must leave the block as it was.
  EXPECT_EQ(GuestText(kIopRam + block, 9000), contents_);

  EXPECT_EQ(Call(kHeap, 2, Request({block})), 0);
  // Getting the same address again shows that the block was really given back.
  EXPECT_EQ(Call(kHeap, 1, Request({16})), static_cast<i32>(block));
}

}  // namespace
}  // namespace ps2host
