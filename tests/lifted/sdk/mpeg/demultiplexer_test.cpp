/*
 * Feeds a small hand-built MPEG program stream through a ring buffer and checks which packets
 * reach the callbacks, with what payload and time stamps. The fixture plants the stream at a
 * chosen place and offers stretches of it. MpegDemultiplex returns how many bytes it has used, and
 * the next offer must begin there. The callback collects packets until room is reached and then
 * refuses, so that the tests can cut the input or hold a packet back.
 */
#include "lifted/sdk/mpeg/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using namespace std::string_literals;

// Start code prefix, stream code, the body's length as 16 bits with the high byte first, then the
// body.
std::string Packet(char code, const std::string& body) {
  return "\0\0\1"s + code + char(body.size() >> 8) + char(body.size()) + body;
}

const std::string kNoStamps = "\x80\0\0"s;

// Every form of unit, with bytes of no meaning between two of them.
const std::string kStream =
    "\0\0\1\xBA\x44\0\0\0\0\0\0\0\0\xFA\xFF\xFF"s + Packet('\xBB', "\0\0\1\xE0\0\1x"s) +
    Packet('\xE0', "\x80\xC0\x0A\x39\0\1\0\x05\x11\0\1\0\x03"s + "first") + "junk\0\0"s +
    Packet('\xBD', kNoStamps + "\xFF\xA0\0\0"s + "sound") +
    Packet('\xBD', kNoStamps + "\xFF\xA0\0\1"s + "other channel") + Packet('\xE0', kNoStamps) +
    Packet('\xE0', "\xFF\xFF\x40\0\x21\0\1\0\x0F"s + std::string(300, 'v')) + "\0\0\1\xB9"s;

class Demultiplexer : public RuntimeTest {
 protected:
  static constexpr i32 kRingSize = 512;

  Demultiplexer() {
    const auto take = NewRoutine<i32(Ptr<MpegRecord>, Ptr<StreamCallbackRecord>, Ptr<void>)>(
        [this](auto, Ptr<StreamCallbackRecord> packet, Ptr<void> kind) {
          // Returning 0 refuses the packet, so the demultiplexer must stop before it.
          if (packets.size() == room) return 0;
          std::string payload;
          const i32 start = packet->data - ring;
          EXPECT_LT(start, kRingSize);
          // The payload may run over the ring's end, so the index wraps.
          for (i32 i = 0; i < packet->length; ++i) payload += ring[(start + i) % kRingSize];
          packets.emplace_back(kind.address, payload, packet->pts, packet->dts);
          return 1;
        });
    for (const i32 kind : {kMpegVideoStream, kMpegPcmStream}) {
      // The kind is also the callback's own argument, which tells the two streams apart in the
      // collected packets.
      MpegAddStreamCallback(mpeg, kind, 0, take, Ptr<void>(kind));
    }
  }

  void PlantStream(i32 start) {
    for (u32 i = 0; i < kStream.size(); ++i) ring[(start + i) % kRingSize] = kStream[i];
  }
  i32 Offer(i32 start, i32 count) {
    return MpegDemultiplex(mpeg, ring + start % kRingSize, count, ring, kRingSize);
  }
  // The empty video packet and the other sound channel must not appear. An absent stamp is -1. The
  // first packet's stamp sets bit 32, so it needs 64 bits. The exchange empties the list for the
  // next round.
  void ExpectEachPacketOnce() {
    EXPECT_THAT(std::exchange(packets, {}),
                ElementsAre(FieldsAre(0, "first", 0x100000002, 1),
                            FieldsAre(2, "\xFF\xA0\0\0sound"s, -1, -1),
                            FieldsAre(0, std::string(300, 'v'), 7, -1)));
  }

  const Ptr<MpegRecord> mpeg = New<MpegRecord>();
  const Ptr<u8> ring = New<u8>(kRingSize);
  const i32 size = static_cast<i32>(kStream.size());
  std::vector<std::tuple<u32, std::string, i64, i64>> packets;
  size_t room = 100;
};

// Tries every cut from nothing to the whole stream, moving the start so that the wrap falls
// elsewhere too. The first offer may use less than it was given, when the cut splits a unit. The
// second resumes at the first unused byte and must use all the rest.
TEST_F(Demultiplexer, DeliversTheSameWhereverTheRingWrapsAndTheInputIsCut) {
  for (i32 cut = 0; cut <= size; ++cut) {
    const i32 start = kRingSize - 1 - cut * 7 % size;
    PlantStream(start);
    const i32 done = Offer(start, cut);
    ASSERT_LE(done, cut);
    ASSERT_EQ(Offer(start + done, size - done), size - done);
    ExpectEachPacketOnce();
  }
}

// With room for 0, 1 and 2 packets, each offer stops before the one refused, and the next offer
// begins with it. The last 300 bytes are never used in these rounds. The loop leaves room at 3,
// just enough for the whole stream.
TEST_F(Demultiplexer, ARefusedPacketIsOfferedAgain) {
  PlantStream(0);
  i32 done = 0;
  for (room = 0; room < 3; ++room) {
    done += Offer(done, size - done);
    EXPECT_LT(done, size - 300);
  }
  EXPECT_EQ(Offer(done, size - done), size - done);
  ExpectEachPacketOnce();
}

}  // namespace
}  // namespace lifted
