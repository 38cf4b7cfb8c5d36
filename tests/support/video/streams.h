// Streams for the decoder's tests: made by ffmpeg or written bit by bit, and decoded both by ffmpeg
// and by the decoder for comparison.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "support/files/scratch.h"
#include "video/mpeg2/decoder.h"

namespace test {

// A 4:2:0 picture cut to its display size.
struct Picture {
  u32 width = 0;
  u32 height = 0;
  std::vector<u8> y, cb, cr;
};

// Encodes `frames` frames of a moving test pattern with ffmpeg's `options`; the elementary stream.
std::vector<u8> EncodeWithFfmpeg(const ScratchDirectory& scratch, u32 width, u32 height, u32 frames,
                                 const std::vector<std::string>& options);

// The movies that the decoder is timed on: 150 pictures of 640 x 448, interlaced with B pictures
// at 5 Mbit/s, and of 720 x 576, progressive with P pictures only at 7.5 Mbit/s.
std::vector<u8> InterlacedMovie(const ScratchDirectory& scratch);
std::vector<u8> ProgressiveMovie(const ScratchDirectory& scratch);

// ffmpeg's own decoding of a stream, in display order.
std::vector<Picture> DecodeWithFfmpeg(const ScratchDirectory& scratch,
                                      const std::vector<u8>& stream, u32 width, u32 height);

// The decoder's pictures, fed in pieces whose sizes follow `chunk_sizes` round and round, then
// flushed.
std::vector<Picture> DecodeInChunks(const std::vector<u8>& stream,
                                    const std::vector<size_t>& chunk_sizes);

Picture Crop(const ps2host::DecodedPicture& picture);

// One checksum (FNV-1a, 32 bits) per picture that the decoder gives for the whole stream, over
// its size and its three planes, padding included.
std::vector<u32> PictureChecksums(const std::vector<u8>& stream);

// Peak signal to noise ratio over all three planes; 99 when they are equal.
double Psnr(const Picture& a, const Picture& b);

// Writes a bit stream most significant bit first.
class BitWriter {
 public:
  void Put(u32 value, u32 count);
  void PutBits(const char* bits);  // "0010 1", spaces ignored
  void StartCode(u8 value);        // aligns with zero bits first
  void AlignToByte();
  std::vector<u8> Take();

 private:
  std::vector<u8> bytes_;
  u32 filled_ = 0;  // bits in the last byte
};

// The sequence extension of a main profile, main level 4:2:0 stream with no size, rate or buffer
// extensions and without low delay, start code included.
void PutSequenceExtension(BitWriter& bits, bool progressive);

}  // namespace test
