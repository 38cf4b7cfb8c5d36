/*
 * Writes 16-bit samples to a WAV file through a buffer in memory. Open writes a header for an
 * empty file at once, which also proves that the file can be written. Write gathers samples and
 * Flush appends them behind the header; the destructor flushes the rest and only then rewrites the
 * header, since its sizes come from data_bytes_. After the first failure failed_ stops further
 * samples.
 */
#include "audio/output/wav_capture.h"

#include <utility>

#include "audio/dsp/sample.h"
#include "base/log.h"

namespace ps2host::audio {
namespace {

constexpr size_t kBufferedSamples = 0x8000;

struct WavHeader {
  char riff[4] = {'R', 'I', 'F', 'F'};
  u32 riff_size;
  char wave[4] = {'W', 'A', 'V', 'E'};
  char format[4] = {'f', 'm', 't', ' '};
  u32 format_size = 16;
  u16 encoding = 1;  // PCM
  u16 channels;
  u32 rate = kSampleRate;
  u32 bytes_per_second;
  u16 frame_size;
  u16 sample_bits = 16;
  char data[4] = {'d', 'a', 't', 'a'};
  u32 data_size;
};
// The struct is written to the file as it lies in memory, so it must have no padding.
static_assert(sizeof(WavHeader) == 44);

// Keeps both sizes in the header within 32 bits.
constexpr u32 kMostDataBytes = 0xFFFFFFFF - sizeof(WavHeader);

template <class T>
std::span<const u8> BytesOf(std::span<T> values) {
  return {reinterpret_cast<const u8*>(values.data()), values.size_bytes()};
}

}  // namespace

std::unique_ptr<WavCapture> WavCapture::Open(const std::string& path, u32 channels) {
  std::string error;
  auto file = platform::File::Open(path, platform::OpenMode::kOverwrite, error);
  if (!file) return nullptr;
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<WavCapture> capture(new WavCapture(path, std::move(file), channels));
  return capture->WriteHeader() ? std::move(capture) : nullptr;
}

WavCapture::WavCapture(std::string path, std::unique_ptr<platform::File> file, u32 channels)
    : path_(std::move(path)), file_(std::move(file)), channels_(channels) {}

WavCapture::~WavCapture() {
  Flush();
  WriteHeader();
}

void WavCapture::Write(std::span<const i16> samples, u32 channels) {
  if (samples.empty() || failed_) return;
  if (!std::exchange(channels_fixed_, true)) channels_ = channels;
  // Steps by the block's own channels and writes the file's: stereo in a 6-channel file becomes
  // two samples and four zeros. `samples` must hold whole frames.
  for (size_t frame = 0; frame < samples.size(); frame += channels) {
    for (u32 c = 0; c < channels_; ++c) pending_.push_back(c < channels ? samples[frame + c] : 0);
  }
  if (pending_.size() >= kBufferedSamples) Flush();
}

void WavCapture::Flush() {
  if (failed_) return;
  const std::span<const u8> bytes = BytesOf(std::span(pending_));
  // data_bytes_ never exceeds the limit, so the subtraction cannot wrap. A buffer that does not
  // fit is left out whole.
  if (bytes.size() > kMostDataBytes - data_bytes_)
    return Fail("a WAV file holds no more than 4 GiB");
  if (!file_->WriteAt(sizeof(WavHeader) + data_bytes_, bytes))
    return Fail(platform::LastFileError());
  // Counted only after a successful write, so the header does not claim samples that failed to get
  // there.
  data_bytes_ += static_cast<u32>(bytes.size());
  pending_.clear();
}

bool WavCapture::WriteHeader() {
  const u16 frame_size = static_cast<u16>(channels_ * sizeof(i16));
  // The RIFF size leaves out its own first 8 bytes: 36 for an empty file.
  const WavHeader header{.riff_size = static_cast<u32>(sizeof(WavHeader) - 8 + data_bytes_),
                         .channels = static_cast<u16>(channels_),
                         .bytes_per_second = kSampleRate * frame_size,
                         .frame_size = frame_size,
                         .data_size = data_bytes_};
  if (file_->WriteAt(0, BytesOf(std::span(&header, 1)))) return true;
  Fail(platform::LastFileError());
  return false;
}

void WavCapture::Fail(const std::string& reason) {
  // Only the first reason is logged, although the destructor still tries the header after a
  // failure.
  if (std::exchange(failed_, true)) return;
  Log("[audio] cannot write %s: %s; the capture ends here", path_.c_str(), reason.c_str());
}

}  // namespace ps2host::audio
