// The slice and macroblock layers.
#include <algorithm>

#include "video/mpeg2/coefficients.h"
#include "video/mpeg2/decoder.h"
#include "video/mpeg2/idct.h"

namespace ps2host {
namespace {

// Moves to the next byte and past the next start code in the span; its value, or -1.
i32 SkipToStartCode(MpegBitReader& bits) {
  bits.AlignToByte();
  return bits.NextStartCode();
}

}  // namespace

void MpegVideoDecoder::SetQuantiserScale(u32 code) {
  // Code 10 is 20 on the linear scale and 12 in the non-linear table. Code 0 gives 0 either way
  // and is replaced by 2, which keeps 0 free to mean that no weights are built.
  const i32 scale = mpeg2_ && q_scale_type_ ? kNonLinearQuantiserScale[code & 31]
                                            : static_cast<i32>(code & 31) * 2;
  quantiser_scale_ = scale == 0 ? 2 : scale;
  if (quantiser_scale_ != weights_scale_) {
    // The matrices and the scan order stay for the whole picture, whose start sets weights_scale_
    // to 0, which no quantiser scale is.
    const u8* scan = mpeg2_ && alternate_scan_ ? kAlternateScan.data() : kZigzagScan.data();
    BuildCoefficientWeights(scan, intra_matrix_.data(), quantiser_scale_, intra_weights_);
    BuildCoefficientWeights(scan, non_intra_matrix_.data(), quantiser_scale_, non_intra_weights_);
    weights_scale_ = quantiser_scale_;
  }
}

void MpegVideoDecoder::ResetDcPredictors() {
  // Mid-grey at each precision: DecodeBlock multiplies by 1 << (3 - intra_dc_precision_), so the
  // result is 1024 whether this is 128 or 512.
  const i32 value = 128 << intra_dc_precision_;
  dc_predictor_[0] = dc_predictor_[1] = dc_predictor_[2] = value;
}

void MpegVideoDecoder::DecodeSlices(MpegBitReader& bits, const PictureContext& picture) {
  // DecodeSlice gives up on a bad code without a report; the search for the next start code is
  // where decoding picks up again.
  for (i32 code = SkipToStartCode(bits); code >= 0 && IsSlice(static_cast<u32>(code));
       code = SkipToStartCode(bits)) {
    DecodeSlice(bits, static_cast<u32>(code), picture);
  }
}

void MpegVideoDecoder::DecodeSlice(MpegBitReader& bits, u32 code, const PictureContext& picture) {
  i64 slice_row = code - 1;
  // Tall pictures have more rows than there are slice codes, so three more bits count groups of
  // 128 rows: code 3 with extra bits of 1 is row 2 + 128 = 130.
  if (mpeg2_ && height_ > 2800) slice_row += i64{bits.Read(3)} * 128;
  SetQuantiserScale(bits.Read(5));
  if (bits.ReadBit()) {
    bits.Skip(8);
    while (bits.ReadBit()) bits.Skip(8);
  }
  ResetDcPredictors();
  std::fill(&pmv_[0][0][0], &pmv_[0][0][0] + 8, 0);
  const i64 slice_start = slice_row * mb_columns_;
  // Starting one short of the slice makes an increment of 1 land on its first macroblock.
  i64 previous = slice_start - 1;
  u32 b_flags = 0;
  if (bits.overrun()) return;

  const bool frame = picture_structure_ == 3;
  const VlcTable& increments = MacroblockAddressIncrementTable();
  const VlcTable& types = MacroblockTypeTable(static_cast<i32>(picture_coding_type_));
  for (;;) {
    // Zeros this long lead up to a start code; no address increment begins with that many.
    if (bits.BitsLeft() == 0 || bits.Peek(23) == 0) return;
    i64 increment = 0;
    for (;;) {
      const MpegBitReader::Code increment_code = bits.Lookup(increments);
      if (increment_code.length == 0) return;
      if (increment_code.value == kMbStuffing) continue;
      if (increment_code.value == kMbEscape) {
        // Escapes add up: two of them and then a code of 6 advance by 72.
        increment += 33;
        continue;
      }
      increment += increment_code.value;
      break;
    }
    if (increment < 1) return;

    // A slice's first increment gives just its starting column, so nothing is skipped before it.
    // Later ones can leave a gap: from 10, an increment of 4 predicts 11, 12 and 13 and decodes
    // 14. P pictures clear the vectors; B pictures keep them, and b_flags carries the directions
    // last used.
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
      // In a frame picture with frame_pred_frame_dct_ set, 2 is implied and the stream holds no
      // bits for it.
      mb.motion_type = !frame ? bits.Read(2) : frame_pred_frame_dct_ ? 2 : bits.Read(2);
    }
    if (mpeg2_ && frame && !frame_pred_frame_dct_ && (mb.flags & (kMbIntra | kMbPattern))) {
      mb.field_dct = bits.ReadBit();
    }
    if (mb.flags & kMbQuant) SetQuantiserScale(bits.Read(5));

    u32 pattern;
    if (mb.flags & kMbIntra) {
      // An intra macroblock may still carry a vector. It goes into both copies of the predictor
      // for later macroblocks; no prediction is made from it here.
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
      // Intra macroblocks code all six blocks, so no pattern is read.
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
    // Block 0 is the top bit: pattern 60, binary 111100, codes the four luma blocks and neither
    // chroma block.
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
      // Rows are counted within the field and then doubled: mb.y = 1, n = 2 and parity 1 start at
      // row 2 x 24 + 1 = 49.
      first_row = 2 * (16 * mb.y + 8 * (n / 2)) + picture.parity;
      row_step = 2;
    } else if (mb.field_dct) {
      // Blocks 0 and 1 take the even rows of the macroblock's 16, and blocks 2 and 3 the odd ones.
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
  u32 rows = 8;  // all eight but at the foot of the plane
  if (first_row + 7 * row_step >= plane_height) {
    rows = 0;
    while (rows < 8 && first_row + rows * row_step < plane_height) ++rows;
  }
  IdctPlace(coefficients, plane + size_t{pitch} * first_row + column, size_t{pitch} * row_step,
            rows, intra, shape);
}

IdctShape MpegVideoDecoder::DecodeBlock(MpegBitReader& bits, int n, bool intra,
                                        i32 coefficients[64]) {
  std::fill(coefficients, coefficients + 64, 0);
  const int cc = n < 4 ? 0 : n - 3;
  CoefficientBlock block{coefficients};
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
      // A first bit of 0 marks a negative value: at size 3, 101 is 5 and 010 is 2 - 7 = -5.
      differential = d >> (bits_count - 1) ? d : d - ((1 << bits_count) - 1);
    }
    dc_predictor_[cc] += differential;
    const i32 dc = std::clamp(dc_predictor_[cc] * (1 << (3 - intra_dc_precision_)), -2048, 2047);
    coefficients[0] = dc;
    block.sum = dc;
    const VlcTable& table = mpeg2_ && intra_vlc_format_ ? DctTableOne() : DctTableZero();
    end = mpeg2_ ? DecodeCoefficients<true, true>(bits, table, 1, intra_weights_, block)
                 : DecodeCoefficients<true, false>(bits, table, 1, intra_weights_, block);
  } else {
    u32 index = 0;
    // As the first coefficient, a lone 1 stands for run 0, level 1, with its sign bit next. An end
    // of block cannot come first in a coded block, so 10 and 11 need not be told apart here as the
    // table does.
    if (bits.Peek(1)) {
      bits.Skip(1);
      const bool negative = bits.ReadBit();
      if (mpeg2_) {
        coefficients::Store<false, true>(non_intra_weights_, block, 0, 1, negative);
      } else {
        coefficients::Store<false, false>(non_intra_weights_, block, 0, 1, negative);
      }
      index = 1;
    }
    end = mpeg2_ ? DecodeCoefficients<false, true>(bits, DctTableZero(), index, non_intra_weights_,
                                                   block)
                 : DecodeCoefficients<false, false>(bits, DctTableZero(), index, non_intra_weights_,
                                                    block);
  }

  const bool dc_alone = end <= 1;  // nothing stored after scan position 0
  // Mismatch control of MPEG-2: an even coefficient sum is made odd through the lowest bit of the
  // last coefficient. A block with DC 16 alone thus gains a 1 at position 63, and the shape has to
  // say so.
  if (mpeg2_ && !(block.sum & 1)) {
    coefficients[63] ^= 1;
    return dc_alone ? IdctShape::kDcAndLast : IdctShape::kAny;
  }
  return dc_alone ? IdctShape::kDcOnly : IdctShape::kAny;
}

}  // namespace ps2host
