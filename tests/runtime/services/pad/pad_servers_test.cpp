/*
 * Drives the two pad servers, PadmanServer and DbcmanServer, with raw requests and checks their
 * replies and what they leave in guest memory. A request opens a port and names the memory for its
 * reports; from then on each UpdatePadAreas writes a report there, switching between two places
 * and counting as it goes. The fixture holds X down, so the expected reports show cross pressed.
 */
#include "runtime/services/pad/pad_servers.h"

#include <gmock/gmock.h>

#include <map>

#include "platform/environment.h"
#include "runtime/services/pad/fake_devices.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"
#include "support/rpc/requests.h"

namespace ps2host {
namespace {

using test::GuestText;
using test::GuestWord;
using test::Request;
using test::WordOf;
using testing::EndsWith;
using testing::Pair;

constexpr u32 kAreaA = 0x10000, kAreaB = 0x20000, kAreaC = 0x30000;

std::string Block(char background, std::map<size_t, u8> bytes) {
  std::string block(128, background);
  for (const auto& [offset, value] : bytes) block[offset] = value;
  return block;
}

class PadServers : public testing::Test {
 protected:
  PadServers() {
    // HostInputDevices owns the fake from here; devices_ only points to it.
    HostInputDevices.reset(devices_);
    devices_->keys = {'X'};
    // An x that survives marks a byte that no server wrote.
    for (const u32 area : {kAreaA, kAreaB, kAreaC}) test::PutGuestText(area, std::string(256, 'x'));
  }

  static i32 OpenSocket(u32 port, u32 first_block = 0, u32 second_block = 0) {
    // Word 2 is the port, words 10 and 11 the two blocks; the reply has the socket, or -1, at byte
    // 36.
    const auto request = Request({0, 0, port, 0, 0, 0, 0, 0, 0, 0, first_block, second_block});
    return WordOf(DbcmanServer(0x80001301, request), 36);
  }

  test::FakeDevices* devices_ = new test::FakeDevices;
  test::LogCapture log_;
};

// The button log's switch is read at the first report, as a player's is at the start, and the
// frames it names are counted from the process's start: the case is made in a process of its own,
// which sets the switch before any report.
TEST_F(PadServers, PadmanWritesItsHalvesInTurn) {
  test::RunInAProcessOfItsOwn(log_, [this] {
    platform::SetEnv("PS2HOST_PAD_LOG", "0");
    PadmanServer(1, Request({1, 0, 0, 0, kAreaC}));
    // Opening the same port again moves it: kAreaA takes the place of kAreaC, which stays
    // untouched to the end.
    PadmanServer(1, Request({1, 0, 0, 0, kAreaA}));
    EXPECT_EQ(WordOf(PadmanServer(1, Request({1, 1, 2, 0, kAreaB})), 20), 0x1F0600);
    EXPECT_THAT(log_.Take(), EndsWith("open (pad area 0x00020000): nothing plugged in\n"));

    // The first report goes to the second half, at 128, and the next to the first half; the word
    // at offset 88 counts them.
    UpdatePadAreas();
    EXPECT_EQ(GuestText(kAreaA + 128, 128), Block(0, {{1, 0x73},
                                                      {2, 0xFF},
                                                      {3, 0xBF},
                                                      {4, 0x80},
                                                      {5, 0x80},
                                                      {6, 0x80},
                                                      {7, 0x80},
                                                      {80, 4},
                                                      {82, 7},
                                                      {88, 1},
                                                      {96, 8},
                                                      {100, 2},
                                                      {101, 0x73},
                                                      {104, 2},
                                                      {105, 1},
                                                      {106, 2},
                                                      {112, 6},
                                                      {114, 1}}));
    EXPECT_EQ(GuestText(kAreaB + 128, 128), Block(0, {{88, 1}}));
    EXPECT_EQ(log_.Take(), "[pad] frame 1 port 0 area 0x00010080 frame# 1 buttons BFFF\n");

    // Closed, port 1 gets no second report, so the first half of kAreaB keeps its x.
    PadmanServer(1, Request({14, 1, 2}));
    UpdatePadAreas();
    EXPECT_EQ(GuestWord(kAreaA + 88), 2);
    EXPECT_EQ(GuestText(kAreaB, 128) + GuestText(kAreaC, 256), std::string(384, 'x'));
  });
}

TEST_F(PadServers, PadmanAnswersInACopyOfTheRequest) {
  const std::pair<u8, std::map<size_t, u32>> cases[] = {
      {18, {{12, 0x400}}}, {16, {{12, 1}}}, {7, {{12, 1}, {20, 1}}}, {10, {{12, 1}, {16, 1}}}};
  for (const auto& [command, words] : cases) {
    // The filler shows that the reply repeats the request except for the words listed.
    RpcBytes request(200, 0xEE);
    SetReplyWord(request, 0, command);
    RpcBytes expected = request;
    for (const auto& [offset, word] : words) SetReplyWord(expected, offset, word);
    EXPECT_EQ(PadmanServer(1, request), expected);
  }
  EXPECT_EQ(PadmanServer(1, {}).size(), 128u);
}

TEST_F(PadServers, DbcmanWritesOnlyItsOwnBytesOfABlock) {
  EXPECT_EQ(OpenSocket(0, kAreaA, kAreaA + 128), 0);
  EXPECT_EQ(OpenSocket(2, kAreaB, kAreaB + 128), 1);
  EXPECT_EQ(OpenSocket(0), 2);
  DbcmanServer(0x80001304, Request({0, kAreaC}));
  UpdatePadAreas();

  // A 78 is an x left alone: bytes 0 to 7 are written here, and 28 to 50 in the next check.
  EXPECT_EQ(ToHex(AsBytes(GuestText(kAreaA + 128, 9))), "010012050100000078");
  EXPECT_EQ(ToHex(AsBytes(GuestText(kAreaA + 128 + 27, 25))),
            "78ffbf80808080000000000000ff0000000000ffffffff0078");
  // Port 2 has no controller, so bytes 1 to 3 are not touched either.
  EXPECT_EQ(ToHex(AsBytes(GuestText(kAreaB + 128, 9))), "007878780000000078");
  EXPECT_EQ(GuestWord(kAreaB + 128 + 124), 1);
  // One word for each socket: 0 and 2 are on port 0, where the controller is.
  EXPECT_EQ(GuestText(kAreaC, 12), AsText(ReplyWords({1, 0, 1})));
  UpdatePadAreas();
  EXPECT_EQ(GuestWord(kAreaA + 124), 2);
}

TEST_F(PadServers, DbcmanKeepsSixteenSockets) {
  EXPECT_EQ(OpenSocket(4), -1);
  // Even sockets are on port 0 and odd ones on port 1, which has no controller; 6, once closed,
  // answers like 1 although it was on port 0.
  for (i32 i = 0; i < 16; ++i) EXPECT_EQ(OpenSocket(i % 2), i);
  EXPECT_EQ(OpenSocket(0), -1);
  DbcmanServer(0x80001302, Request({6}));
  for (const auto& [socket, attached] : {std::pair{0u, 1}, {1, 0}, {6, 0}}) {
    EXPECT_EQ(WordOf(DbcmanServer(0x80001303, Request({socket})), 4), attached - 1);
    const RpcBytes reply = DbcmanServer(0x8000131A, Request({socket}));
    EXPECT_EQ(std::tuple(WordOf(reply, 8), WordOf(reply, 12), WordOf(reply, 524)),
              std::tuple(attached, attached, attached - 1));
  }
  EXPECT_EQ(OpenSocket(0), 6);
  EXPECT_EQ(DbcmanServer(0x80001305, Request({7, 7})), RpcBytes(48));
}

TEST_F(PadServers, DbcmanRumblesForPort0) {
  OpenSocket(0);
  OpenSocket(1);
  const auto send = [](u32 socket, u32 motors, u32 kind = 3) {
    DbcmanServer(0x8000131B, Request({socket, 0, 0, 1, 2, motors | kind << 16}));
  };
  // In the last word the low byte is the small motor's and the next one the large motor's: 0x00FF
  // gives 65535 and 32639. The requests for port 1 and of kind 2 rumble nothing, but the one for
  // socket 9, which this test did not open, does.
  send(0, 0x00FF);
  send(1, 0x00FF);
  send(0, 0x00FF, 2);
  send(9, 0x8000);
  EXPECT_THAT(devices_->rumbles, testing::ElementsAre(Pair(32639, 65535), Pair(65535, 0)));
}

}  // namespace
}  // namespace ps2host
