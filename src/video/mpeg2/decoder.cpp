// The stream layer: start codes, the input buffer, sequence headers and extensions.
#include "video/mpeg2/decoder.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {
namespace {

enum StartCode : u32 {
  kPictureStart = 0x00,
  kLastSlice = 0xAF,
  kUserData = 0xB2,
  kSequenceHeader = 0xB3,
  kExtension = 0xB5,
  kSequenceEnd = 0xB7,
  kGroupOfPictures = 0xB8,
};

// Consumed bytes stay at the front of the input until there are more than this many, so that small
// units do not each cause a move.
constexpr u64 kCompactAbove = 0xFFFF;

// 64 values in zigzag order into a matrix in raster order.
void LoadMatrix(MpegBitReader& bits, std::array<u8, 64>& matrix) {
  // Reads past the end give zeros, so callers load into a local copy and check for overrun before
  // they keep it.
  for (u32 k = 0; k < 64; ++k) matrix[kZigzagScan[k]] = static_cast<u8>(bits.Read(8));
}

// Indexed by the header's frame rate code; only codes 1 to 8 are looked up, so entry 0 is a
// filler.
constexpr double kFrameRates[9] = {0,  24000.0 / 1001, 24, 25, 30000.0 / 1001, 30,
                                   50, 60000.0 / 1001, 60};

}  // namespace

MpegVideoDecoder::MpegVideoDecoder() { Reset(); }

// Also run by the constructor, so it has to set every state that parsing relies on. Stream offsets
// start again from 0, which is why the time stamps go too.
void MpegVideoDecoder::Reset() {
  input_.clear();
  scan_ = 0;
  base_offset_ = 0;
  time_stamps_.clear();
  sequence_seen_ = end_of_sequence_ = mpeg2_ = 0;
  refused_ = false;
  width_ = height_ = mb_columns_ = mb_rows_ = 0;
  frame_rate_ = 30000.0 / 1001;
  progressive_sequence_ = 0;
  chroma_format_ = 1;
  intra_matrix_ = kDefaultIntraMatrix;
  non_intra_matrix_.fill(16);
  ResetPictureCoding();
  older_.valid = newer_.valid = non_reference_.valid = 0;
  older_valid_ = newer_pending_ = 0;
  output_index_ = 0;
  second_field_pending_ = 0;
}

// What a picture is coded with until a picture coding extension says otherwise, and always in
// MPEG-1: whole progressive frames.
void MpegVideoDecoder::ResetPictureCoding() {
  f_code_[0][0] = f_code_[0][1] = f_code_[1][0] = f_code_[1][1] = 1;
  intra_dc_precision_ = 0;
  picture_structure_ = 3;
  top_field_first_ = 1;
  frame_pred_frame_dct_ = 1;
  concealment_motion_vectors_ = q_scale_type_ = intra_vlc_format_ = alternate_scan_ = 0;
  progressive_frame_ = 1;
}

void MpegVideoDecoder::Feed(const u8* data, u64 size, u64 time_stamp, bool has_time_stamp) {
  if (!data || size == 0) return;
  // A stamp is tied to the stream offset of the chunk's first byte, not to an index into `input_`,
  // so it stays right when consumed bytes are dropped. With 1000 bytes dropped and 200 buffered it
  // is 1200. It must be taken before the append.
  if (has_time_stamp) time_stamps_.push_back({base_offset_ + input_.size(), time_stamp});
  Append(data, size);
}

void MpegVideoDecoder::Append(const u8* data, u64 size) {
  if (!data || size == 0) return;
  input_.insert(input_.end(), data, data + size);
}

// The result is an index into `input_` and goes stale once Compact moves the bytes.
i64 MpegVideoDecoder::FindStartCode(u64 from) const {
  return FindStartCodePrefix(input_.data(), input_.size(), from);
}

// Keeps `base_offset_ + scan_`, the stream offset of the scan position, unchanged. With 100000 of
// 150000 bytes consumed the front is erased; with 100000 of 300000 it stays for now.
void MpegVideoDecoder::Compact() {
  if (scan_ >= input_.size()) {
    base_offset_ += input_.size();
    input_.clear();
    scan_ = 0;
  } else if (scan_ > kCompactAbove && scan_ >= input_.size() - scan_) {
    // Only once the consumed bytes are at least as many as those left, so that a large input is
    // moved a bounded number of times, not once for every 64 KiB taken from it.
    input_.erase(input_.begin(), input_.begin() + static_cast<i64>(scan_));
    base_offset_ += scan_;
    scan_ = 0;
  }
}

// Numbers pictures in the order they go out. The buffer's flags are left alone, so the caller
// clears them to avoid a second delivery.
void MpegVideoDecoder::Deliver(MpegPictureBuffer& buffer, DecodedPicture& out) {
  buffer.CopyTo(out, output_index_, frame_rate_);
  ++output_index_;
}

// Takes one unit after another from the input until a picture is ready. Without `flush`, false
// means that more input is needed, and `scan_` stays at the start of an incomplete unit so that
// the next call finds it again.
bool MpegVideoDecoder::NextPicture(DecodedPicture& out, bool flush) {
  for (;;) {
    const i64 found = FindStartCode(scan_);
    if (found < 0) {
      if (!flush) {
        if (input_.size() <= 3) return false;
        // The last three bytes may be the beginning of a start code, such as 00 00 01 with its
        // value byte still to come, so they are kept for the next feed.
        scan_ = input_.size() - 3;
        if (scan_ > kCompactAbove) {
          std::memmove(input_.data(), input_.data() + scan_, 3);
          input_.resize(3);
          base_offset_ += scan_;
          scan_ = 0;
        }
        return false;
      }
      // At a flush, bytes without a start code can no longer become a unit and are dropped. The
      // picture still held in `newer_` then goes out; with its flags cleared, the next call
      // returns false.
      base_offset_ += input_.size();
      input_.clear();
      scan_ = 0;
      if (newer_pending_ && newer_.valid) {
        Deliver(newer_, out);
        newer_.valid = newer_pending_ = 0;
        return true;
      }
      return false;
    }
    const u64 at = static_cast<u64>(found), payload = at + 4;
    const u32 code = input_[at + 3];

    if (code == kUserData || code == kSequenceHeader || code == kExtension ||
        code == kGroupOfPictures) {
      // Such a unit ends only where the next start code begins, so it is not parsed before that
      // code is there. At a flush the end of the input serves instead.
      const i64 next = FindStartCode(payload);
      if (next < 0 && !flush) {
        scan_ = at;
        Compact();
        return false;
      }
      const u64 end = next < 0 ? input_.size() : static_cast<u64>(next);
      // The reader spans this payload alone, so a damaged header cannot read into the next unit.
      // User data and group headers are passed over without parsing.
      MpegBitReader bits(input_.data() + payload, end - payload);
      if (code == kSequenceHeader) ParseSequenceHeader(bits);
      if (code == kExtension) ParseExtension(bits);
      scan_ = end;
      Compact();
      continue;
    }
    if (code == kSequenceEnd) {
      scan_ = payload;
      end_of_sequence_ = 1;
      Compact();
      // Nothing after the end of a sequence can come before the held picture, so it is delivered
      // without waiting for a flush.
      if (newer_pending_ && newer_.valid) {
        Deliver(newer_, out);
        newer_.valid = newer_pending_ = 0;
        return true;
      }
      continue;
    }
    if (code == kPictureStart) {
      i64 next = FindStartCode(payload);
      // Slices, extensions and user data belong to the picture, so the search goes on past them;
      // only these four codes end it. Resuming at the value byte keeps the same prefix from being
      // found again.
      while (next >= 0) {
        const u32 value = input_[static_cast<u64>(next) + 3];
        if (value == kPictureStart || value == kSequenceHeader || value == kSequenceEnd ||
            value == kGroupOfPictures) {
          break;
        }
        next = FindStartCode(static_cast<u64>(next) + 3);
      }
      if (next < 0 && !flush) {
        scan_ = at;
        Compact();
        return false;
      }
      const u64 end = next < 0 ? input_.size() : static_cast<u64>(next);
      // The span includes the picture's start code, and its offset is counted the same way as
      // those of the time stamps. It points into `input_`, so Compact must wait until the call is
      // over.
      const bool delivered = DecodePicture(input_.data() + at, end - at, base_offset_ + at, out);
      scan_ = end;
      Compact();
      if (delivered) return true;
      continue;
    }
    // Any other code, such as a slice with no picture before it, is stepped over by its four
    // bytes.
    scan_ = payload;
    Compact();
  }
}

// A header whose quantiser matrix runs past its end is damaged, and changes nothing.
void MpegVideoDecoder::ParseSequenceHeader(MpegBitReader& bits) {
  // The fixed fields take 62 bits and the two matrix flags one each.
  if (bits.BitsLeft() < 64) return;
  const u32 horizontal = bits.Read(12), vertical = bits.Read(12);
  bits.Skip(4);  // aspect ratio
  const u32 frame_rate_code = bits.Read(4);
  bits.Skip(18 + 1 + 10 + 1);

  // A header that carries no matrix brings the defaults back, rather than keeping the previous
  // sequence's.
  std::array<u8, 64> intra = kDefaultIntraMatrix, non_intra;
  non_intra.fill(16);
  if (bits.BitsLeft() >= 1 && bits.ReadBit()) LoadMatrix(bits, intra);
  if (bits.BitsLeft() >= 1 && bits.ReadBit()) LoadMatrix(bits, non_intra);
  if (bits.overrun()) return;
  intra_matrix_ = intra;
  non_intra_matrix_ = non_intra;

  // A zero dimension keeps the previous size. Otherwise the stream counts as 4:2:0 until a
  // sequence extension says more.
  if (horizontal != 0 && vertical != 0) {
    width_ = horizontal;
    height_ = vertical;
    mb_columns_ = (width_ + 15) / 16;
    mb_rows_ = (height_ + 15) / 16;
    sequence_seen_ = 1;
    end_of_sequence_ = 0;
    chroma_format_ = 1;
    CheckSequence();
  }
  if (frame_rate_code >= 1 && frame_rate_code <= 8) frame_rate_ = kFrameRates[frame_rate_code];

  // Every sequence header starts out as MPEG-1; a sequence extension after it switches to MPEG-2.
  mpeg2_ = 0;
  progressive_sequence_ = 1;
  ResetPictureCoding();
}

// Refuses what the decoder cannot show safely: other chroma formats and oversized pictures.
void MpegVideoDecoder::CheckSequence() {
  const bool too_large = width_ > kMaxVideoWidth || height_ > kMaxVideoHeight;
  const bool not_420 = chroma_format_ != 1;
  const bool refuse = sequence_seen_ && (too_large || not_420);
  // Logged only on the change from accepted to refused. `refused_` is worked out anew at each
  // call, so a later sequence that fits is accepted again.
  if (refuse && !refused_) {
    if (not_420) {
      Log("[video] refusing a stream with chroma format %u: only 4:2:0 is decoded", chroma_format_);
    } else {
      Log("[video] refusing a %u x %u stream: pictures are at most %u x %u", width_, height_,
          kMaxVideoWidth, kMaxVideoHeight);
    }
  }
  refused_ = refuse;
}

void MpegVideoDecoder::ParseExtension(MpegBitReader& bits) {
  // A payload too short for the identifier reads as 0 and ends in the default case.
  const u32 identifier = bits.Read(4);
  switch (identifier) {
    case 1: {  // sequence extension
      // The fields from here to the frame rate extension add up to 44 bits.
      if (bits.BitsLeft() < 44) return;
      mpeg2_ = 1;
      bits.Skip(8);
      progressive_sequence_ = static_cast<u8>(bits.Read(1));
      chroma_format_ = static_cast<u8>(bits.Read(2));
      const u32 horizontal_extension = bits.Read(2), vertical_extension = bits.Read(2);
      bits.Skip(12 + 1 + 8 + 1);
      const u32 n = bits.Read(2), d = bits.Read(5);
      // The extension holds the bits above the header's 12. Taking the old size modulo 4096 keeps
      // a repeated extension from adding them twice: 904 with an extension of 1 gives 5000, both
      // times.
      width_ = horizontal_extension * 4096 + width_ % 4096;
      height_ = vertical_extension * 4096 + height_ % 4096;
      mb_columns_ = (width_ + 15) / 16;
      mb_rows_ = (height_ + 15) / 16;
      // Scales the rate from the sequence header: 25 with n = 1 and d = 0 becomes 50.
      if (n != 0 || d != 0) frame_rate_ = frame_rate_ * (n + 1) / (d + 1);
      CheckSequence();
      return;
    }
    case 3: {  // quant matrix extension; one that runs past its end changes nothing
      // Starting from the current matrices keeps one that the extension does not carry.
      std::array<u8, 64> intra = intra_matrix_, non_intra = non_intra_matrix_;
      if (bits.ReadBit()) LoadMatrix(bits, intra);
      if (bits.ReadBit()) LoadMatrix(bits, non_intra);
      if (bits.overrun()) return;
      intra_matrix_ = intra;
      non_intra_matrix_ = non_intra;
      return;
    }
    case 8: {  // picture coding extension
      // The fixed part is 30 bits, of which the first 29 are read here.
      if (bits.BitsLeft() < 30) return;
      f_code_[0][0] = bits.Read(4);
      f_code_[0][1] = bits.Read(4);
      f_code_[1][0] = bits.Read(4);
      f_code_[1][1] = bits.Read(4);
      intra_dc_precision_ = bits.Read(2);
      picture_structure_ = bits.Read(2);
      // 1 and 2 are the single fields and 3 a whole frame; the reserved 0 is taken as a frame.
      if (picture_structure_ == 0) picture_structure_ = 3;
      top_field_first_ = static_cast<u8>(bits.Read(1));
      frame_pred_frame_dct_ = static_cast<u8>(bits.Read(1));
      concealment_motion_vectors_ = static_cast<u8>(bits.Read(1));
      q_scale_type_ = static_cast<u8>(bits.Read(1));
      intra_vlc_format_ = static_cast<u8>(bits.Read(1));
      alternate_scan_ = static_cast<u8>(bits.Read(1));
      bits.Skip(2);  // repeat_first_field, chroma_420_type
      progressive_frame_ = static_cast<u8>(bits.Read(1));
      return;
    }
    default: return;
  }
}

}  // namespace ps2host
