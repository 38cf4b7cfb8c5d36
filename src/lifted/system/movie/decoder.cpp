// The decoder record, the player state word, the decoder's callbacks and the video end code.
#include "lifted/library/support/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

// These numbers go to sceMpegAddCallback as they are, so they must keep their values.
enum DecoderCallbackType : i32 {
  kPrintCode = 0,
  kNeedData = 1,
  kStopDma = 2,
  kRestartDma = 3,
  kIdle = 4,
  kTimeStamp = 5,
};

// The uncached view of an address.
u32 Uncached(u32 address) { return (address & 0x0FFFFFFF) | 0x20000000; }

// The free space of the video input ring in its two pieces.
struct FreeArea {
  Local<u32> first;
  Local<i32> first_length;
  Local<u32> second;
  Local<i32> second_length;

  // Asks the ring once, on construction. The pieces are a snapshot and do not follow a later
  // commit.
  explicit FreeArea(Ptr<MovieDecoder> decoder) {
    MovieVideoGetFreeArea(decoder, first, first_length, second, second_length);
  }
};

}  // namespace

// The decoder has to be created before callbacks can be added to it. The work memory, the ring's
// data, its tags and the time stamps are all supplied by the caller. Returns 1 in every case.
i32 MovieDecoderSetup::Body(Ptr<MovieDecoder> decoder, Ptr<void> work, i32 work_size, Ptr<u8> data,
                            Ptr<u8> tags, i32 units, Ptr<void> stamps, i32 stamp_capacity) {
  sceMpegCreate(decoder, work, work_size);
  const struct {
    DecoderCallbackType type;
    DecoderCallback callback;
  } callbacks[] = {
      {kPrintCode, OnDecoderPrintCode}, {kNeedData, OnDecoderNeedData},
      {kStopDma, OnDecoderStopDma},     {kRestartDma, OnDecoderRestartDma},
      {kIdle, OnDecoderIdle},           {kTimeStamp, OnDecoderTimeStamp},
  };
  // No user pointer is registered. The callbacks that touch the video ring use the global
  // MovieVideoInput instead, so they serve that one ring whichever decoder calls them.
  for (const auto& entry : callbacks)
    sceMpegAddCallback(decoder, entry.type, entry.callback, nullptr);
  MovieDecoderClearState(decoder);
  VideoInputRingCreate(&decoder->input, data, tags, units, stamps, stamp_capacity);
  return 1;
}

i32 MovieDecoderSetDecodeMode::Body(Ptr<MpegRecord> mpeg, i32 intra, i32 predicted,
                                    i32 bidirectional) {
  return sceMpegSetDecodeMode(mpeg, intra, predicted, bidirectional);
}

i32 MovieAddStreamCallback::Body(Ptr<MovieDecoder> decoder, i32 kind, i32 channel,
                                 StreamCallback callback, Ptr<void> data) {
  MpegAddStreamCallback(decoder, kind, channel, callback, data);
  return 1;
}

void MovieVideoGetFreeArea::Body(Ptr<MovieDecoder> decoder, Ptr<u32> first, Ptr<i32> first_length,
                                 Ptr<u32> second, Ptr<i32> second_length) {
  VideoInputRingGetFreeArea(&decoder->input, first, first_length, second, second_length);
}

// The second half of a write: the caller gets the free area, fills it, and then commits the number
// of bytes. Until then the ring does not count them.
void MovieVideoCommit::Body(Ptr<MovieDecoder> decoder, i32 bytes) {
  VideoInputRingCommit(&decoder->input, bytes);
}

void MovieDecoderClearState::Body(Ptr<MovieDecoder> decoder) { decoder->state = kMovieRunning; }

// Undoes the set-up in reverse order, the input ring first and the decoder after it.
i32 MovieDecoderDelete::Body(Ptr<MovieDecoder> decoder) {
  DeleteVideoInputBuffer(&decoder->input);
  sceMpegDelete(decoder);
  return 1;
}

// Only records the request; no transfer or decoder call is stopped here, so whoever runs the movie
// has to look at the state. MovieVideoPutEndCode leaves a recorded request in place.
i32 MovieDecoderRequestStop::Body(Ptr<MovieDecoder> decoder) {
  decoder->state = kMovieStopRequested;
  return 1;
}

i32 MovieDecoderGetState::Body(Ptr<MovieDecoder> decoder) { return decoder->state; }

// Returns the state that was replaced, so the caller can still act on it or put it back.
i32 MovieDecoderExchangeState::Body(Ptr<MovieDecoder> decoder, i32 state) {
  const i32 previous = decoder->state;
  decoder->state = state;
  return previous;
}

i32 MovieVideoHeldBytes::Body(Ptr<MovieDecoder> decoder) {
  return VideoInputRingHeldBytes(&decoder->input);
}

// The sum of both pieces, so a block of this size may still have to be split where the ring wraps.
i32 MovieVideoFreeBytes::Body(Ptr<MovieDecoder> decoder) {
  const FreeArea area(decoder);
  return *area.first_length + *area.second_length;
}

// Returns 0 with the ring and the state untouched when fewer than four bytes are free, so the call
// can be repeated once the decoder has used up some input.
i32 MovieVideoPutEndCode::Body(Ptr<MovieDecoder> decoder) {
  const Local<u8[4]> code;
  for (i32 i = 0; i < 4; ++i) code[i] = MovieEndCode[i];
  const FreeArea area(decoder);
  const i32 first_length = *area.first_length;
  const i32 second_length = *area.second_length;
  if (first_length + second_length < 4) return 0;
  // The code may straddle the ring's end, for example three bytes in the first piece and one in
  // the second. Writing through the uncached view puts the bytes straight into memory, where the
  // DMA reads them; address 0x00345678 becomes 0x20345678.
  const i32 copied =
      CopyToTwoSegments(Ptr<u8>(Uncached(*area.first)), first_length,
                        Ptr<u8>(Uncached(*area.second)), second_length, code, 4, nullptr, 0);
  MovieVideoCommit(&MovieVideo, copied);
  VideoInputRingPadToUnit(&decoder->input);
  // Only a running movie moves on to this state; a stop that was requested meanwhile must not be
  // overwritten.
  if (decoder->state == kMovieRunning) decoder->state = kMovieEndWritten;
  return 1;
}

// The ring is asked first, and while it holds bytes the decoder is not consulted. Both conditions
// have to hold for the result to be 1.
i32 MovieVideoDrained::Body(Ptr<MovieDecoder> decoder) {
  if (MovieVideoHeldBytes(decoder) != 0) return 0;
  return sceMpegIsRefIErr(decoder) != 0 ? 1 : 0;
}

i32 OnDecoderPrintCode::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord> record, Ptr<void>) {
  ConsolePrint(MovieDecoderCodeMessage, {record->code});
  return 1;
}

// Decoding may wait here for input, so the sound is pumped first to keep its buffer from running
// dry. The DMA is fed after the yield, so that data committed by then can go along.
i32 OnDecoderNeedData::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord>, Ptr<void>) {
  MovieAudioFeed();
  MovieYield();
  VideoInputRingFeedDma(&MovieVideoInput);
  return 1;
}

i32 OnDecoderStopDma::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord>, Ptr<void>) {
  VideoInputRingStopDma(&MovieVideoInput);
  return 1;
}

i32 OnDecoderRestartDma::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord>, Ptr<void>) {
  VideoInputRingRestartDma(&MovieVideoInput);
  return 1;
}

// During a movie this is where the pad records are refreshed.
i32 OnDecoderIdle::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord>, Ptr<void>) {
  PadPoll();
  MovieAudioFeed();
  return 1;
}

// Takes the times from the ring and hands them to the decoder through the callback's own record,
// which is where the library picks them up.
i32 OnDecoderTimeStamp::Body(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord> record, Ptr<void>) {
  const Local<PictureTimes> times;
  TakeVideoTimestamp(&MovieVideoInput, times);
  record->pts = times->pts;
  record->dts = times->dts;
  return 1;
}

// All or nothing: copies nothing and returns 0 when the sources do not fit.
i32 CopyToTwoSegments::Body(Ptr<u8> first, i32 first_length, Ptr<u8> second, i32 second_length,
                            Ptr<u8> source, i32 source_length, Ptr<u8> source2,
                            i32 source2_length) {
  // SifCopyToTwoSegments shortens its sources in this case; here the caller must be ready for a
  // result of 0.
  if (first_length + second_length < source_length + source2_length) return 0;
  // The first source ends inside the first segment, so the second source starts there. With
  // segments of 10 and 10 and sources of 6 and 8, the room left is 4: four bytes of the second
  // source fill it and four go to the second segment.
  if (source_length < first_length) {
    const i32 room = first_length - source_length;
    MemoryCopy(first, source, source_length);
    if (source2_length < room) {
      MemoryCopy(first + source_length, source2, source2_length);
    } else {
      MemoryCopy(first + source_length, source2, room);
      MemoryCopy(second, source2 + room, source2_length - room);
    }
  } else {
    // The first source fills the first segment and runs over. With a first segment of 4 and
    // sources of 6 and 3, two bytes spill into the second segment and the second source follows at
    // offset 2. An exact fit gives a spill of 0.
    const i32 spill = source_length - first_length;
    MemoryCopy(first, source, first_length);
    MemoryCopy(second, source + first_length, spill);
    MemoryCopy(second + spill, source2, source2_length);
  }
  return source_length + source2_length;
}

// Called from the need-data and idle callbacks, so the sound buffer is topped up while a picture
// is being decoded.
i32 MovieAudioFeed::Body() { return MovieAudioSendToIop(&MovieSound); }

}  // namespace lifted
