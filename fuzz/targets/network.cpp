// What the other console sends on the network: headers and stream data taken from the network
// client into the packet ring and the receive buffer, the headers applied to the frame ring, and
// the frames taken. Whatever the peer sends, nothing is written outside the ring's slots, the
// receive buffer, the discard area and the frame window, and the counts stay in their ranges.
#include <algorithm>

#include "fuzz/target.h"
#include "lifted/library/format/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace gv2::fuzz {
namespace {

using namespace lifted;

// The areas the receive side may write, and a canary on each side of each.
constexpr u32 kDiscardArea = 0x4C41C0, kDiscardBytes = 128;
struct Area {
  u32 start;
  u32 bytes;
};
constexpr Area kWritable[] = {{0x4B1A80, kPacketRingSlots* kPacketSlotBytes},
                              {0x4A7A80, u32(kQueueBytes)},
                              {kDiscardArea, kDiscardBytes}};
constexpr Area kCanaries[] = {{0x4A7A70, 16}, {0x4AFA80, 16}, {0x4B1A70, 16}, {0x4B3A80, 16},
                              {0x4C41B0, 16}, {0x4C4240, 16}, {0x4C4144, 4}};
constexpr u8 kCanary = 0xA5;

class Peer : public GameTest {
 public:
  void TestBody() override {}

  // The input: a byte of settings, then the bytes the network module holds from the peer.
  void Run(std::span<const u8> input) {
    if (input.empty()) return;
    const u8 settings = input[0];
    stream_.assign(input.begin() + 1, input.end());
    read_ = 0;
    fail_available_ = (settings & 0x80) != 0;

    Backend = 1 + (settings & 1);
    NodeNumber = (settings >> 1) & 1;
    CommSessionInit(2, 2, 60, 0, 2);
    CommSessionBlock->session_status = (settings & 4) != 0 ? kStatusConnected : 0;
    CommSessionBlock->input_delay = i8(1 + ((settings >> 3) & 3));
    LinkState = (settings & 0x20) != 0 ? kLinkStateConnected : kLinkStateNotConnected;
    ConnectionA = 1;
    ConnectionB = 1;
    ReceivedCount = (settings & 0x40) != 0 ? kQueueBytes - 20 : 0;
    LastDataSequence = -1;
    for (const Area& area : kCanaries) FillBlock(Ptr<void>(area.start), kCanary, area.bytes);

    for (i32 round = 0; round < 8 && read_ < stream_.size(); ++round) {
      NetPollMessages();
      for (i32 n = 0; n < 64 && RingCount != 0; ++n) {
        if (NetProcessMessage() < 0) break;
      }
      Check();
      // The game takes what is ready, as the frame step allows.
      Local<u16[2]> words;
      while (CommSessionBlock->receive_index - CommSessionBlock->consume_index > 0 &&
             CommSessionBlock->consume_index < CommSessionBlock->write_index) {
        CommTakeFrame(words);
      }
      Local<u16> word;
      *word = u16(round);
      if (CommSessionBlock->write_index - CommSessionBlock->base_index < 127) CommQueueFrame(word);
      if (CommSessionBlock->base_index < CommSessionBlock->consume_index) {
        CommSessionBlock->base_index = CommSessionBlock->base_index + 1;
      }
    }
  }

  Peer() {
    Stub(FlushCache);
    Stub(PrintFormat, [](Ptr<char>, VarArgs) { return 0; });
    Stub(NetCall74, [](Ptr<SifRpcClient>) { return 0; });
    Stub(NetAvailable, [this](Ptr<SifRpcClient>) {
      if (fail_available_) return -1;
      return i32(std::min<size_t>(stream_.size() - read_, 0x7FFFFFFF));
    });
    Stub(NetReceive, [this](Ptr<SifRpcClient>, Ptr<void> to, i32 bytes, i32, i32) {
      // The client copies all that was asked for into the destination.
      Require(bytes >= 0 && Writable(to.address, u32(bytes)));
      const size_t given = std::min<size_t>(size_t(bytes), stream_.size() - read_);
      for (i32 i = 0; i < bytes; ++i) {
        to.As<u8>()[i] = size_t(i) < given ? stream_[read_ + size_t(i)] : 0;
      }
      read_ += given;
      return i32(given);
    });
  }

 private:
  static bool Writable(u32 start, u32 bytes) {
    return std::ranges::any_of(kWritable, [&](const Area& area) {
      return start >= area.start && bytes <= area.bytes && start - area.start <= area.bytes - bytes;
    });
  }

  static void Check() {
    for (const Area& area : kCanaries) {
      for (u32 i = 0; i < area.bytes; ++i) Require(Ptr<u8>(area.start + i)[0] == kCanary);
    }
    Require(RingCount >= 0 && RingCount <= kPacketRingSlots);
    Require(RingReadIndex >= 0 && RingReadIndex < kPacketRingSlots);
    Require(RingWriteIndex >= 0 && RingWriteIndex < kPacketRingSlots);
    Require(ReceivedCount >= 0 && ReceivedCount <= kQueueBytes);
    const i32 window = CommSessionBlock->receive_index - CommSessionBlock->base_index;
    Require(window >= 0 && window <= 128);
  }

  std::vector<u8> stream_;
  size_t read_ = 0;
  bool fail_available_ = false;
};

void Run(std::span<const u8> input) {
  static Peer* const peer = new Peer;
  peer->Run(input);
}

Bytes Header(u16 sequence, u8 state, u8 kind, u16 length = 0, u16 word = 0, u16 previous = 0) {
  Bytes header(16, 0);
  header[6] = u8(length);
  header[7] = u8(length >> 8);
  header[8] = u8(sequence);
  header[9] = u8(sequence >> 8);
  header[0xA] = state;
  header[0xB] = kind;
  header[0xC] = u8(word);
  header[0xD] = u8(word >> 8);
  header[0xE] = u8(previous);
  header[0xF] = u8(previous >> 8);
  return header;
}

std::vector<Bytes> Seeds() {
  const auto join = [](u8 settings, std::initializer_list<Bytes> parts) {
    Bytes input{settings};
    for (const Bytes& part : parts) input.insert(input.end(), part.begin(), part.end());
    return input;
  };
  Bytes data = Header(7, 3, 4, 5);
  for (u8 b : {1, 2, 3, 4, 5}) data.push_back(b);
  return {
      // The handshake: a first header, then the completing state.
      join(0x00, {Header(0, 1, 1), Header(1, 2, 1), Header(2, 3, 1)}),
      // Frames in order, one missing, then two missing.
      join(0x24, {Header(0, 3, 3, 16, 0x11), Header(1, 3, 3, 16, 0x22),
                  Header(3, 3, 3, 16, 0x44, 0x33), Header(6, 3, 3, 16, 0x77)}),
      // Stream data, its repeat, and a signal.
      join(0x20, {data, data, Header(8, 3, 5)}),
  };
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(network, gv2::fuzz::Run, gv2::fuzz::Seeds);
