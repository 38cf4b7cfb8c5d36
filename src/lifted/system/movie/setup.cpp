// The set-up of one movie, and the vertical-blank handler that shows its pictures field by field.
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/returns.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

constexpr i32 kVerticalBlankStart = 2;
constexpr i32 kGifChannel = 2;
constexpr u32 kGifChannelDone = 1u << kGifChannel;  // in D_STAT, cleared by writing it
constexpr u32 kDmaEnable = 3;                       // D_CTRL: DMAE and RELE
constexpr u32 kFieldBit = 1u << 13;                 // CSR: the field being shown
constexpr u32 kChainFromMemoryStarted = hw::kFromMemory | hw::kChainMode | hw::kStart;
constexpr i32 kPictureWidth = 640, kPictureHeight = 448;
constexpr u32 kFirstFieldPacket = 0x40, kSecondFieldPacket = 0x1AB40;
constexpr u32 kUncached = 0x20000000;
constexpr u32 kGlobalPointer = 0x4DEA70;

i32 CreateAndStart(Ptr<ThreadParameters> parameters, Fn<void(Ptr<void>)> body, Ptr<u8> stack,
                   u32 stack_size) {
  parameters->entry = body;
  parameters->stack = stack;
  parameters->stack_size = stack_size;
  parameters->gp = Ptr<void>(kGlobalPointer);
  parameters->priority = 0;
  parameters->option = 0;
  return CreateThread(parameters);
}

}  // namespace

void MovieSetup::Body(Ptr<char> path) {
  const u32 control = hw::DmaControl;
  const Local<ThreadParameters> thread;
  hw::DmaControl = control | kDmaEnable;
  hw::DmaStatus = kGifChannelDone;
  MovieFileRingInit(MovieBuffers->file_ring);
  MovieDisplaySetup(&MovieScreen, 0, 0, kPictureWidth, kPictureHeight, kPictureWidth,
                    kPictureHeight);
  ClearDisplayBuffers(&MovieScreen, 0);
  MovieDecoderSetup(&MovieVideo, MovieBuffers->decoder_work, 0x13B800, MovieBuffers->video_data,
                    MovieBuffers->video_tags, 128, MovieBuffers->stamps, 640);
  MovieAudioSetup(&MovieSound, MovieBuffers->audio_ring, 0xC000, 0x6000);
  MovieAddStreamCallback(&MovieVideo, kMpegVideoStream, 0, OnVideoStreamData,
                         MovieBuffers->file_ring);
  MovieAddStreamCallback(&MovieVideo, kMpegPcmStream, 0, OnAudioStreamData,
                         MovieBuffers->file_ring);
  PictureQueueInit(&Pictures,
                   Ptr<u8>((MovieBuffers->pictures.Load().address & 0x0FFFFFFF) | kUncached),
                   MovieBuffers->packets, kPictureSlots);
  // Each slot draws its picture with two packets, one for each field.
  for (i32 i = 0; i < Pictures->slot_count; ++i) {
    BuildPicturePacket(&MovieScreen,
                       Pictures->packets.Load() + i * kPacketSlotBytes + kFirstFieldPacket,
                       Pictures->pictures.Load() + i * kPictureBytes, 0);
    BuildPicturePacket(&MovieScreen,
                       Pictures->packets.Load() + i * kPacketSlotBytes + kSecondFieldPacket,
                       Pictures->pictures.Load() + i * kPictureBytes, 1);
  }
  MovieYieldThreadId = CreateAndStart(thread, MovieYieldThread, MovieBuffers->yield_stack, 0x800);
  lifted::StartThread(MovieYieldThreadId, nullptr);
  MovieDecodeThreadId = CreateAndStart(thread, MovieDecodeThread.As<void(Ptr<void>)>(),
                                       MovieBuffers->decode_stack, 0x4000);
  lifted::StartThread(MovieDecodeThreadId, &MovieVideo);
  MovieFile = MovieOpenFile(path, &MovieFileSize);
  if (MovieFile < 0) {
    MoviePrintMessage(MovieNoFileMessage);
    PrintFormat(MovieNoFileFormat, {1});  // and goes on with the file it has not got
  }
  MovieVideo->vblank_handler = AddIntcHandler(kVerticalBlankStart, MovieVblankHandler, 0);
  IntcCauseEnable(kVerticalBlankStart);
  MovieVideo->dma_handler = AddDmacHandler(kGifChannel, MovieDmaDoneHandler, 0);
  DmacChannelEnable(kGifChannel);
}

i32 MovieKickFieldPacket::Body(Ptr<u8> first_tag) {
  hw::GifChannel->tadr = first_tag.address & 0x0FFFFFFF;
  hw::GifChannel->chcr = kChainFromMemoryStarted;
  return static_cast<i32>(kChainFromMemoryStarted);
}

// A picture shows its first packet in an even field and its second in the odd field after; the
// DMA handler frees it when the second has been sent.
i32 MovieVblankHandler::Body(i32) {
  MovieField = (hw::Gs->csr & kFieldBit) != 0 ? 1 : 0;
  if (MovieDisplayRunning == 0) return 0;
  MovieDisplayVblanks += 1;
  MovieSyncResult = sceGsSyncPath(1, 0);
  if (MovieSyncResult != 0) return 0;  // the GS is still busy
  const Ptr<u8> slot = PictureQueueOldestPacket(&Pictures);
  if (!slot) {
    MovieEmptyVblanks += 1;
    return 0;
  }
  const Ptr<u32> state = slot.As<u32>();
  if (MovieField == 0) {
    if (*state != kSlotDecoded) return 0;
    ShowDisplayBuffer(&MovieScreen, 0);
    MovieKickFieldPacket(slot + kSecondFieldPacket);
    *state = kSlotFirstFieldSent;
  } else {
    if (*state != kSlotFirstFieldSent) return 0;
    ShowDisplayBuffer(&MovieScreen, 1);
    MovieKickFieldPacket.From(kMoviePictureFromFieldKick, slot + kFirstFieldPacket);
    *state = kSlotFree;
    MoviePictureInFlight = 1;
  }
  return 0;
}

}  // namespace lifted
