/*
 * Produces MPEG video for tests and compares what decoders make of it. Streams come from ffmpeg's
 * test pattern or are written bit by bit with BitWriter. A stream can be decoded by ffmpeg or by
 * the host's own decoder, and both paths end in pictures without row padding, which Psnr can
 * compare plane by plane. PictureChecksums instead reduces each decoded picture to one number.
 */
#include "support/video/streams.h"

#include <cmath>
#include <stdexcept>

namespace test {

std::vector<u8> EncodeWithFfmpeg(const ScratchDirectory& scratch, u32 width, u32 height, u32 frames,
                                 const std::vector<std::string>& options) {
  const std::string output = scratch / "stream.m2v";
  std::vector<std::string> arguments{
      "-hide_banner",
      "-loglevel",
      "error",
      "-y",
      "-f",
      "lavfi",
      "-i",
      "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) + ":rate=25",
      "-frames:v",
      std::to_string(frames),
      "-threads",
      "1"};
  // ffmpeg applies options to the next file named, so the caller's must stand after the input and
  // before the output to act on the encoder.
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"-f", "rawvideo", output});
  RunTool("ffmpeg", arguments);
  return ReadBytes(output);
}

// 150 pictures at 25 a second make six seconds. Up to two B pictures in a row mean that coding
// order differs from display order, which the progressive movie avoids with none.
std::vector<u8> InterlacedMovie(const ScratchDirectory& scratch) {
  return EncodeWithFfmpeg(
      scratch, 640, 448, 150,
      {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-g", "15", "-bf", "2", "-b:v", "5M"});
}

std::vector<u8> ProgressiveMovie(const ScratchDirectory& scratch) {
  return EncodeWithFfmpeg(scratch, 720, 576, 150,
                          {"-c:v", "mpeg2video", "-g", "15", "-bf", "0", "-b:v", "7.5M"});
}

std::vector<Picture> DecodeWithFfmpeg(const ScratchDirectory& scratch,
                                      const std::vector<u8>& stream, u32 width, u32 height) {
  const std::string input = scratch.Write("decode-in.m2v", stream);
  const std::string output = scratch / "decode-out.yuv";
  RunTool("ffmpeg",
          {"-hide_banner", "-loglevel", "error", "-y", "-threads", "1", "-f", "mpegvideo", "-i",
           input, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p", output});
  const std::vector<u8> bytes = ReadBytes(output);
  const size_t luma = size_t{width} * height;
  // Chroma has half the size each way, rounded up, so a width of 5 gives 3.
  const size_t chroma = size_t{(width + 1) / 2} * ((height + 1) / 2);
  std::vector<Picture> pictures;
  // The raw output has no headers, so pictures are cut by size alone: 640 x 448 takes 286,720 + 2
  // x 71,680 = 430,080 bytes. An incomplete remainder at the end is dropped.
  for (size_t at = 0; at + luma + 2 * chroma <= bytes.size(); at += luma + 2 * chroma) {
    Picture& picture = pictures.emplace_back();
    picture.width = width;
    picture.height = height;
    const auto* from = bytes.data() + at;
    picture.y.assign(from, from + luma);
    picture.cb.assign(from + luma, from + luma + chroma);
    picture.cr.assign(from + luma + chroma, from + luma + 2 * chroma);
  }
  return pictures;
}

// Rows in the decoder's planes are a pitch apart, which may exceed the width. Copying only the
// visible part of each row gives the same tight layout as DecodeWithFfmpeg.
Picture Crop(const ps2host::DecodedPicture& decoded) {
  Picture picture{decoded.width, decoded.height, {}, {}, {}};
  for (u32 row = 0; row < decoded.height; ++row) {
    const u8* from = decoded.y.data() + size_t{row} * decoded.luma_pitch;
    picture.y.insert(picture.y.end(), from, from + decoded.width);
  }
  const u32 chroma_width = (decoded.width + 1) / 2, chroma_height = (decoded.height + 1) / 2;
  for (u32 row = 0; row < chroma_height; ++row) {
    const size_t at = size_t{row} * decoded.chroma_pitch;
    picture.cb.insert(picture.cb.end(), decoded.cb.begin() + at,
                      decoded.cb.begin() + at + chroma_width);
    picture.cr.insert(picture.cr.end(), decoded.cr.begin() + at,
                      decoded.cr.begin() + at + chroma_width);
  }
  return picture;
}

// The chunk sizes are used in rotation and the last is cut to fit: sizes 3 and 5 split 12 bytes
// into 3, 5, 3 and 1. The list needs at least one entry above zero, or the loop would not advance.
// Pictures are drained after each chunk, and only after the last is the decoder told that no more
// data follows.
std::vector<Picture> DecodeInChunks(const std::vector<u8>& stream,
                                    const std::vector<size_t>& chunk_sizes) {
  ps2host::MpegVideoDecoder decoder;
  ps2host::DecodedPicture decoded;
  std::vector<Picture> pictures;
  size_t at = 0, chunk = 0;
  while (at < stream.size()) {
    const size_t size = std::min(chunk_sizes[chunk++ % chunk_sizes.size()], stream.size() - at);
    decoder.Append(stream.data() + at, size);
    at += size;
    while (decoder.NextPicture(decoded, false)) pictures.push_back(Crop(decoded));
  }
  while (decoder.NextPicture(decoded, true)) pictures.push_back(Crop(decoded));
  return pictures;
}

std::vector<u32> PictureChecksums(const std::vector<u8>& stream) {
  ps2host::MpegVideoDecoder decoder;
  decoder.Append(stream.data(), stream.size());
  ps2host::DecodedPicture decoded;
  std::vector<u32> checksums;
  while (decoder.NextPicture(decoded, true)) {
    // 32-bit FNV-1a, over the width and height as little-endian words and then the three planes.
    // The planes are hashed whole as the decoder stores them, without the cropping that Crop does,
    // so a change of pitch can change the sums.
    u32 hash = 2166136261u;
    const auto add = [&](u32 byte) { hash = (hash ^ byte) * 16777619u; };
    for (const u32 size : {decoded.width, decoded.height}) {
      for (int shift = 0; shift < 32; shift += 8) add(size >> shift & 0xFF);
    }
    for (const auto* plane : {&decoded.y, &decoded.cb, &decoded.cr}) {
      for (const u8 sample : *plane) add(sample);
    }
    checksums.push_back(hash);
  }
  return checksums;
}

// The squared errors of all three planes go into one mean, so luma, with four times the samples of
// either chroma plane, weighs most. If every sample is off by one, the result is about 48.1 dB.
double Psnr(const Picture& a, const Picture& b) {
  if (a.y.size() != b.y.size() || a.cb.size() != b.cb.size() || a.cr.size() != b.cr.size()) {
    throw std::runtime_error("pictures of different sizes");
  }
  double squares = 0;
  size_t count = 0;
  for (const auto planes : {&Picture::y, &Picture::cb, &Picture::cr}) {
    const std::vector<u8>& first = a.*planes;
    const std::vector<u8>& second = b.*planes;
    for (size_t i = 0; i < first.size(); ++i) {
      const double d = static_cast<double>(first[i]) - second[i];
      squares += d * d;
    }
    count += first.size();
  }
  // Identical pictures would divide by zero below, so they get a fixed high score.
  if (squares == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(count) / squares);
}

// Writes the lowest `count` bits, highest first. `filled_` counts the bits used in the last byte,
// and 0 means that the next bit needs a new one: Put(5, 3) on an empty writer leaves 0xA0 and
// `filled_` at 3.
void BitWriter::Put(u32 value, u32 count) {
  for (u32 i = count; i-- > 0;) {
    if (filled_ == 0) bytes_.push_back(0);
    if (value >> i & 1) bytes_.back() |= static_cast<u8>(0x80 >> filled_);
    filled_ = (filled_ + 1) % 8;
  }
}

// Spaces only group the digits; any other character except '1' writes a 0.
void BitWriter::PutBits(const char* bits) {
  for (const char* at = bits; *at; ++at) {
    if (*at != ' ') Put(*at == '1', 1);
  }
}

// Pads with zero bits, and adds nothing when already on a boundary.
void BitWriter::AlignToByte() {
  if (filled_) Put(0, 8 - filled_);
}

// Start codes must begin on a byte boundary, so the bytes 00 00 01 and the value always follow the
// padding.
void BitWriter::StartCode(u8 value) {
  AlignToByte();
  Put(0x000001, 24);
  Put(value, 8);
}

std::vector<u8> BitWriter::Take() {
  AlignToByte();
  return std::move(bytes_);
}

// The fields after the start code add up to 48 bits, so the extension ends on a byte boundary and
// needs no padding.
void PutSequenceExtension(BitWriter& bits, bool progressive) {
  bits.StartCode(0xB5);
  bits.Put(1, 4);
  bits.Put(0x48, 8);
  bits.Put(progressive, 1);
  bits.Put(1, 2);  // 4:2:0
  bits.Put(0, 4);
  bits.Put(0, 12);
  // A marker bit, which breaks up the zeros so that they cannot run on into a start code prefix.
  bits.Put(1, 1);
  bits.Put(0, 8);
  bits.Put(0, 1);
  bits.Put(0, 7);
}

}  // namespace test
