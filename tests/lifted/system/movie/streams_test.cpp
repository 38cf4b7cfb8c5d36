/*
 * Feeds hand-made packets to the two stream callbacks and checks where the bytes land. A packet
 * lies in the file ring and is described by a record with its address, length and time stamps; the
 * sound callback copies it to the header and then the sound ring, the video callback to the free
 * area of the video input ring. Counting bytes make each copied range recognisable by its values.
 */
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Values wrap after 255, so long runs repeat every 256 bytes.
std::vector<u8> Counting(u32 count, u8 first = 1) {
  std::vector<u8> bytes(count);
  for (u32 i = 0; i < count; ++i) bytes[i] = static_cast<u8>(first + i);
  return bytes;
}

struct Streams : GameTest {
  Streams() {
    StubPending();
    MovieFileRingInit(file);
    MovieAudioSetup(&MovieSound, audio_ring, 0xC000, 0x6000);
  }

  // Plants the bytes in one piece, so offset plus size must stay within the file ring; the test of
  // a packet that wraps builds its own record.
  i32 Packet(Fn<i32(Ptr<MpegRecord>, Ptr<StreamCallbackRecord>, Ptr<void>)> callback, u32 offset,
             const std::vector<u8>& bytes) {
    Plant(&file->data[offset], bytes);
    const Ptr<StreamCallbackRecord> record = New<StreamCallbackRecord>();
    record->data = &file->data[offset];
    record->length = static_cast<i32>(bytes.size());
    record->pts = 9000;
    record->dts = 8000;
    return callback(&MovieVideo, record, file);
  }

  const Ptr<MovieFileRing> file = New<MovieFileRing>();
  const Ptr<u8> audio_ring = New<u8>(0xC000);
  // Members are initialised before the constructor's body, so this stub and both rings are in
  // place when MovieAudioSetup runs.
  const Calls<i32>& allocations = Stub(IopHeapAlloc, [](i32) { return 0x10000u; });
};

TEST_F(Streams, TheFirstFortyBytesOfSoundAreTheHeaderAndTheRestGoesToTheRing) {
  EXPECT_EQ(Packet(OnAudioStreamData, 0, Counting(104)), 1);
  // The first 4 bytes of a packet are a lead that is dropped, so the header starts at value 5. Of
  // the 104 bytes, 40 go to the header and 60 to the ring.
  EXPECT_EQ(HostBytes(&MovieSound->header[0], 40), Counting(40, 5));
  EXPECT_EQ(HostBytes(audio_ring, 60), Counting(60, 45));
  EXPECT_EQ(MovieSound->state, kAudioReceiving);
  EXPECT_EQ(MovieSound->ring_fill, 60);
  EXPECT_EQ(MovieSound->ring_write, 60);
  EXPECT_EQ(MovieSound->ring_total, 60);
  EXPECT_EQ(Packet(OnAudioStreamData, 200, Counting(4)), 0);  // only the lead
  EXPECT_EQ(Packet(OnAudioStreamData, 200, Counting(2)), 0);  // shorter still: taken as empty
  EXPECT_EQ(MovieSound->ring_fill, 60);
}

TEST_F(Streams, SmallSoundPacketsFillTheHeaderInTurns) {
  // Each packet brings 16 bytes after its lead. Two make 32, short of the header's 40; the third
  // completes it with 8 and leaves 8 for the ring.
  for (int i = 0; i < 2; ++i) {
    Packet(OnAudioStreamData, 0, Counting(20));
    EXPECT_EQ(MovieSound->state, kAudioHeader);
  }
  Packet(OnAudioStreamData, 0, Counting(20));
  EXPECT_EQ(MovieSound->state, kAudioReceiving);
  EXPECT_EQ(MovieSound->ring_fill, 8);
}

TEST_F(Streams, TheSoundRingsFreeAreaWraps) {
  MovieSound->state = kAudioReceiving;
  MovieSound->ring_write = 0xBE00;
  MovieSound->ring_fill = 0x200;
  const Ptr<u32> words = New<u32>(4);
  MovieAudioGetFreeArea(&MovieSound, words, words.As<i32>() + 1, words + 2, words.As<i32>() + 3);
  EXPECT_THAT(HostBytes(words, 16),
              ElementsAre(testing::_, testing::_, testing::_, testing::_, 0x00, 0x02, 0, 0,
                          testing::_, testing::_, testing::_, testing::_, 0x00, 0xBC, 0, 0));
  // Writing goes on at 0xBE00, with 0x200 bytes to the ring's end; the second piece runs from the
  // start to the oldest held byte, at 0xBC00.
  EXPECT_EQ(words[0], audio_ring.address + 0xBE00);
  EXPECT_EQ(words[2], audio_ring.address);
}

TEST_F(Streams, AVideoPacketIsSplitOverTheFreeAreaAndStampedOnce) {
  const Ptr<u8> a = New<u8>(0x400), b = New<u8>(0x600);
  i32 room = 0x600;
  Stub(VideoInputRingGetFreeArea, [&](Ptr<VideoInputRing>, Ptr<u32> first, Ptr<i32> first_length,
                                      Ptr<u32> second, Ptr<i32> second_length) {
    *first = a.address;
    *first_length = 0x400;
    *second = b.address;
    *second_length = room;
  });
  const auto& stamps = Stub(VideoTimeStampAdd, [](Ptr<VideoInputRing>, Ptr<VideoTimeStamp> stamp) {
    EXPECT_EQ(stamp->pts, 9000);
    EXPECT_EQ(stamp->dts, 8000);
    EXPECT_EQ(stamp->length, 0x800);
    EXPECT_EQ(stamp->offset, 0x100);
    return 1;
  });
  const auto& commits = Stub(VideoInputRingCommit);
  // Puts the first free byte at offset 0x100 of the ring, the offset the time stamp has to carry.
  MovieVideoInput->data = a - 0x100;
  // The packet runs over the end of the file ring.
  const std::vector<u8> bytes = Counting(0x800);
  // The source splits at 0x300 and the destination at 0x400, so the first free piece takes bytes
  // from both ends of the file ring.
  Plant(&file->data[0x50000 - 0x300], {bytes.begin(), bytes.begin() + 0x300});
  Plant(&file->data[0], {bytes.begin() + 0x300, bytes.end()});
  const Ptr<StreamCallbackRecord> record = New<StreamCallbackRecord>();
  record->data = &file->data[0x50000 - 0x300];
  record->length = 0x800;
  record->pts = 9000;
  record->dts = 8000;
  EXPECT_EQ(OnVideoStreamData(&MovieVideo, record, file), 1);
  EXPECT_EQ(HostBytes(a, 0x400), std::vector<u8>(bytes.begin(), bytes.begin() + 0x400));
  EXPECT_EQ(HostBytes(b, 0x400), std::vector<u8>(bytes.begin() + 0x400, bytes.end()));
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_THAT(commits, ElementsAre(FieldsAre(&MovieVideoInput, 0x800)));

  room = 0x300;  // too small for the whole packet
  // 0x400 and 0x300 make 0x700 bytes of room for 0x800. The packet is refused whole: no stamp is
  // added, and the commit is made with length 0.
  EXPECT_EQ(OnVideoStreamData(&MovieVideo, record, file), 0);
  EXPECT_EQ(stamps.size(), 1u);
  EXPECT_EQ(std::get<1>(commits.back()), 0);
}

}  // namespace
}  // namespace lifted
