// The queue of five decoded pictures, the decode thread that fills it, and the GIF DMA handler
// that frees a picture once both of its fields have been sent.
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

constexpr i32 kPictureChannel = 2;  // GIF DMA, and interrupt cause 2

Ptr<u32> SlotState(Ptr<PictureQueue> queue, i32 slot) {
  return (queue->packets.Load() + slot * kPacketSlotBytes).As<u32>();
}

}  // namespace

void PictureQueueInit::Body(Ptr<PictureQueue> queue, Ptr<u8> pictures, Ptr<u8> packets, i32 slots) {
  queue->queued = 0;
  queue->pictures = pictures;
  queue->write_index = 0;
  queue->packets = packets;
  queue->slot_count = slots;
  for (i32 i = 0; i < slots; ++i) *(packets + i * kPacketSlotBytes).As<u32>() = kSlotFree;
}

void PictureQueueReset::Body(Ptr<PictureQueue> queue) {
  queue->queued = 0;
  queue->write_index = 0;
}

i32 PictureQueueIsFull::Body(Ptr<PictureQueue> queue) {
  return queue->queued == queue->slot_count ? 1 : 0;
}

// The handlers never see half a commit.
void PictureQueueCommit::Body(Ptr<PictureQueue> queue) {
  DmacChannelDisable(kPictureChannel);
  IntcCauseDisable(kPictureChannel);
  *SlotState(queue, queue->write_index) = kSlotDecoded;
  queue->queued += 1;
  const i32 slots = queue->slot_count;
  if (slots == 0) Trap(0x2A7138);
  queue->write_index = Rem(queue->write_index + 1, slots);
  DmacChannelEnable(kPictureChannel);
  IntcCauseEnable(kPictureChannel);
}

Ptr<u8> PictureQueueWriteSlot::Body(Ptr<PictureQueue> queue) {
  if (PictureQueueIsFull(queue) != 0) return nullptr;
  return queue->pictures.Load() + queue->write_index * kPictureBytes;
}

i32 PictureQueueIsEmpty::Body(Ptr<PictureQueue> queue) { return queue->queued == 0 ? 1 : 0; }

Ptr<u8> PictureQueueOldestPacket::Body(Ptr<PictureQueue> queue) {
  if (PictureQueueIsEmpty(queue) != 0) return nullptr;
  const i32 slots = queue->slot_count;
  if (slots == 0) Trap(0x2A71FC);
  const i32 oldest = Rem(queue->write_index + slots - queue->queued, slots);
  return queue->packets.Load() + oldest * kPacketSlotBytes;
}

i32 PictureQueueRelease::Body(Ptr<PictureQueue> queue) {
  const i32 queued = queue->queued;
  if (queued <= 0) return queued;
  queue->queued = queued - 1;
  return queued - 1;
}

// Ends when the last queued picture has been shown: with the display stopped it waits for ever.
void MovieDecodeThread::Body(Ptr<MovieDecoder> decoder) {
  VideoInputRingReset(&decoder->input);
  PictureQueueReset(&Pictures);
  MovieDecodeLoop(decoder);
  while (Pictures->queued != 0) LoopHead();  // the handlers release them
  MovieDecoderExchangeState(decoder, kMovieFinished);
}

void MovieDecodeLoop::Body(Ptr<MovieDecoder> decoder) {
  for (;;) {
    LoopHead();
    if (sceMpegIsEnd(decoder) != 0) break;
    if (MovieDecoderGetState(decoder) == kMovieStopRequested) break;
    Ptr<u8> slot;
    while (!(slot = PictureQueueWriteSlot(&Pictures))) {
      LoopHead();
      MovieYield();
    }
    if (sceMpegGetPicture(decoder, slot, kPictureMacroblocks) < 0) {
      MoviePrintMessage(MoviePictureFailedMessage);
    }
    PictureQueueCommit(&Pictures);
    MovieYield();
  }
  sceMpegReset(decoder);
}

// The first field's packet ends with nothing in flight, and is ignored.
i32 MovieDmaDoneHandler::Body(i32) {
  if (MovieDisplayRunning == 0) return 0;
  if (MoviePictureInFlight == 0) return 0;
  PictureQueueRelease(&Pictures);
  MoviePictureInFlight = 0;
  return 0;
}

}  // namespace lifted
