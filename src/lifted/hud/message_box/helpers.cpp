// Small helpers of the screens: an eased move, a digit's place on its sheet, a countdown and a
// random value between two bounds.
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"

namespace lifted {
namespace {

constexpr F32 kDigitWidth = 0.125f;  // Eight cells to the sheet's width.
constexpr F32 kUpperRowTop = 0.0f;
constexpr F32 kUpperRowBottom = 0.375f;
constexpr F32 kLowerRowTop = 0.5f;
constexpr F32 kLowerRowBottom = 0.875f;

constexpr i32 kReloadStep = 2;
constexpr i32 kSlowReloadStep = 6;
constexpr i32 kReloadShownFor = 60;

constexpr i32 kRandomSteps = 127;
constexpr F32 kLastRandomStep = 127.0f;

}  // namespace

void SineEasePoint::Body(Ptr<EaseMove> move) {
  if (move->step < move->steps) {
    const F32 angle = ToFloat(move->step) * EasePhaseSpan / ToFloat(move->steps);
    const F32 s = FloatSine(angle);
    move->y = Trunc(ToFloat(move->start_y) + (ToFloat(move->end_y) - ToFloat(move->start_y)) * s);
    move->x = Trunc(ToFloat(move->start_x) + (ToFloat(move->end_x) - ToFloat(move->start_x)) * s);
  } else {
    move->x = move->end_x;
    move->y = move->end_y;
  }
}

// Past '9' the columns go on, off the sheet; the rows are kept.
i32 SetDigitGlyphTexCoords::Body(Ptr<TexCoordPair> coordinates, i32 character) {
  const i32 digit = (character & 0xFF) - '0';
  const bool lower_row = digit == 8 || digit == 9;
  if (static_cast<u32>(digit) < 8) {
    coordinates->t0 = kUpperRowTop;
    coordinates->t1 = kUpperRowBottom;
  }
  if (lower_row) {
    coordinates->t0 = kLowerRowTop;
    coordinates->t1 = kLowerRowBottom;
  }
  const F32 left = ToFloat(digit) * kDigitWidth;
  coordinates->s0 = left;
  coordinates->s1 = left + kDigitWidth;
  return lower_row ? 1 : 0;
}

i32 StepReloadCountdown::Body(i32 fast) {
  const i16 count =
      static_cast<i16>(GameModeFlags->reload_count - (fast == 0 ? kSlowReloadStep : kReloadStep));
  GameModeFlags->reload_count = count;
  if (GameModeFlags->reload_count < 1) GameModeFlags->reload_count = GameModeFlags->reload_value;
  ReloadShownFrames = kReloadShownFor;
  return kReloadShownFor;
}

// One of 128 evenly spaced values from `low` to `high`; equal bounds draw no number.
F32 RandomFloatInRangeCoarse::Body(F32 low, F32 high) {
  const F32 range = high - low;
  if (range == 0.0f) return low;
  const F32 step = ToFloat(RandomNext() & kRandomSteps);
  return low + step * range / kLastRandomStep;
}

}  // namespace lifted
