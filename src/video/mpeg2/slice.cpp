// The slice and macroblock layers.
#include <algorithm>

#include "video/mpeg2/decoder.h"
#include "video/mpeg2/idct.h"

namespace ps2host {
namespace {

// Moves to the next byte and past the next start code in the span; its value, or -1.
i32 SkipToStartCode(MpegBitReader& bits) {
  bits.AlignToByte();
  return bits.NextStartCode();
}

// The coefficients of one block as they are decoded.
struct Coefficients {
  i32* values;  // raster order
  const u8* scan;
  i32 quantiser_scale;
  const u8* matrix = nullptr;
  i32 sum = 0;  // for mismatch control, in MPEG-2

  // The level's magnitude and sign apart: the weighted magnitude is never negative, so the
  // saturation to -2048..2047 is one bound on either side.
  template <bool kIntra, bool kMpeg2>
  __attribute__((always_inline)) void Store(u32 position, u32 magnitude, bool negative) {
    const u32 k = scan[position];
    const i32 a = static_cast<i32>(magnitude);
    const i32 weight = quantiser_scale * matrix[k];
    i32 v = kIntra ? a * weight >> 4 : (2 * a + 1) * weight >> 5;
    if (!kMpeg2 && v != 0) v = (v - 1) | 1;
    v = negative ? -std::min(v, 2048) : std::min(v, 2047);
    values[k] = v;
    if (kMpeg2) sum += v;
  }
};

// The run/level codes of a block up to its end, from scan position `index` on; the position after
// the last coefficient stored.
template <bool kIntra, bool kMpeg2>
u32 DecodeCoefficientsChecked(MpegBitReader& bits, const VlcTable& table, u32 index,
                              Coefficients& block) {
  // One look at the stream for each code and its sign: past the end the window holds zeros, so
  // a missing sign reads as positive, as a read of its own would.
  while (!bits.overrun()) {
    const u64 window = bits.Window();
    const u32 entry = table.FastCoefficient(static_cast<u32>(window >> 48));
    const u32 length = entry & 31, level_field = entry >> 5 & 63, run_field = entry >> 11;
    if (length == 0) break;
    u32 run, magnitude;
    bool negative;
    if (level_field == 0) [[unlikely]] {
      bits.Skip(length);
      if (run_field == 0) break;  // end of block
      run = bits.Read(6);
      const i32 level = ReadEscapeLevel(bits, !kMpeg2);
      negative = level < 0;
      magnitude = static_cast<u32>(negative ? -level : level);
    } else {
      bits.Skip(length + 1);
      run = run_field;
      magnitude = level_field;
      negative = window << length >> 63;
    }
    const u32 position = index + run;
    if (position >= 64) break;
    block.Store<kIntra, kMpeg2>(position, magnitude, negative);
    index = position + 1;
  }
  return index;
}

// The same where the block cannot reach the end of the span: it takes at most 65 codes of at most
// 28 bits each, so 256 bytes left are enough for the loop to keep the position itself and check
// no end. Three codes come from each look at the stream: the 57 or more bits of one hold three
// codes of at most 17 bits with their signs.
template <bool kIntra, bool kMpeg2>
u32 DecodeCoefficientsInside(MpegBitReader& bits, const VlcTable& table, u32 index,
                             Coefficients& block) {
  u64 at = bits.position();
  enum Step { kNext, kLookAgain, kEnd };
  const auto step = [&](u64& window) __attribute__((always_inline)) {
    const u32 entry = table.FastCoefficient(static_cast<u32>(window >> 48));
    const u32 length = entry & 31, level_field = entry >> 5 & 63, run_field = entry >> 11;
    if (length == 0) return kEnd;
    u32 run, magnitude;
    bool negative;
    Step next = kNext;
    if (level_field == 0) [[unlikely]] {
      at += length;
      if (run_field == 0) return kEnd;  // end of block
      bits.SeekBit(at);
      run = bits.Read(6);
      const i32 level = ReadEscapeLevel(bits, !kMpeg2);
      at = bits.position();
      negative = level < 0;
      magnitude = static_cast<u32>(negative ? -level : level);
      next = kLookAgain;
    } else {
      run = run_field;
      magnitude = level_field;
      negative = window << length >> 63;
      at += length + 1;
      window <<= length + 1;
    }
    const u32 position = index + run;
    if (position >= 64) return kEnd;
    block.Store<kIntra, kMpeg2>(position, magnitude, negative);
    index = position + 1;
    return next;
  };
  for (;;) {
    u64 window = bits.WindowInside(at);
    const Step first = step(window);
    if (first == kEnd) break;
    if (first == kLookAgain) continue;
    const Step second = step(window);
    if (second == kEnd) break;
    if (second == kLookAgain) continue;
    if (step(window) == kEnd) break;
  }
  bits.SeekBit(at);
  return index;
}

template <bool kIntra, bool kMpeg2>
u32 DecodeCoefficients(MpegBitReader& bits, const VlcTable& table, u32 index, Coefficients& block) {
  if (bits.BitsLeft() >= 256 * 8) {
    return DecodeCoefficientsInside<kIntra, kMpeg2>(bits, table, index, block);
  }
  return DecodeCoefficientsChecked<kIntra, kMpeg2>(bits, table, index, block);
}

}  // namespace

void MpegVideoDecoder::SetQuantiserScale(u32 code) {
  const i32 scale = mpeg2_ && q_scale_type_ ? kNonLinearQuantiserScale[code & 31]
                                            : static_cast<i32>(code & 31) * 2;
  quantiser_scale_ = scale == 0 ? 2 : scale;
}

void MpegVideoDecoder::ResetDcPredictors() {
  const i32 value = 128 << intra_dc_precision_;
  dc_predictor_[0] = dc_predictor_[1] = dc_predictor_[2] = value;
}

void MpegVideoDecoder::DecodeSlices(MpegBitReader& bits, const PictureContext& picture) {
  for (i32 code = SkipToStartCode(bits); code >= 0 && IsSlice(static_cast<u32>(code));
       code = SkipToStartCode(bits)) {
    DecodeSlice(bits, static_cast<u32>(code), picture);
  }
}

void MpegVideoDecoder::DecodeSlice(MpegBitReader& bits, u32 code, const PictureContext& picture) {
  i64 slice_row = code - 1;
  if (mpeg2_ && height_ > 2800) slice_row += i64{bits.Read(3)} * 128;
  SetQuantiserScale(bits.Read(5));
  if (bits.ReadBit()) {
    bits.Skip(8);
    while (bits.ReadBit()) bits.Skip(8);
  }
  ResetDcPredictors();
  std::fill(&pmv_[0][0][0], &pmv_[0][0][0] + 8, 0);
  const i64 slice_start = slice_row * mb_columns_;
  i64 previous = slice_start - 1;
  u32 b_flags = 0;
  if (bits.overrun()) return;

  const bool frame = picture_structure_ == 3;
  const VlcTable& increments = MacroblockAddressIncrementTable();
  const VlcTable& types = MacroblockTypeTable(static_cast<i32>(picture_coding_type_));
  for (;;) {
    if (bits.BitsLeft() == 0 || bits.Peek(23) == 0) return;
    i64 increment = 0;
    for (;;) {
      const MpegBitReader::Code increment_code = bits.Lookup(increments);
      if (increment_code.length == 0) return;
      if (increment_code.value == kMbStuffing) continue;
      if (increment_code.value == kMbEscape) {
        increment += 33;
        continue;
      }
      increment += increment_code.value;
      break;
    }
    if (increment < 1) return;

    if (increment > 1 && previous >= slice_start) {
      ResetDcPredictors();
      if (picture_coding_type_ == 2) std::fill(&pmv_[0][0][0], &pmv_[0][0][0] + 8, 0);
      for (i64 address = previous + 1; address < previous + increment; ++address) {
        if (address >= picture.macroblocks) break;
        PredictSkipped(picture, static_cast<u32>(address), b_flags);
      }
    }
    const i64 address = previous + increment;
    if (address < 0 || address >= picture.macroblocks) return;
    previous = address;

    Macroblock mb;
    mb.x = static_cast<u32>(address % mb_columns_);
    mb.y = static_cast<u32>(address / mb_columns_);
    const MpegBitReader::Code type = bits.Lookup(types);
    if (type.length == 0) return;
    mb.flags = static_cast<u32>(type.value);
    if (mb.flags & (kMbForward | kMbBackward)) {
      mb.motion_type = !frame ? bits.Read(2) : frame_pred_frame_dct_ ? 2 : bits.Read(2);
    }
    if (mpeg2_ && frame && !frame_pred_frame_dct_ && (mb.flags & (kMbIntra | kMbPattern))) {
      mb.field_dct = bits.ReadBit();
    }
    if (mb.flags & kMbQuant) SetQuantiserScale(bits.Read(5));

    u32 pattern;
    if (mb.flags & kMbIntra) {
      if (mpeg2_ && concealment_motion_vectors_) {
        if (!frame) bits.Skip(1);
        for (int t = 0; t < 2; ++t) {
          DecodeMotionComponent(bits, pmv_[0][0][t], f_code_[0][t], false, false);
        }
        pmv_[1][0][0] = pmv_[0][0][0];
        pmv_[1][0][1] = pmv_[0][0][1];
        bits.Skip(1);
      } else {
        std::fill(&pmv_[0][0][0], &pmv_[0][0][0] + 8, 0);
      }
      pattern = 63;
    } else {
      ResetDcPredictors();
      if (picture_coding_type_ == 3) b_flags = mb.flags & (kMbForward | kMbBackward);
      if (!(mb.flags & (kMbForward | kMbBackward))) {
        std::fill(&pmv_[0][0][0], &pmv_[0][0][0] + 8, 0);
        PredictZero(picture, mb);
      } else {
        DecodeMotion(bits, picture, mb);
      }
      pattern = 0;
      if (mb.flags & kMbPattern) {
        const MpegBitReader::Code cbp = bits.Lookup(CodedBlockPatternTable());
        if (cbp.length == 0) return;
        pattern = static_cast<u32>(cbp.value);
      }
    }
    DecodeBlocks(bits, picture, mb, pattern);
    if (bits.overrun()) return;
  }
}

void MpegVideoDecoder::DecodeBlocks(MpegBitReader& bits, const PictureContext& picture,
                                    const Macroblock& mb, u32 pattern) {
  const bool intra = mb.flags & kMbIntra;
  alignas(32) i32 block[64];
  for (int n = 0; n < 6; ++n) {
    if (!(pattern >> (5 - n) & 1)) continue;
    const IdctShape shape = DecodeBlock(bits, n, intra, block);
    PlaceBlock(picture, mb, n, block, intra, shape);
  }
}

void MpegVideoDecoder::PlaceBlock(const PictureContext& picture, const Macroblock& mb, int n,
                                  i32* coefficients, bool intra, IdctShape shape) {
  MpegPictureBuffer& target = *picture.target;
  const bool frame = picture_structure_ == 3;
  u8* plane;
  u32 pitch, plane_height, column;
  u32 first_row, row_step;
  if (n < 4) {
    plane = target.y.data();
    pitch = target.luma_pitch;
    plane_height = target.padded_height;
    column = 16 * mb.x + 8 * (n % 2);
    if (!frame) {
      first_row = 2 * (16 * mb.y + 8 * (n / 2)) + picture.parity;
      row_step = 2;
    } else if (mb.field_dct) {
      first_row = 16 * mb.y + n / 2;
      row_step = 2;
    } else {
      first_row = 16 * mb.y + 8 * (n / 2);
      row_step = 1;
    }
  } else {
    plane = (n == 4 ? target.cb : target.cr).data();
    pitch = target.chroma_pitch;
    plane_height = target.padded_height / 2;
    column = 8 * mb.x;
    first_row = frame ? 8 * mb.y : 2 * 8 * mb.y + picture.parity;
    row_step = frame ? 1 : 2;
  }
  if (column + 8 > pitch) return;
  u32 rows = 0;
  while (rows < 8 && first_row + rows * row_step < plane_height) ++rows;
  IdctPlace(coefficients, plane + size_t{pitch} * first_row + column, size_t{pitch} * row_step,
            rows, intra, shape);
}

IdctShape MpegVideoDecoder::DecodeBlock(MpegBitReader& bits, int n, bool intra,
                                        i32 coefficients[64]) {
  std::fill(coefficients, coefficients + 64, 0);
  const u8* scan = mpeg2_ && alternate_scan_ ? kAlternateScan.data() : kZigzagScan.data();
  const int cc = n < 4 ? 0 : n - 3;
  Coefficients block{coefficients, scan, quantiser_scale_};
  u32 end;
  if (intra) {
    const MpegBitReader::Code size =
        bits.Lookup(cc == 0 ? DcSizeLuminanceTable() : DcSizeChrominanceTable());
    if (size.length == 0 || bits.overrun()) {
      // An intra block without a usable DC comes out as samples 0.
      return IdctShape::kDcOnly;
    }
    i32 differential = 0;
    if (size.value != 0) {
      const u32 bits_count = static_cast<u32>(size.value);
      const i32 d = static_cast<i32>(bits.Read(bits_count));
      differential = d >> (bits_count - 1) ? d : d - ((1 << bits_count) - 1);
    }
    dc_predictor_[cc] += differential;
    const i32 dc = std::clamp(dc_predictor_[cc] * (1 << (3 - intra_dc_precision_)), -2048, 2047);
    coefficients[0] = dc;
    block.sum = dc;
    block.matrix = intra_matrix_.data();
    const VlcTable& table = mpeg2_ && intra_vlc_format_ ? DctTableOne() : DctTableZero();
    end = mpeg2_ ? DecodeCoefficients<true, true>(bits, table, 1, block)
                 : DecodeCoefficients<true, false>(bits, table, 1, block);
  } else {
    block.matrix = non_intra_matrix_.data();
    u32 index = 0;
    if (bits.Peek(1)) {
      bits.Skip(1);
      const bool negative = bits.ReadBit();
      if (mpeg2_) {
        block.Store<false, true>(0, 1, negative);
      } else {
        block.Store<false, false>(0, 1, negative);
      }
      index = 1;
    }
    end = mpeg2_ ? DecodeCoefficients<false, true>(bits, DctTableZero(), index, block)
                 : DecodeCoefficients<false, false>(bits, DctTableZero(), index, block);
  }

  const bool dc_alone = end <= 1;  // nothing stored after scan position 0
  if (mpeg2_ && !(block.sum & 1)) {
    coefficients[63] ^= 1;
    return dc_alone ? IdctShape::kDcAndLast : IdctShape::kAny;
  }
  return dc_alone ? IdctShape::kDcOnly : IdctShape::kAny;
}

}  // namespace ps2host
