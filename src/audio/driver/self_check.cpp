/*
 * Runs a disc stream over an image made in memory and compares its progress after each step with
 * figures that follow from the image. Each check counts on the state that the one before it left:
 * preloading comes before playing, and the stream is closed before it is preloaded again. The
 * refills are called by hand, and each moves the stream on by half a buffer.
 */
#include "audio/driver/self_check.h"

#include <cstring>

#include "audio/driver/disc_stream.h"
#include "audio/mixer/commands.h"
#include "runtime/services/disc/disc_image.h"

namespace gv2::sound::rv {
namespace {

using ps2host::kSectorSize;
using State = DiscStream::State;

constexpr u32 kCore = 1;
constexpr u32 kSectors = 50;
// Three halves of the buffer and 1024 bytes more, so that the last half is filled only in part.
// With the header's sector that takes 50 sectors.
constexpr u32 kDataLength = 48 * kSectorSize + 1024;
constexpr u32 kHalfSize = 0x8000;

// Every byte of a data sector is the sector's number.
std::vector<u8> TestImage() {
  std::vector<u8> image(kSectors * kSectorSize);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<u8>(i / kSectorSize);
  std::memcpy(image.data(), "SShd", 4);
  ps2host::StoreUnaligned(&image[36], kDataLength);
  return image;
}

bool SelfCheckPreload(DiscStreams& streams) {
  // The second Open must be refused, as the core already has a stream.
  if (!streams.Open(kCore, 0, 2 * kHalfSize) || streams.Open(kCore, 0, 2 * kHalfSize)) return false;
  for (const bool done : {false, false, false, true}) {
    if (streams.PreloadDiscStreams() != done) return false;
  }
  const DiscStream::Progress& progress = streams[kCore].progress();
  const std::span<const u8> buffer = streams[kCore].Buffer();
  // Sectors 1 to 32 fill the 64 KiB buffer; sector 0 is the header.
  return progress.state == State::kReady && progress.length == kDataLength &&
         progress.next_sector == 33 && buffer.front() == 1 && buffer.back() == 32;
}

bool CheckPlayToEnd(DiscStream& stream) {
  const DiscStream::Progress& progress = stream.progress();
  bool ok = stream.PlayDiscStream(false);
  stream.RefillDiscStream();
  ok &= progress.bytes_done == 3 * kHalfSize && progress.next_sector == 49;

  // The mixer has not moved, so it is the second half again.
  stream.RefillDiscStream();
  const std::span<const u8> half = stream.Buffer().last(kHalfSize);
  ok &= progress.end_in_buffer && half[0] == 49 && half[1023] == 49 && half[1024] == 0 &&
        half.back() == 0;

  // The first refill after the end leaves the tail time to be played; the second stops the stream.
  stream.RefillDiscStream();
  ok &= progress.state == State::kPlaying;
  stream.RefillDiscStream();
  return ok && progress.state == State::kStopped;
}

bool CheckLoop(DiscStream& stream) {
  const DiscStream::Progress& progress = stream.progress();
  bool ok = stream.PlayDiscStream(true);
  stream.RefillDiscStream();
  stream.RefillDiscStream();
  ok &= progress.bytes_done == 0 && progress.next_sector == 1 && !progress.end_in_buffer;

  stream.SetVolume(0x1000, 0x1000);
  ok &= progress.volume_changed;
  stream.RefillDiscStream();
  ok &= !progress.volume_changed && progress.bytes_done == kHalfSize && progress.next_sector == 17;
  // StopDiscStream stands first so that it runs even when a check has failed.
  return stream.StopDiscStream() && ok;
}

}  // namespace

bool RunSelfCheck() {
  ps2host::GetDiscImage().OpenMemory(TestImage());
  DiscStreams streams;
  bool ok = SelfCheckPreload(streams) && CheckPlayToEnd(streams[kCore]);
  streams.Close(kCore);
  ok = ok && streams.PreloadDiscStreams() && SelfCheckPreload(streams) && CheckLoop(streams[kCore]);
  streams.Close(kCore);
  // The streams are local, so the core must not be left with a callback once they are gone.
  mixer::SetTransferCallback(kCore, nullptr);
  return ok;
}

}  // namespace gv2::sound::rv
