/*
 * Exercises the movie player piece by piece with the console routines stubbed: the arena its
 * buffers come from, the ring the file is read into, the queue of decoded pictures, and the loops
 * that join them. File data goes into the ring, is demultiplexed from there, and ends as pictures
 * that the decode loop commits and the transfer handler releases. No second thread runs here: in
 * the play loop tests the MovieYield stub stands in for the decoder and the display, so it has to
 * change the shared state that the loop waits on.
 */
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/pad.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/movie/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

struct Movie : GameTest {
  Movie() { StubPending(); }
};

TEST_F(Movie, TheElevenBuffersAreTakenFromTheArenaInOrder) {
  Stub(MoviePlayFile);
  const Ptr<u8> base(0x400000);  // nothing writes there with the file stubbed
  MoviePlay(NewString("OPENING"), base, 0xA00000, 1);
  std::vector<u32> offsets;
  for (i32 i = 0; i < kMovieBufferCount; ++i)
    offsets.push_back(MovieBuffers->all[i].Load().address - base.address);
  // Each offset is the end of the block before it, rounded up to the block's own alignment, so a
  // changed size, alignment or order shows up in the entries that follow.
  EXPECT_THAT(offsets, ElementsAre(0x0, 0x800, 0x4800, 0x140000, 0x14C000, 0x18C000, 0x18C840,
                                   0x704840, 0x99FC80, 0x9A3880, 0x9A3980));
}

TEST_F(Movie, ABlockMustStartInsideTheArena) {
  const auto& prints = Stub(ConsolePrint);
  MovieArenaInit(Ptr<u8>(0x100001), 0x100);
  // 0x100001 is rounded up to the 64-byte boundary 0x100040; the block's end, 0x100080, is where
  // the next one starts.
  EXPECT_EQ(MovieArenaAlloc(0x40, 64), Ptr<void>(0x100040));
  EXPECT_EQ(MovieArenaAlloc(0x1000, 64), Ptr<void>(0x100080));  // only its start is checked
  MovieArenaInit(Ptr<u8>(0x100000), 0x40);
  EXPECT_EQ(MovieArenaAlloc(1, 0x40), Ptr<void>(0x100000));
  // The first block left `next` at 0x100001, which rounds up to 0x100040, the arena's end. A start
  // there is refused with one message, and `next` stays where it was, so a smaller alignment could
  // still succeed.
  EXPECT_EQ(MovieArenaAlloc(1, 0x40), nullptr);
  EXPECT_EQ(MovieArena->next, 0x100001u);
  EXPECT_EQ(prints.size(), 1u);
  // An alignment of 0 stops the program instead of giving a null pointer.
  EXPECT_THAT(StopTextOf([] { MovieArenaAlloc(1, 0); }), testing::HasSubstr("2A39EC"));
}

TEST_F(Movie, TheFileRingWrapsAndAcceptsNoMoreThanItsRoom) {
  const Ptr<MovieFileRing> ring = New<MovieFileRing>();
  const Ptr<u32> address = New<u32>();
  MovieFileRingInit(ring);
  EXPECT_EQ(MovieFileRingReadable(ring, address), 0);
  EXPECT_EQ(*address, 0u);  // nothing stored for an empty ring
  // The data sits at the very start of the record, so an empty ring's write address equals the
  // ring's own.
  EXPECT_EQ(MovieFileRingWriteSpace(ring, address), 0x50000);
  EXPECT_EQ(*address, ring.address);
  EXPECT_EQ(MovieFileRingCommit(ring, 0x48000), 0x48000);
  EXPECT_EQ(MovieFileRingConsume(ring, 0x40000), 0x40000);
  // 0x48000 committed less 0x40000 consumed leaves 0x8000 held, so 0x48000 of the 0x50000 bytes
  // are free. The write offset becomes 0x90000, which wraps to 0x40000.
  EXPECT_EQ(MovieFileRingCommit(ring, 0x60000), 0x48000);  // the room left
  EXPECT_EQ(ring->write_offset, 0x40000);
  // The count is everything held, not what lies in one piece: from 0x40000 only 0x10000 bytes come
  // before the ring's end. A caller has to handle the wrap itself, and the same goes for the write
  // space below.
  EXPECT_EQ(MovieFileRingReadable(ring, address), 0x50000);
  EXPECT_EQ(*address, ring.address + 0x40000);
  EXPECT_EQ(MovieFileRingConsume(ring, 0x60000), 0x50000);
  EXPECT_EQ(MovieFileRingWriteSpace(ring, address), 0x50000);
}

TEST_F(Movie, AFileIsOpenedMeasuredAndRewound) {
  const auto& prints = Stub(PrintFormat);
  const Ptr<i32> size = New<i32>();
  i32 open_result = 5, end = 4000, rewind = 0;
  Stub(FileIoOpen, [&](Ptr<char>, i32) { return open_result; });
  // Origin 2 is the seek to the end, which gives the size; the other seek is the rewind. Separate
  // results let each of them fail alone.
  Stub(FileIoSeek, [&](i32, i32, i32 origin) { return origin == 2 ? end : rewind; });
  const auto& closes = Stub(FileIoClose);
  const Ptr<char> path = NewString("cdrom0:\\MOVIE.PSS;1");
  EXPECT_EQ(MovieOpenFile(path, size), 5);
  EXPECT_EQ(*size, 4000);
  end = -3;
  EXPECT_EQ(MovieOpenFile(path, size), -1);
  EXPECT_EQ(*size, -3);  // stored all the same
  end = 10;
  rewind = -1;
  EXPECT_EQ(MovieOpenFile(path, size), -1);
  open_result = -2;
  EXPECT_EQ(MovieOpenFile(path, size), -2);
  // Both failed seeks close the file that was opened; the failed open has nothing to close and
  // hands its own error back. Each of the three failures prints once.
  EXPECT_EQ(closes.size(), 2u);
  EXPECT_EQ(prints.size(), 3u);
}

TEST_F(Movie, CopyingIntoTwoSegmentsIsAllOrNothing) {
  const Ptr<u8> first = New<u8>(8), second = New<u8>(8);
  const Ptr<u8> a = NewBytes(8).As<u8>(), b = NewBytes(8).As<u8>();
  Plant(a, std::vector<u8>{1, 2, 3, 4, 5});
  Plant(b, std::vector<u8>{6, 7, 8});
  // Lengths of the two destination pieces and the two sources, the expected return value, and what
  // each piece holds afterwards. The sources are 1, 2, 3... and 6, 7, 8, so a byte's value tells
  // where it came from.
  const struct {
    i32 first_length, second_length, a_length, b_length, result;
    std::vector<u8> first, second;
  } cases[] = {
      {4, 4, 2, 3, 5, {1, 2, 6, 7}, {8, 0, 0, 0}},
      {6, 4, 2, 3, 5, {1, 2, 6, 7, 8, 0}, {0, 0, 0, 0}},
      {3, 4, 3, 3, 6, {1, 2, 3}, {6, 7, 8, 0}},  // source 1 fills the first piece
      {2, 4, 5, 1, 6, {1, 2}, {3, 4, 5, 6}},
      {5, 2, 2, 3, 5, {1, 2, 6, 7, 8}, {0, 0}},  // source 2 fills the rest: nothing for piece 2
      {2, 2, 3, 2, 0, {0, 0}, {0, 0}},
  };
  // Both destinations are cleared for every case, so a zero in the expected bytes means that
  // nothing was written there. In the last case five bytes meet four bytes of room, and not even
  // the part that would fit is copied.
  for (const auto& c : cases) {
    Plant(first, std::vector<u8>(8, 0));
    Plant(second, std::vector<u8>(8, 0));
    EXPECT_EQ(CopyToTwoSegments(first, c.first_length, second, c.second_length, a, c.a_length, b,
                                c.b_length),
              c.result);
    EXPECT_EQ(HostBytes(first, c.first_length), c.first);
    EXPECT_EQ(HostBytes(second, c.second_length), c.second);
  }
}

TEST_F(Movie, TheEndCodeIsSplitAcrossTheRingsEnd) {
  MovieEndCode[0] = 0;
  MovieEndCode[1] = 0;
  MovieEndCode[2] = 1;
  MovieEndCode[3] = 0xB7;
  const Ptr<u8> end = New<u8>(2), start = New<u8>(2);
  // Room in the first piece. With 2 the four code bytes just fit, two on each side of the wrap;
  // with 1 there are three bytes of room for four.
  i32 first_length = 2;
  Stub(VideoInputRingGetFreeArea,
       [&](Ptr<VideoInputRing>, Ptr<u32> a, Ptr<i32> al, Ptr<u32> b, Ptr<i32> bl) {
         *a = end.address;
         *al = first_length;
         *b = start.address;
         *bl = 2;
       });
  const auto& commits = Stub(VideoInputRingCommit);
  const auto& pads = Stub(VideoInputRingPadToUnit);
  MovieVideo->state = kMovieStopRequested;
  // The code is written in two halves but committed as one length of 4, followed by a single
  // padding call.
  EXPECT_EQ(MovieVideoPutEndCode(&MovieVideo), 1);
  EXPECT_EQ(HostBytes(end, 2), (std::vector<u8>{0, 0}));
  EXPECT_EQ(HostBytes(start, 2), (std::vector<u8>{1, 0xB7}));
  EXPECT_THAT(commits, ElementsAre(FieldsAre(&MovieVideo->input, 4)));
  EXPECT_EQ(pads.size(), 1u);
  EXPECT_EQ(MovieVideo->state, kMovieStopRequested);  // a stop request stands

  MovieVideo->state = kMovieRunning;
  first_length = 1;
  // With too little room the state stays running, so the caller can try again once the decoder has
  // taken some data.
  EXPECT_EQ(MovieVideoPutEndCode(&MovieVideo), 0);
  EXPECT_EQ(MovieVideo->state, kMovieRunning);
  first_length = 2;
  EXPECT_EQ(MovieVideoPutEndCode(&MovieVideo), 1);
  EXPECT_EQ(MovieVideo->state, kMovieEndWritten);
}

TEST_F(Movie, NothingIsDrainedWhileVideoIsHeld) {
  i32 held = 1;
  // The library's answer is fixed at 1, so the held bytes alone make the difference between the
  // two results.
  Stub(VideoInputRingHeldBytes, [&](Ptr<VideoInputRing>) { return held; });
  Stub(sceMpegIsRefIErr, [](Ptr<MpegRecord>) { return 1; });
  EXPECT_EQ(MovieVideoDrained(&MovieVideo), 0);
  held = 0;
  EXPECT_EQ(MovieVideoDrained(&MovieVideo), 1);
}

TEST_F(Movie, ThePictureQueueHandsOutSlotsInTurnAndReleasesTheOldest) {
  // The first word of a packet slot is its status. A stale 7 is planted to show that the set-up
  // really marks the slot free.
  const Ptr<u8> packets = NewBytes(kPictureSlots * kPacketSlotBytes).As<u8>();
  *packets.As<u32>() = 7;
  PictureQueueInit(&Pictures, Ptr<u8>(0x20100000), packets, kPictureSlots);
  EXPECT_EQ(*packets.As<u32>(), kSlotFree);
  EXPECT_EQ(PictureQueueOldestPacket(&Pictures), nullptr);
  for (i32 i = 0; i < kPictureSlots; ++i) {
    EXPECT_EQ(PictureQueueWriteSlot(&Pictures), Ptr<u8>(0x20100000 + i * kPictureBytes));
    PictureQueueCommit(&Pictures);
  }
  EXPECT_EQ(PictureQueueIsFull(&Pictures), 1);
  EXPECT_EQ(PictureQueueWriteSlot(&Pictures), nullptr);
  // The write index has wrapped to 0, the same value as in an empty queue; `queued` is what tells
  // full from empty.
  EXPECT_EQ(Pictures->write_index, 0);
  EXPECT_EQ(PictureQueueOldestPacket(&Pictures), packets);
  EXPECT_EQ(*(packets + 4 * kPacketSlotBytes).As<u32>(), kSlotDecoded);
  // The oldest slot is the write index less the queued count, here 2 - 1 = 1. In the full queue
  // above the same subtraction wraps round to slot 0.
  Pictures->write_index = 2;
  Pictures->queued = 1;
  EXPECT_EQ(PictureQueueOldestPacket(&Pictures), packets + kPacketSlotBytes);
  EXPECT_EQ(PictureQueueRelease(&Pictures), 0);
  EXPECT_EQ(PictureQueueRelease(&Pictures), 0);  // never below 0
}

TEST_F(Movie, ACommitKeepsBothHandlersOut) {
  // The transfer handler lowers the same `queued` count that a commit raises, so both interrupt
  // sources are shut off around the change. The stubs return 0, and the enables must follow all
  // the same.
  for (auto routine : {DmacChannelDisable, IntcCauseDisable, DmacChannelEnable, IntcCauseEnable}) {
    Stub(routine, [](i32 source) {
      EXPECT_EQ(source, 2);
      return 0;
    });
  }
  const Ptr<u8> packets = NewBytes(kPacketSlotBytes).As<u8>();
  PictureQueueInit(&Pictures, Ptr<u8>(0x20100000), packets, 1);
  PictureQueueCommit(&Pictures);
  EXPECT_THAT(StubCallNames(), ElementsAre("DmacChannelDisable", "IntcCauseDisable",
                                           "DmacChannelEnable", "IntcCauseEnable"));
  EXPECT_EQ(*packets.As<u32>(), kSlotDecoded);
}

TEST_F(Movie, OnlyTheSecondFieldsTransferReleasesAPicture) {
  Pictures->queued = 2;
  MovieDisplayRunning = 1;
  // A picture goes out as two fields. The first transfer must leave the picture queued, because
  // its slot is still needed for the second.
  MovieDmaDoneHandler(2);
  EXPECT_EQ(Pictures->queued, 2);
  MoviePictureInFlight = 1;
  MovieDmaDoneHandler(2);
  EXPECT_EQ(Pictures->queued, 1);
  EXPECT_EQ(MoviePictureInFlight, 0);
}

TEST_F(Movie, TheDecodeLoopFillsTheQueueUntilAStopIsRequested) {
  const Ptr<u8> packets = NewBytes(kPictureSlots * kPacketSlotBytes).As<u8>();
  PictureQueueInit(&Pictures, Ptr<u8>(0x20100000), packets, kPictureSlots);
  std::vector<u32> slots;
  Stub(sceMpegGetPicture, [&](Ptr<MpegRecord>, Ptr<void> slot, i32 macroblocks) {
    // 1120 macroblocks of 16 by 16 pixels are 40 by 28, a picture of 640 by 448.
    EXPECT_EQ(macroblocks, 1120);
    slots.push_back(slot.address);
    // The stop arrives while the third picture is being decoded. That picture is still committed,
    // and no fourth is asked for.
    if (slots.size() == 3) MovieVideo->state = kMovieStopRequested;
    return slots.size() == 2 ? -1 : 0;
  });
  const auto& messages = Stub(MoviePrintMessage);
  const auto& resets = Stub(sceMpegReset);
  Stub(sceMpegIsEnd, [](Ptr<MpegRecord>) { return 0; });
  MovieDecodeLoop(&MovieVideo);
  EXPECT_THAT(slots,
              ElementsAre(0x20100000, 0x20100000 + kPictureBytes, 0x20100000 + 2 * kPictureBytes));
  EXPECT_EQ(Pictures->queued, 3);  // a failed picture is committed as well
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(resets.size(), 1u);
}

TEST_F(Movie, ASkipButtonHeldAtOnePollSkipsFromTheSixteenthPicture) {
  const Ptr<MovieFileRing> ring = New<MovieFileRing>();
  MovieFileRingInit(ring);
  MovieSkipButtons = kButtonStart | kButtonCross;
  PadEdgeWords[0]->held = 0;
  i32 passes = 0;
  std::vector<i32> stops;  // the pass of each stop request
  // The buttons depend on the pass count, so Cross appears in the first pad update made after the
  // third yield.
  Stub(UpdatePads, [&] { PadBuffers[0]->buttons = passes >= 3 ? kButtonCross : 0; });
  Stub(MovieYield, [&] {
    ++passes;
    // Picture 16 is reached at pass 6, well after the button has been seen, so the test can tell
    // the request from the stop it leads to.
    MovieVideo->picture_count = 10 + passes;
    if (MovieVideo->state == kMovieStopRequested) {
      // Every yield that finds the stop request is noted. The loop asks after pass 6, so pass 7 is
      // the first to see it; the second sighting plays the decoder finishing.
      stops.push_back(passes);
      if (stops.size() == 2) MovieVideo->state = kMovieFinished;
    }
    return 0;
  });
  Stub(FileIoRead, [](i32, Ptr<void>, i32 count) { return count; });
  // Nothing is ever consumed, so the file ring cannot run dry and end the movie before the skip
  // does.
  Stub(MpegDemultiplex, [](Ptr<MpegRecord>, Ptr<u8>, i32, Ptr<u8>, i32) { return 0; });
  Stub(MovieVideoPutEndCode, [](Ptr<MovieDecoder>) { return 1; });
  std::vector<std::vector<u64>> sound;
  Stub(SoundRemoteCall, [&](i32 wait, u32 command, VarArgs rest) {
    sound.push_back({u64(wait), command});
    const int count = command == 0x80E0 ? 4 : 2;
    for (int word = 0; word < count; ++word) sound.back().push_back(rest.Next<u32>());
    return 0;
  });
  Stub(sceMpegIsRefIErr, [](Ptr<MpegRecord>) { return 0; });
  Stub(MovieAudioIsPrimed, [](Ptr<MovieAudio>) { return 0; });  // the display does not start
  Stub(GsWaitVerticalBlank, [](i32) { return 0; });
  MovieVideo->state = kMovieRunning;
  // File 3 of 0x100000 bytes, with skipping allowed by the last argument.
  EXPECT_EQ(MoviePlayLoop(&MovieVideo, ring, 3, 0x100000, 1), 1);
  // Cross is first read at pass 4 and seen at the poll after; the stop waits for picture 16.
  EXPECT_EQ(MovieSkipRequest, 1);
  EXPECT_THAT(stops, ElementsAre(7, 8));
  // The end: both cores silenced, both block transfers stopped.
  EXPECT_THAT(sound,
              ElementsAre(ElementsAre(1, 0x8010, 0x980, 0), ElementsAre(1, 0x8010, 0xA80, 0),
                          ElementsAre(1, 0x8010, 0x981, 0), ElementsAre(1, 0x8010, 0xA81, 0),
                          ElementsAre(1, 0x80E0, 0, 2, 0, 0), ElementsAre(1, 0x80E0, 1, 2, 0, 0)));
}

// A movie whose data stops (no file, with the size of the movie before; a file shorter than its
// size) ends its reading, and one whose display never started shows its queued pictures, so that
// the decode thread can finish: neither waits for ever.
TEST_F(Movie, AMovieWhoseDataStopsEndsAndShowsWhatItQueued) {
  const struct {
    const char* name;
    i32 file, size;
    std::vector<i32> reads;  // what the reads give, then 0
    i32 demultiplexed;
  } cases[] = {
      {"no file", -1, 0x30000, {-1}, 0},
      {"short file", 3, 0x30000, {0x10000, 0x8000}, 0x18000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ptr<MovieFileRing> ring = New<MovieFileRing>();
    MovieFileRingInit(ring);
    size_t next_read = 0;
    i32 passes = 0, demultiplexed = 0;
    bool shown_before_the_end = false;
    Stub(FileIoRead, [&](i32 file, Ptr<void>, i32) {
      EXPECT_EQ(file, c.file);
      return next_read < c.reads.size() ? c.reads[next_read++] : 0;
    });
    Stub(MpegDemultiplex, [&](Ptr<MpegRecord>, Ptr<u8>, i32 count, Ptr<u8>, i32) {
      EXPECT_GT(count, 0);
      demultiplexed += count;
      return count;
    });
    // Two pictures wait in the queue; the handlers show one a pass once the display runs, and the
    // decode thread finishes when none is left.
    Pictures->queued = 2;
    // State and queue are set again for each case, since the case before leaves the movie finished
    // and the queue empty.
    MovieVideo->state = kMovieRunning;
    Stub(MovieYield, [&] {
      if (++passes > 50) MovieVideo->state = kMovieFinished;  // a wait for ever, cut short
      if (MovieDisplayRunning != 0 && Pictures->queued > 0) --Pictures->queued;
      if (MovieDisplayRunning != 0 && Pictures->queued == 0) MovieVideo->state = kMovieFinished;
      return 0;
    });
    Stub(MovieVideoPutEndCode, [&](Ptr<MovieDecoder>) {
      // The queued pictures must already be showing when the end code is written, as the decoder
      // needs free slots to get as far as that code.
      shown_before_the_end = MovieDisplayRunning != 0;
      return 1;
    });
    Stub(sceMpegIsRefIErr, [](Ptr<MpegRecord>) { return 0; });
    Stub(MovieAudioIsPrimed, [](Ptr<MovieAudio>) { return 0; });
    Stub(GsWaitVerticalBlank, [](i32) { return 0; });
    const auto& sound = Stub(SoundRemoteCall);
    EXPECT_EQ(MoviePlayLoop(&MovieVideo, ring, c.file, c.size, 1), 1);
    // The cut-off at 50 passes would also end the loop, so this bound is what tells a proper end
    // from a rescued wait.
    EXPECT_LE(passes, 10);
    EXPECT_EQ(demultiplexed, c.demultiplexed);
    EXPECT_EQ(ring->held, 0);
    EXPECT_TRUE(shown_before_the_end);
    EXPECT_EQ(Pictures->queued, 0);
    EXPECT_EQ(MovieDisplayRunning, 0);  // stopped at the end
    EXPECT_EQ(sound.size(), 6u);        // the sound was never started, only stopped
  }
}

// A short read in the middle of the file takes the write offset off its 64 KB rhythm: the reads
// after it stop at the ring's end and go on from its start.
TEST_F(Movie, AfterAShortReadNoReadRunsPastTheRingsEnd) {
  const Ptr<MovieFileRing> ring = New<MovieFileRing>();
  MovieFileRingInit(ring);
  std::vector<std::pair<u32, i32>> reads;  // offset in the ring, size asked for
  Stub(FileIoRead, [&](i32, Ptr<void> to, i32 count) {
    reads.emplace_back(to.address - ring.address, count);
    // Only the first read comes up short, with 0x8000 bytes; the others give all they are asked
    // for.
    return reads.size() == 1 ? 0x8000 : count;
  });
  Stub(MpegDemultiplex, [](Ptr<MpegRecord>, Ptr<u8>, i32 count, Ptr<u8>, i32) { return count; });
  Stub(MovieYield);
  Stub(MovieVideoPutEndCode, [](Ptr<MovieDecoder>) { return 1; });
  // No bytes held and an answer of 1 are the values for which MovieVideoDrained gave 1 above. No
  // stub here sets the finished state, so the loop has to end without it.
  Stub(VideoInputRingHeldBytes, [](Ptr<VideoInputRing>) { return 0; });
  Stub(sceMpegIsRefIErr, [](Ptr<MpegRecord>) { return 1; });
  Stub(MovieAudioIsPrimed, [](Ptr<MovieAudio>) { return 0; });
  Stub(GsWaitVerticalBlank, [](i32) { return 0; });
  Stub(SoundRemoteCall);
  MovieVideo->state = kMovieRunning;
  EXPECT_EQ(MoviePlayLoop(&MovieVideo, ring, 3, 0x98000, 0), 1);
  for (const auto& [offset, count] : reads) EXPECT_LE(offset + count, 0x50000u) << offset;
  // Six reads bring 0x8000, four times 0x10000 and 0x8000, which is 0x50000 and ends exactly at
  // the ring's end. The other 0x48000 of the file's 0x98000 bytes take five more.
  ASSERT_EQ(reads.size(), 11u);
  EXPECT_THAT(reads[5], FieldsAre(0x48000u, 0x8000));  // up to the end
  EXPECT_THAT(reads[6], FieldsAre(0u, 0x10000));       // and on from the start
}

}  // namespace
}  // namespace lifted
