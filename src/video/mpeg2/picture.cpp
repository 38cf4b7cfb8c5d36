// The picture layer: picture headers, the three buffers, reordering and delivery.
#include "video/mpeg2/decoder.h"

namespace ps2host {
namespace {

constexpr u32 kExtensionCode = 0xB5, kUserDataCode = 0xB2;

}  // namespace

// Takes the last entry at or before the picture and drops those before it. With entries at 0, 100
// and 250, a picture at 180 gets the one at 100, and 250 stays queued. This needs the queue in
// rising order of offset.
void MpegVideoDecoder::TakeTimeStamp(u64 offset, MpegPictureBuffer& buffer) {
  bool found = false;
  u64 time_stamp = 0;
  while (!time_stamps_.empty() && time_stamps_.front().offset <= offset) {
    time_stamp = time_stamps_.front().time_stamp;
    found = true;
    time_stamps_.pop_front();
  }
  buffer.time_stamp = found ? time_stamp : 0;
  buffer.has_time_stamp = found;
}

// Returns whether `out` was filled, which need not be with the picture in `data`: a reference
// picture is held back until the next one starts, while a non-reference picture goes out once
// complete.
bool MpegVideoDecoder::DecodePicture(const u8* data, u64 size, u64 offset, DecodedPicture& out) {
  MpegBitReader bits(data, size);
  bits.Skip(32);
  if (bits.BitsLeft() >= 29) {
    temporal_reference_ = bits.Read(10);
    picture_coding_type_ = bits.Read(3);
    bits.Skip(16);
    full_pel_forward_ = full_pel_backward_ = 0;
    u32 forward_f_code = 0, backward_f_code = 0;
    const bool predicted = picture_coding_type_ == 2 || picture_coding_type_ == 3;
    if (predicted) {
      full_pel_forward_ = static_cast<u8>(bits.Read(1));
      forward_f_code = bits.Read(3);
    }
    if (picture_coding_type_ == 3) {
      full_pel_backward_ = static_cast<u8>(bits.Read(1));
      backward_f_code = bits.Read(3);
    }
    if (!mpeg2_) {
      if (predicted) f_code_[0][0] = f_code_[0][1] = forward_f_code;
      if (picture_coding_type_ == 3) f_code_[1][0] = f_code_[1][1] = backward_f_code;
    }
    while (bits.BitsLeft() > 0 && bits.ReadBit()) bits.Skip(8);
  }
  // MPEG-1 has no picture coding extension, so these fields get its fixed values here, or they
  // would keep those of an earlier MPEG-2 picture.
  if (!mpeg2_) {
    frame_pred_frame_dct_ = 1;
    intra_dc_precision_ = 0;
    picture_structure_ = 3;
    q_scale_type_ = intra_vlc_format_ = alternate_scan_ = 0;
    progressive_frame_ = 1;
  }

  bits.AlignToByte();
  i32 code;
  for (;;) {
    code = bits.NextStartCode();
    if (code == static_cast<i32>(kUserDataCode)) continue;
    if (code == static_cast<i32>(kExtensionCode)) {
      // The extension runs to the next start code; the reader stops wherever it stopped.
      const u64 start = bits.BytePosition();
      u64 end = start;
      while (end + 3 < size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] == 1)) ++end;
      // The search stops three bytes short of the end, so with no start code found the extension
      // takes in those last bytes too.
      if (end + 3 >= size) end = size;
      MpegBitReader extension(data + start, end - start);
      ParseExtension(extension);
      bits.SeekByte(end);
      continue;
    }
    break;
  }

  if (!sequence_seen_ || width_ == 0 || height_ == 0 || refused_) return false;
  // Coding types 0 and 5 to 7 are not defined, and D pictures exist only in MPEG-1: such a picture
  // is damaged, and decoding it as intra would show one picture of garbage and carry it on.
  const bool known_type = picture_coding_type_ >= 1 && picture_coding_type_ <= (mpeg2_ ? 3u : 4u);
  // Leaving before any buffer is touched keeps the references and the held picture as they were.
  if (!known_type) return false;

  const bool reference = picture_coding_type_ == 1 || picture_coding_type_ == 2;
  const bool frame = picture_structure_ == 3;
  const u8 progressive = progressive_sequence_ ? 1 : progressive_frame_;
  bool delivered = false;
  MpegPictureBuffer* target;
  const bool second_field = !frame && second_field_pending_;
  if (reference) {
    if (second_field) {
      target = &newer_;
    } else {
      // For pictures arriving as I0 P3 B1 B2 P6, P3 releases I0, B1 and B2 go out directly, and P6
      // releases P3. Delivery and swap must precede Allocate and the decoding, which reuse newer_.
      if (newer_pending_ && newer_.valid) {
        Deliver(newer_, out);
        delivered = true;
        older_.Swap(newer_);
        older_valid_ = 1;
      }
      newer_.Allocate(width_, height_);
      TakeTimeStamp(offset, newer_);
      newer_.progressive = progressive;
      newer_.top_field_first = top_field_first_;
      newer_.valid = 1;
      newer_pending_ = 1;
      target = &newer_;
    }
  } else {
    non_reference_.Allocate(width_, height_);
    TakeTimeStamp(offset, non_reference_);
    non_reference_.progressive = progressive;
    non_reference_.top_field_first = top_field_first_;
    non_reference_.valid = 1;
    target = &non_reference_;
  }

  PictureContext picture{};
  picture.target = target;
  // Without an older picture, prediction reads the target itself, so neither pointer is ever null.
  picture.forward = older_valid_ ? &older_ : target;
  picture.backward = newer_pending_ ? &newer_ : picture.forward;
  // A field has half the macroblock rows, rounded up: 68 rows of 120 columns give 34 x 120 = 4080.
  picture.macroblocks = frame ? mb_columns_ * mb_rows_ : mb_columns_ * ((mb_rows_ + 1) / 2);
  picture.parity = picture_structure_ == 2 ? 1 : 0;
  picture.second_field = second_field;

  weights_scale_ = 0;  // the matrices and the scan may have changed since the last picture
  if (code >= 0 && IsSlice(static_cast<u32>(code))) {
    // Back to the slice start code, which the slice loop reads itself.
    bits.SeekByte(bits.BytePosition() - 4);
    DecodeSlices(bits, picture);
  }

  if (frame) {
    // A frame picture drops any wait for a second field, so a lone field is not paired with a
    // later one.
    second_field_pending_ = 0;
    if (reference) return delivered;
    Deliver(non_reference_, out);
    return true;
  }
  const bool was_second = second_field_pending_ != 0;
  second_field_pending_ = !second_field_pending_;
  // A non-reference field pair goes out only after its second field.
  if (was_second && !reference) {
    Deliver(non_reference_, out);
    return true;
  }
  return delivered;
}

}  // namespace ps2host
