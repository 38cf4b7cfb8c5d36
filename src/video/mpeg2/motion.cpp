// Motion vectors and the predictions that they make.
#include "video/mpeg2/decoder.h"

namespace ps2host {
namespace {

// Rows one apart, from row 0. PredictFrom takes the step of 1 as the mark of a frame prediction.
constexpr RowPattern kFrameRows{1, 0};

// The bits 0, 10 and 11 give 0, 1 and -1.
i32 ReadDmvector(MpegBitReader& bits) {
  if (!bits.ReadBit()) return 0;
  return bits.ReadBit() ? -1 : 1;
}

}  // namespace

// Adds a coded difference to the predictor and wraps the sum into the range of f_code. With f_code
// 3, code 5 and residual 2, delta is (4 << 2) + 2 + 1 = 19; a predictor of 50 gives 69, which is
// above 63 and wraps to -59. An unreadable code returns the predictor and leaves it as it was.
i32 DecodeMotionComponent(MpegBitReader& bits, i32& predictor, u32 f_code, bool full_pel,
                          bool field_vertical) {
  const MpegBitReader::Code code = bits.Lookup(MotionCodeTable());
  if (code.length == 0 || bits.overrun()) return predictor;
  const u32 r_size = f_code > 0 ? f_code - 1 : 0;
  i32 delta = 0;
  if (code.value != 0) {
    const bool negative = bits.ReadBit();
    if (f_code > 1) {
      const i32 residual = static_cast<i32>(bits.Read(r_size));
      delta = ((code.value - 1) << r_size) + residual + 1;
    } else {
      delta = code.value;
    }
    if (negative) delta = -delta;
  }
  // Predictors stay in frame rows, while a field vector counts field rows: a predictor of 10
  // predicts 5, and a result of 7 is stored as 14.
  const i32 prediction = field_vertical ? predictor >> 1 : predictor;
  i32 v = prediction + delta;
  const i32 low = -(16 << r_size), high = (16 << r_size) - 1;
  if (v < low) v += 32 << r_size;
  if (v > high) v -= 32 << r_size;
  predictor = field_vertical ? v * 2 : v;
  // Only the result is doubled; the predictor stays in whole samples for the next vector.
  return full_pel ? v * 2 : v;
}

// The stream interleaves each component with its small correction, so the order of these four
// reads is fixed. Both vector predictors end up equal, as after any single vector.
MpegVideoDecoder::DualPrime MpegVideoDecoder::DecodeDualPrimeVector(MpegBitReader& bits,
                                                                    bool field_vertical) {
  DualPrime v{};
  v.x = DecodeMotionComponent(bits, pmv_[0][0][0], f_code_[0][0], false, false);
  v.dx = ReadDmvector(bits);
  v.y = DecodeMotionComponent(bits, pmv_[0][0][1], f_code_[0][1], false, field_vertical);
  v.dy = ReadDmvector(bits);
  pmv_[1][0][0] = pmv_[0][0][0];
  pmv_[1][0][1] = pmv_[0][0][1];
  return v;
}

const MpegPictureBuffer& MpegVideoDecoder::ReferenceField(const PictureContext& picture,
                                                          int direction, u32 field) const {
  // The second field of a P frame finds its opposite-parity reference in the frame being decoded;
  // the same-parity field still comes from the older frame.
  if (direction == 0 && picture.second_field && picture_coding_type_ == 2 &&
      field != picture.parity) {
    return *picture.target;  // the first field of this frame
  }
  return direction == 0 ? *picture.forward : *picture.backward;
}

void MpegVideoDecoder::PredictFrom(const PictureContext& picture, int direction,
                                   const Macroblock& mb, i32 y0, u32 rows, i32 mvx, i32 mvy,
                                   u32 source_field, RowPattern destination, bool average) {
  // A frame prediction ignores `source_field`. Otherwise source and destination both step two
  // rows, and y0 and rows count rows of one field.
  const bool frame_prediction = destination.step == 1;
  const MpegPictureBuffer& reference = picture_structure_ == 3
                                           ? (direction == 0 ? *picture.forward : *picture.backward)
                                           : ReferenceField(picture, direction, source_field);
  const RowPattern source = frame_prediction ? kFrameRows : RowPattern{2, source_field};
  reference.PredictMacroblock(*picture.target, mb.x, y0, rows, mvx, mvy, source, destination,
                              average);
}

void MpegVideoDecoder::PredictZero(const PictureContext& picture, const Macroblock& mb) {
  if (picture_structure_ == 3) {
    PredictFrom(picture, 0, mb, static_cast<i32>(16 * mb.y), 16, 0, 0, 0, kFrameRows, false);
  } else {
    PredictFrom(picture, 0, mb, static_cast<i32>(16 * mb.y), 16, 0, 0, picture.parity,
                {2, picture.parity}, false);
  }
}

// Nothing is read from the stream here. A P picture takes a zero vector; a B picture reuses the
// vectors left in pmv_ and the directions in `b_flags`. With 45 columns, address 100 is x 10, y 2.
void MpegVideoDecoder::PredictSkipped(const PictureContext& picture, u32 address, u32 b_flags) {
  Macroblock mb;
  mb.x = address % mb_columns_;
  mb.y = address / mb_columns_;
  if (picture_coding_type_ == 2) {
    PredictZero(picture, mb);
    return;
  }
  if (picture_coding_type_ != 3) return;
  const bool frame = picture_structure_ == 3;
  const RowPattern destination = frame ? kFrameRows : RowPattern{2, picture.parity};
  bool predicted = false;
  for (int s = 0; s < 2; ++s) {
    if (!(b_flags & (s == 0 ? kMbForward : kMbBackward))) continue;
    PredictFrom(picture, s, mb, static_cast<i32>(16 * mb.y), 16, pmv_[0][s][0], pmv_[0][s][1],
                picture.parity, destination, predicted);
    predicted = true;
  }
}

// Reads all vectors before predicting, because the stream orders them by direction first, while
// prediction goes by part of the macroblock and combines the directions within it.
void MpegVideoDecoder::DecodeMotion(MpegBitReader& bits, const PictureContext& picture,
                                    const Macroblock& mb) {
  const bool frame = picture_structure_ == 3;
  const bool directions[2] = {(mb.flags & kMbForward) != 0, (mb.flags & kMbBackward) != 0};
  const bool full_pel[2] = {!mpeg2_ && full_pel_forward_, !mpeg2_ && full_pel_backward_};
  const u32 type = mb.motion_type == 0 ? 3 : mb.motion_type;

  if (type == 3) {
    if (!directions[0]) return;
    const DualPrime v = DecodeDualPrimeVector(bits, frame);
    PredictDualPrime(picture, mb, v);
    return;
  }

  i32 vectors[2][2][2] = {};  // [r][s][t], as used for prediction
  u32 select[2][2] = {};
  // The type numbers depend on the picture structure: two vectors mean field prediction (1) in a
  // frame picture, but 16 x 8 prediction (2) in a field picture.
  const bool two_vectors = frame ? type == 1 : type == 2;
  for (int s = 0; s < 2; ++s) {
    if (!directions[s]) continue;
    if (!two_vectors) {
      if (!frame) select[0][s] = bits.Read(1);
      for (int t = 0; t < 2; ++t) {
        vectors[0][s][t] =
            DecodeMotionComponent(bits, pmv_[0][s][t], f_code_[s][t], full_pel[s], false);
      }
      // The second predictor follows the first, so that a later macroblock with two vectors starts
      // both from this one.
      pmv_[1][s][0] = pmv_[0][s][0];
      pmv_[1][s][1] = pmv_[0][s][1];
      continue;
    }
    for (int r = 0; r < 2; ++r) {
      select[r][s] = bits.Read(1);
      for (int t = 0; t < 2; ++t) {
        vectors[r][s][t] =
            DecodeMotionComponent(bits, pmv_[r][s][t], f_code_[s][t], false, frame && t == 1);
      }
    }
  }

  const u32 parity = picture.parity;
  for (int r = 0; r < (two_vectors ? 2 : 1); ++r) {
    // Starts afresh for each part: its first direction overwrites the target and the second is
    // averaged with it.
    bool predicted = false;
    for (int s = 0; s < 2; ++s) {
      if (!directions[s]) continue;
      const i32 mvx = vectors[r][s][0], mvy = vectors[r][s][1];
      if (frame && type == 2) {
        PredictFrom(picture, s, mb, static_cast<i32>(16 * mb.y), 16, mvx, mvy, 0, kFrameRows,
                    predicted);
      } else if (frame) {  // one field of the macroblock per vector
        // Rows count within one field: macroblock row 5 starts at frame row 80, which is row 40 of
        // either field.
        PredictFrom(picture, s, mb, static_cast<i32>(8 * mb.y), 8, mvx, mvy, select[r][s],
                    {2, static_cast<u32>(r)}, predicted);
      } else if (type == 1) {
        PredictFrom(picture, s, mb, static_cast<i32>(16 * mb.y), 16, mvx, mvy, select[0][s],
                    {2, parity}, predicted);
      } else {  // 16 x 8
        PredictFrom(picture, s, mb, static_cast<i32>(16 * mb.y + 8 * r), 8, mvx, mvy, select[r][s],
                    {2, parity}, predicted);
      }
      predicted = true;
    }
  }
}

void MpegVideoDecoder::PredictDualPrime(const PictureContext& picture, const Macroblock& mb,
                                        const DualPrime& v) {
  // Scales the vector by m / 2, with halves rounded away from zero: with m = 1, 3 gives 2 and -3
  // gives -2. Then `e` makes up for the vertical offset between the fields, and the stream's
  // correction is added.
  const auto opposite = [&](i32 m, i32 e) {
    const i32 x = ((v.x * m + (v.x > 0 ? 1 : 0)) >> 1) + v.dx;
    const i32 y = ((v.y * m + (v.y > 0 ? 1 : 0)) >> 1) + e + v.dy;
    return std::pair{x, y};
  };
  if (picture_structure_ == 3) {
    const i32 y0 = static_cast<i32>(8 * mb.y);
    for (u32 field = 0; field < 2; ++field) {
      // m is the distance to the opposite-parity field in field periods. With the top field first,
      // the top field is 1 after the previous bottom field, and the bottom field is 3 after the
      // previous top field.
      const i32 m = field == 0 ? (top_field_first_ ? 1 : 3) : (top_field_first_ ? 3 : 1);
      const auto [ox, oy] = opposite(m, field == 0 ? -1 : 1);
      PredictFrom(picture, 0, mb, y0, 8, v.x, v.y, field, {2, field}, false);
      PredictFrom(picture, 0, mb, y0, 8, ox, oy, 1 - field, {2, field}, true);
    }
    return;
  }
  const u32 parity = picture.parity;
  // In a field picture the nearest opposite-parity field is one period back, so m is 1.
  const auto [ox, oy] = opposite(1, parity == 0 ? -1 : 1);
  const i32 y0 = static_cast<i32>(16 * mb.y);
  PredictFrom(picture, 0, mb, y0, 16, v.x, v.y, parity, {2, parity}, false);
  PredictFrom(picture, 0, mb, y0, 16, ox, oy, 1 - parity, {2, parity}, true);
}

}  // namespace ps2host
