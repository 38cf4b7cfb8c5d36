/*
 * Builds each sound offline from a recipe of clicks and tones. The recipe's length sizes a stereo
 * track in double precision, each part adds its wave to its own stretch of that track, and the sum
 * is then scaled to the recipe's peak and interleaved as floats. Since the scaling comes last, the
 * levels in a recipe matter only relative to one another.
 */
#include "ui/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gv2::ui {
namespace {

constexpr double kPi = std::numbers::pi;

// Times are in seconds. A glide or a decay is the time constant of an exponential.

// A fast downward chirp, the same on both channels.
struct UiClickParams {
  double start, from_hz, to_hz, level, decay;
};

// A fundamental with its octave and a bell-like partial.
struct UiToneParams {
  double start, length;
  double from_hz, to_hz, glide;
  double level, decay, attack;
  double octave, octave_decay;  // Both relative to the fundamental's.
  // The ratio multiplies the gliding pitch and the strength is relative to `level`, but this decay
  // is in seconds, unlike the octave's, which is a factor.
  double partial_ratio, partial, partial_decay;
  double pan;     // From -1, left, to 1, right.
  double detune;  // The hertz between the two channels.
};

struct Recipe {
  double length = 0;
  // The absolute value that the loudest sample gets in the finished sound.
  double peak = 0;
  std::vector<UiClickParams> clicks;
  std::vector<UiToneParams> tones;
};

// clang-format off
Recipe RecipeOf(UiSound sound) {
  switch (sound) {
    case UiSound::Move:
      return {0.036, 0.70,
        {{0, 3800, 1550, 0.36, 0.0012}},
        {{0, 0.036, 1190, 1046.5, 0.0028, 0.8, 0.0088, 0.0008, 0.22, 0.45, 2.76, 0.1, 0.0038, 0, 2.0}}};
    case UiSound::Adjust:
      return {0.034, 0.68,
        {{0, 4400, 1950, 0.34, 0.0011}},
        {{0, 0.034, 1540, 1396.9, 0.0025, 0.78, 0.0092, 0.0008, 0.24, 0.45, 2.5, 0.12, 0.004, 0, 2.5}}};
    case UiSound::Page:
      return {0.072, 0.74,
        {{0, 3200, 1300, 0.24, 0.0014},
         {0.022, 3900, 1700, 0.22, 0.0012}},
        {{0, 0.04, 960, 880, 0.003, 0.55, 0.012, 0.001, 0.22, 0.55, 2.756, 0.1, 0.005, -0.15, 1.8},
         {0.022, 0.05, 1410, 1318.5, 0.003, 0.8, 0.017, 0.001, 0.26, 0.55, 2.756, 0.14, 0.006, 0.15, 1.8}}};
    case UiSound::Confirm:
      return {0.105, 0.80,
        {{0, 3800, 1600, 0.28, 0.0014},
         {0.03, 4500, 2000, 0.22, 0.0012}},
        {{0, 0.052, 1140, 1046.5, 0.003, 0.65, 0.015, 0.001, 0.3, 0.55, 2.76, 0.15, 0.006, -0.08, 1.8},
         {0.03, 0.075, 1660, 1568, 0.0035, 0.9, 0.024, 0.001, 0.28, 0.55, 2.5, 0.16, 0.008, 0.08, 1.8}}};
    case UiSound::Back:
      return {0.092, 0.72,
        {{0, 2900, 1150, 0.22, 0.0014}},
        {{0, 0.044, 1220, 1174.7, 0.003, 0.58, 0.013, 0.0012, 0.18, 0.55, 2.756, 0.06, 0.004, 0.08, 1.8},
         {0.028, 0.064, 830, 784, 0.004, 0.78, 0.022, 0.0015, 0.15, 0.55, 2.756, 0.05, 0.005, -0.08, 1.8}}};
    case UiSound::Denied:
      return {0.135, 0.72,
        {{0, 1750, 680, 0.18, 0.0018},
         {0.056, 1750, 680, 0.18, 0.0018}},
        {{0, 0.055, 290, 260, 0.004, 0.7, 0.017, 0.0015, 0.32, 0.7, 1.414, 0.2, 0.014, 0, 1.2},
         {0, 0.055, 345.1, 309.4, 0.004, 0.38, 0.015, 0.0015, 0.18, 0.55, 2.756, 0, 0.0055, 0, 1.5},
         {0.056, 0.055, 240, 215, 0.004, 0.7, 0.017, 0.0015, 0.32, 0.7, 1.414, 0.2, 0.014, 0, 1.2},
         {0.056, 0.055, 285.6, 255.85, 0.004, 0.38, 0.015, 0.0015, 0.18, 0.55, 2.756, 0, 0.0055, 0, 1.5}}};
    case UiSound::Launch:
      return {0.25, 0.84,
        {{0, 3400, 1300, 0.24, 0.0016},
         {0.042, 4000, 1750, 0.22, 0.0013},
         {0.084, 4800, 2100, 0.26, 0.0012}},
        {{0, 0.12, 135, 261.63, 0.055, 0.36, 0.055, 0.004, 0.18, 0.55, 2.756, 0, 0.0055, 0, 0.8},
         {0, 0.085, 550, 523.25, 0.004, 0.58, 0.026, 0.0012, 0.28, 0.55, 2.76, 0.12, 0.009, -0.16, 1.8},
         {0.042, 0.095, 820, 783.99, 0.004, 0.68, 0.032, 0.0012, 0.28, 0.55, 2.76, 0.14, 0.01, 0.16, 1.8},
         {0.084, 0.166, 1095, 1046.5, 0.004, 0.85, 0.052, 0.0012, 0.3, 0.55, 2.5, 0.18, 0.014, -0.05, 2.8},
         {0.084, 0.166, 1620, 1567.98, 0.004, 0.52, 0.046, 0.0015, 0.18, 0.55, 2.756, 0.1, 0.012, 0.05, 3.2}}};
  }
  // A length of 0 gives a track without frames, which comes out as an empty list of samples.
  return {};
}
// clang-format on

struct Frame {
  double left = 0;
  double right = 0;
};
using Track = std::vector<Frame>;

size_t FramesIn(double seconds) {
  // Rounded, as a product that falls just short of a whole number would lose a frame if it were
  // cut: 0.036 s is 1728 frames.
  return static_cast<size_t>(std::lround(seconds * kUiSampleRate));
}

// A raised cosine from 0 to 1 over `length`.
double Rise(double t, double length) {
  return t <= 0 ? 0 : t >= length ? 1 : 0.5 - 0.5 * std::cos(kPi * t / length);
}

double Glide(double from_hz, double to_hz, double t, double glide) {
  // After one `glide` about 37% of the way is left: from 1190 to 1046.5 Hz with 0.0028, the pitch
  // is near 1099 Hz after 2.8 ms. Without a glide the pitch is `to_hz` from the start, which also
  // avoids a division by zero.
  return glide > 0 ? to_hz + (from_hz - to_hz) * std::exp(-t / glide) : to_hz;
}

// Radians for one sample. Callers add these up rather than multiply the pitch by the time, so that
// the wave stays continuous while the pitch moves.
double PhaseStep(double hz) { return 2 * kPi * hz / kUiSampleRate; }

// Adds sample(t) to each frame of the stretch that the track has room for.
template <class Sample>
void AddStretch(Track& track, double start, double length, Sample sample) {
  const size_t first = FramesIn(start);
  // A stretch that starts past the track's end leaves the loop without a pass. Frames are visited
  // in order, once each, which the callers need because their lambdas carry the phase from one
  // call to the next.
  const size_t end = std::min(track.size(), first + FramesIn(length));
  for (size_t i = first; i < end; ++i) {
    const Frame frame = sample(static_cast<double>(i - first) / kUiSampleRate);
    track[i].left += frame.left;
    track[i].right += frame.right;
  }
}

void AddUiClick(Track& track, const UiClickParams& click) {
  // After five decays under 1% of the level is left. The floor of 5 ms matters only for decays
  // shorter than 1 ms.
  const double length = std::max(5 * click.decay, 0.005);
  double phase = 0;
  AddStretch(track, click.start, length, [&](double t) {
    phase += PhaseStep(Glide(click.from_hz, click.to_hz, t, 0.85 * click.decay));
    // The short rise and the fade over the last 1.2 ms keep the chirp from starting or stopping
    // with a jump.
    const double envelope =
        Rise(t, 0.00035) * std::exp(-t / click.decay) * Rise(length - t, 0.0012);
    // The weights add up to 1. The overtone lies a little under the octave, so it drifts against
    // the fundamental instead of locking to it.
    const double value =
        envelope * click.level * (0.75 * std::sin(phase) + 0.25 * std::sin(1.97 * phase));
    return Frame{value, value};
  });
}

void AddUiTone(Track& track, const UiToneParams& tone) {
  // The fade at the end takes 22% of the tone but at most 5 ms, a limit that tones longer than
  // about 23 ms reach.
  const double release_length = std::min(0.22 * tone.length, 0.005);
  // Maps -1 to 1 onto 0 to a quarter turn. The cosine and the sine of it then weigh left and right
  // with a constant sum of squares, so panning keeps the power.
  const double pan_angle = (tone.pan + 1) * kPi / 4;
  // Makes up for the centre, where both weights are 0.707: a tone with pan 0 gets its plain level
  // on each side.
  const double level = tone.level * std::numbers::sqrt2;
  double left_phase = 0;
  double right_phase = 0;
  double partial_phase = 0;
  AddStretch(track, tone.start, tone.length, [&](double t) {
    const double hz = Glide(tone.from_hz, tone.to_hz, t, tone.glide);
    // The detuning is split evenly: 2 Hz puts the left channel 1 Hz below the pitch and the right
    // 1 Hz above it.
    left_phase += PhaseStep(hz - tone.detune / 2);
    right_phase += PhaseStep(hz + tone.detune / 2);
    // Kept once for both channels, so the partial is not detuned; the shift of 0.35 radians on the
    // right sets its sides apart instead.
    partial_phase += PhaseStep(hz * tone.partial_ratio);

    const double release = Rise(tone.length - t, release_length);
    const double gate = release * Rise(t, tone.attack);
    const double fundamental = gate * std::exp(-t / tone.decay);
    // The octave's decay is a product: 0.0088 s times 0.45 is about 0.004 s, so it dies away
    // before the fundamental does.
    const double octave = gate * std::exp(-t / (tone.decay * tone.octave_decay)) * tone.octave;
    // Has a rise of its own in place of the tone's attack, but shares the release, so that it too
    // reaches zero at the end.
    const double partial =
        release * Rise(t, 0.0006) * std::exp(-t / tone.partial_decay) * tone.partial;
    const auto channel = [&](double phase, double partial_shift) {
      return level * (fundamental * std::sin(phase) + octave * std::sin(2 * phase) +
                      partial * std::sin(partial_phase + partial_shift));
    };
    return Frame{channel(left_phase, 0) * std::cos(pan_angle),
                 channel(right_phase, 0.35) * std::sin(pan_angle)};
  });
}

std::vector<float> NormalizeUiSound(Track track, double peak) {
  // An empty track has no first and last frame to silence below.
  if (track.empty()) return {};
  double loudest = 0;
  for (const Frame& frame : track) {
    // Both channels share one maximum, and so one scale, which keeps the balance that the panning
    // set.
    loudest = std::max({loudest, std::abs(frame.left), std::abs(frame.right)});
  }
  // A loudest sample of 1.4 with a peak of 0.70 halves everything. A track that is practically
  // silent becomes zeros instead of being divided by almost nothing.
  const double scale = loudest > 0.000001 ? peak / loudest : 0;
  track.front() = track.back() = Frame{};

  std::vector<float> samples;
  samples.reserve(track.size() * kUiChannels);
  for (const Frame& frame : track) {
    samples.push_back(static_cast<float>(frame.left * scale));
    samples.push_back(static_cast<float>(frame.right * scale));
  }
  return samples;
}

}  // namespace

std::vector<float> SynthUiSound(UiSound sound) {
  const Recipe recipe = RecipeOf(sound);
  Track track(FramesIn(recipe.length));
  for (const UiClickParams& click : recipe.clicks) AddUiClick(track, click);
  for (const UiToneParams& tone : recipe.tones) AddUiTone(track, tone);
  return NormalizeUiSound(std::move(track), recipe.peak);
}

}  // namespace gv2::ui
