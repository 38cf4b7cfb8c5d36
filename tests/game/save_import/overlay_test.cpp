/*
 * Checks the overlay that puts imported saves in front of the memory card server. It answers
 * listings and read-only file calls for those saves itself and hands other requests to the real
 * server, here a stub that records the procedure and returns a marker. Each helper packs a request
 * into words, calls the overlay by procedure number and returns the first word of the reply, while
 * names and file data arrive in guest memory at the table and buffer addresses.
 */
#include "game/save_import/overlay.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "base/files.h"
#include "save_fixture.h"
#include "support/log/log_capture.h"
#include "support/rpc/requests.h"

namespace gv2 {
namespace {

using test::Request;
using test::WordOf;
using test_saves::PutSave;
using test_saves::SaveData;

constexpr u32 kTable = 0x00100000;
constexpr u32 kBuffer = 0x00200000;
// Differs from the descriptors, counts and negative errors expected of the overlay, so a forwarded
// call can be told from an answered one.
constexpr i32 kForwarded = 0x7777;

// The sister port's card holds one save with two files; the port's own card holds the file
// "BASLUS-27731S0/mine" and nothing else of the sister port's.
class SaveImport : public testing::Test {
 protected:
  SaveImport() {
    save_ = PutSave(scratch_, "velmora", "BASLUS-27731S0", SaveData("PILOT", 500, 12));
    scratch_.Write("velmora/BASLUS-27731S0/icon.sys", std::string(100, 'i'));
    scratch_.Write("card/BASLUS-27731S0/mine", "real");
    setenv("PS2HOST_MC_LOG", "1", 1);
  }
  ~SaveImport() override { unsetenv("PS2HOST_MC_LOG"); }

  // Scans the disk anew on each call, so it reports the files as they are at that moment.
  Gv2SaveDiscovery Discovery() const {
    Gv2SaveDiscovery discovery;
    for (const char* card : {"velmora"}) {
      ScanSaveFolder(scratch_ / card, false, false, discovery.entries);
    }
    discovery.save_count = static_cast<i32>(discovery.entries.size());
    return discovery;
  }

  i32 Call(u32 procedure, const ps2host::RpcBytes& request) {
    return WordOf(overlay_(procedure, request));
  }
  i32 Open(std::string_view name, u32 mode = 1, u32 port = 0) {
    return Call(2, Request({port, 0, mode, 0, 0}, name));
  }
  // Origin 0 counts from the start of the file and 2 from its end.
  i32 Seek(i32 fd, i32 offset, u32 origin) {
    return Call(4, Request({static_cast<u32>(fd), 0, 0, 0, static_cast<u32>(offset), origin}));
  }
  i32 Read(i32 fd, u32 size) {
    return Call(5, Request({static_cast<u32>(fd), 0, 0, size, 0, 0, kBuffer, 0}));
  }
  // A nonzero more continues the listing begun by the call before, with an empty pattern.
  i32 List(std::string_view pattern, u32 most = 16, u32 more = 0, u32 port = 0) {
    return Call(13, Request({port, 0, more, most, kTable}, pattern));
  }
  // Entries are 64 bytes with the name at +32, so entry 1's name is at 0x00100060. Passing through
  // c_str() cuts the text at its first zero byte.
  std::string Listed(int i) { return test::GuestText(kTable + 64 * i + 32, 32).c_str(); }
  u16 Attributes(int i) { return static_cast<u16>(test::GuestWord(kTable + 64 * i + 20)); }

  const test::ScratchDirectory scratch_;
  std::string save_;
  std::vector<u32> forwarded_;
  test::LogCapture log_;
  // Built before the constructor's body writes any save, so the card folder and the saves are
  // passed as callbacks to be asked for later.
  ps2host::RpcHandler overlay_ = MakeGv2OverlayMcserv(
      [this](u32 procedure, const ps2host::RpcBytes&) {
        forwarded_.push_back(procedure);
        return Request({static_cast<u32>(kForwarded)});
      },
      [this] { return scratch_ / "card"; }, [this] { return Discovery(); });
};

TEST_F(SaveImport, ListsTheImportedFoldersBesideTheRealCard) {
  // S0 is on both cards and is listed once.
  ASSERT_EQ(List("/BASLUS-27731*"), 1);
  EXPECT_EQ(Listed(0), "BASLUS-27731S0");
  EXPECT_EQ(Attributes(0), 0x8427);
  EXPECT_THAT(log_.Take(), testing::HasSubstr("[mc/gv2] getdir \"/BASLUS-27731*\" -> 1 (merged)"));

  for (const char* other : {"/*", "/baslus-27731*", "/BASLUS-2773"})
    EXPECT_EQ(List(other), kForwarded) << other;
  EXPECT_EQ(List("/BASLUS-27731*", 16, 0, 1), kForwarded);
  // Three patterns and the other port were forwarded; the merged listing was not.
  EXPECT_EQ(forwarded_.size(), 4u);
}

TEST_F(SaveImport, ListsInsideAnImportedFolderInParts) {
  // A folder of that name on the real card is the real card's.
  EXPECT_EQ(List("BASLUS-27731S0/*"), kForwarded);
  // The file goes first, then its folder; while the real card has the folder, the imported one
  // stays hidden.
  ASSERT_TRUE(ps2host::RemoveEntry(scratch_ / "card/BASLUS-27731S0/mine"));
  ASSERT_TRUE(ps2host::RemoveEntry(scratch_ / "card/BASLUS-27731S0"));

  // Four entries fetched two at a time: 2, 2, then 0 for the end.
  ASSERT_EQ(List("BASLUS-27731S0/*", 2), 2);
  std::vector<std::string> names = {Listed(0), Listed(1)};
  EXPECT_EQ(List("", 2, 1), 2);
  names.push_back(Listed(0));
  names.push_back(Listed(1));
  EXPECT_EQ(List("", 2, 1), 0);
  EXPECT_THAT(names, testing::UnorderedElementsAre(".", "..", "BASLUS-27731S0", "icon.sys"));
  EXPECT_EQ(List("BASLUS-27731S0/missing/*"), -4);
}

TEST_F(SaveImport, OpensReadsAndSeeksImportedFilesReadOnly) {
  const i32 fd = Open("/BASLUS-27731S0/icon.sys");
  ASSERT_EQ(fd, 0x4000);
  EXPECT_EQ(Open("BASLUS-27731S0/BASLUS-27731S0"), 0x4001);
  // Four bytes before the end of 100 is 96, so the read of 64 that follows gets 4.
  EXPECT_EQ(Seek(fd, -4, 2), 96);
  EXPECT_EQ(Read(fd, 64), 4);
  EXPECT_EQ(test::GuestText(kBuffer, 4), "iiii");
  EXPECT_EQ(Read(fd, 64), 0);  // at the end
  // A seek to before the start stops at 0.
  EXPECT_EQ(Seek(fd, -10, 0), 0);
  EXPECT_EQ(Read(fd, 0x7FFFFFFF), 100);  // no more than the file holds

  EXPECT_EQ(Call(6, Request({static_cast<u32>(fd)})), -5);
  EXPECT_EQ(Call(10, Request({static_cast<u32>(fd)})), 0);
  EXPECT_EQ(Call(3, Request({static_cast<u32>(fd)})), 0);
  EXPECT_EQ(Read(fd, 4), -4);
  // The closed descriptor's number is given out again, although 0x4001 is still open.
  EXPECT_EQ(Open("BASLUS-27731S0/icon.sys"), 0x4000);
  EXPECT_TRUE(forwarded_.empty());
  EXPECT_EQ(test::ReadText(save_ + "/icon.sys"), std::string(100, 'i'));

  // This call drops every open descriptor, so 0x4001 fails although it was not closed singly.
  Call(254, {});
  EXPECT_EQ(Read(0x4001, 4), -4);
}

TEST_F(SaveImport, HandsOutThirtyTwoDescriptors) {
  for (i32 i = 0; i < 32; ++i) ASSERT_EQ(Open("BASLUS-27731S0/icon.sys"), 0x4000 + i);
  // The 33rd open fails with -7 rather than going to the real server.
  EXPECT_EQ(Open("BASLUS-27731S0/icon.sys"), -7);
}

// Names with "..", a backslash or a colon are forwarded even where they would lead to an imported
// file, as are files the real card has.
TEST_F(SaveImport, LeavesTheRealCardAndUnsafeNamesToTheRealServer) {
  const char* names[] = {
      "BASLUS-27731S0/mine",  // on the real card
      "BASLUS-27731S0/../BASLUS-27731S0/icon.sys",
      "BASLUS-27731S0/..\\..\\card\\BASLUS-27731S0\\mine",
      "BASLUS-27731S0/C:icon.sys",
      "BASLUS-27731S0/missing",
      "OTHER/icon.sys",
  };
  for (const char* name : names) EXPECT_EQ(Open(name), kForwarded) << name;
  EXPECT_EQ(Open("BASLUS-27731S0/icon.sys", 0x0201), kForwarded);  // create
  EXPECT_EQ(Open("BASLUS-27731S0/icon.sys", 0x0002), kForwarded);  // write
  EXPECT_EQ(Open("BASLUS-27731S0/icon.sys", 1, 1), kForwarded);    // the other slot
  EXPECT_EQ(List("BASLUS-27731S0/..\\*"), kForwarded);
  // Six names, three opens and one listing.
  EXPECT_EQ(forwarded_.size(), 10u);
}

TEST_F(SaveImport, AnswersAFileThatVanishedWithAnError) {
  const i32 fd = Open("BASLUS-27731S0/icon.sys");
  ASSERT_EQ(fd, 0x4000);
  ASSERT_TRUE(ps2host::RemoveEntry(save_ + "/icon.sys"));
  // The descriptor is still open, but reading and seeking from the end both need the file on disk,
  // so each reports -4.
  EXPECT_EQ(Read(fd, 4), -4);
  EXPECT_EQ(Seek(fd, 0, 2), -4);
}

// With no discovery callback at all, listing, opening and procedure 1 go straight through.
TEST_F(SaveImport, ForwardsEverythingWhenNoSavesAreFound) {
  ps2host::RpcHandler bare = MakeGv2OverlayMcserv(
      [this](u32 procedure, const ps2host::RpcBytes&) {
        forwarded_.push_back(procedure);
        return Request({static_cast<u32>(kForwarded)});
      },
      [this] { return scratch_ / "card"; }, nullptr);
  EXPECT_EQ(WordOf(bare(13, Request({0, 0, 0, 16, kTable}, "/BASLUS-27731*"))), kForwarded);
  EXPECT_EQ(WordOf(bare(2, Request({0, 0, 1, 0, 0}, "BASLUS-27731S0/icon.sys"))), kForwarded);
  EXPECT_EQ(WordOf(bare(1, Request({0, 0}))), kForwarded);
  EXPECT_EQ(forwarded_.size(), 3u);
}

}  // namespace
}  // namespace gv2
