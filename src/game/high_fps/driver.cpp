/*
 * Decides how often pictures are drawn and where each one lies between two game steps.
 * HighFpsBeginPicture counts a picture and, when blanks set the pace, works out its place t;
 * HighFpsDrivePicture compares the wanted rate with the one in force, switches or ramps, and has
 * the engine blend guest memory; HighFpsStepsDue then says how many steps precede the next
 * picture. They share the one record behind S(). SwitchTo and StopHighFps reset the pacing and
 * forget the captured matrices, while ramp stages keep both. HighFpsBlankWatchdog ends the mode
 * when blank waits go on without a new picture.
 */
#include "game/high_fps/driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/timing.h"
#include "game/high_fps/interpolation.h"
#include "gpu/display/window/window.h"

namespace gv2 {
namespace {

// At a scale of 1 a step lasts 1e9 / 59.94125756758377 ns, about 16.683 ms, although the nominal
// picture rates are counted from 60.
constexpr double kFieldsPerSecond = 59.94125756758377;
constexpr double kUnlockedWanted = -1;

// A negative ramp_ms means that no ramp length was given. `from` is the blank count below which
// the base rate stays in force.
struct Switches {
  std::optional<std::string> frame_rate;
  u64 from = 0;
  double ramp_ms = -1;
  bool blend = true;
};

// The driver's one record.
struct HighFpsState {
  HighFpsConfig config;
  HighFpsOutputs out;
  u64 picture_count = 0;
  i64 last_picture_time = 0;
  u32 prev_step = 0;
  bool have_prev_step = false;
  u32 ticks = 1;
  u32 blanks = 1;
  // How far the last picture lay before the latest step, in steps, from 0 up to but not including
  // 1; t is 1 minus this when blanks are counted.
  double blank_fraction = 0;
  double steps_per_blank = 1;
  // Starts at 1 so that the first blank, at one step a blank, gives 1 + 1 = 2: one step due and 1
  // carried on.
  double step_accumulator = 1;
  u64 last_pace_time = 0;
  // Clock time at which the current stretch between two steps began, for unlocked pictures; 0
  // means unknown.
  u64 step_start = 0;
  std::atomic<i32> blanks_since_picture{0};
  i32 diff_count = 0;
  // Starts above the default stallLimit of 8, so the base rate holds until a first picture has
  // been counted.
  i32 stall_count = 99;
  u64 last_seen_picture = 0;
  // Where the running ramp is heading; 0 when none runs.
  double ramp_target = 0;
  i32 ramp_stage = 1;
  bool ramp_starting = false;
  i64 ramp_stage_time = 0;
  i64 rate_change_time = 0;
  u64 ramp_late_mark = 0;
  // Highest rate allowed after too many late pictures; 0 for no cap.
  double late_cap = 0;
  i32 late_window_pictures = 0;
  i32 late_windows = 0;
  u64 late_mark = 0;
  std::optional<Switches> switches;
};

HighFpsState& S() {
  static HighFpsState state;
  return state;
}

// The leading unsigned decimal number of a text; 0 when there is none.
u64 LeadingCount(const std::string& text) {
  u64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<u64>(c - '0');
  }
  return value;
}

// The leading decimal number of a text, with an optional sign and fraction; 0 when there is none.
// Exponents, hexadecimal and words such as "inf" are no decimal numbers.
double LeadingDecimal(const std::string& text) {
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // "-12.5x" gives 12, then 12 + 5 * 0.1, and is negated to -12.5; "1e3" gives 1.
  double value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double unit = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, unit /= 10) {
      value += (text[i] - '0') * unit;
    }
  }
  return negative ? -value : value;
}

// These switches count whenever the variable exists, whatever it holds, and are read once.
const Switches& GetSwitches() {
  HighFpsState& s = S();
  if (!s.switches) {
    Switches sw;
    sw.frame_rate = ps2host::SwitchText("PS2HOST_FRAME_RATE");
    // The variable hides the setting even when it holds no number; `from` is then 0.
    if (const std::optional<std::string> from = ps2host::SwitchText("PS2HOST_HIGH_FPS_FROM")) {
      sw.from = LeadingCount(*from);
    } else {
      sw.from = LeadingCount(ps2host::Settings::Get("high_fps_from", ""));
    }
    if (const std::optional<std::string> ramp = ps2host::SwitchText("PS2HOST_HIGH_FPS_RAMP")) {
      // Clamped because a value below 0 stands for a missing switch; 0 turns the ramp off.
      sw.ramp_ms = std::max(LeadingDecimal(*ramp), 0.0);
    }
    sw.blend = !ps2host::SwitchPresent("PS2HOST_HIGH_FPS_NO_BLEND");
    s.switches = sw;
  }
  return *s.switches;
}

i64 MonotonicNow() { return static_cast<i64>(ps2host::MonotonicNanoseconds()); }
bool Virtual() { return ps2host::VirtualClockActive(); }
double Base() { return 60 * S().config.scale; }
double StepNs() { return 1e9 / (S().config.scale * kFieldsPerSecond); }
bool On() { return S().out.rate > 0 || S().out.unlocked; }
u64 LatePresents() { return ps2host::LatePresentCount(); }

void Drain() {
  if (Virtual()) return;
  if (const auto& drain = GetHighFpsHooks().drain) drain();
}

// The exchange returns the old multiplier, so the drain runs once on the way down from 2 or more,
// not on repeated calls with 1.
void SetMultiplier(u32 multiplier) {
  if (ps2host::VblankMultiplier().exchange(multiplier) >= 2 && multiplier < 2) Drain();
}

// Signals the wake word on a change in either direction, but drains only when unlocked pacing
// ends.
void SetUnlockedPacing(bool on) {
  const bool was = ps2host::UnlockedPacing().exchange(on);
  if (was != on) ps2host::PacingWakeWord().Signal();
  if (was && !on) Drain();
}

// Makes the next picture count as one step whatever its step number, and keeps clock pacing from
// measuring across the gap.
void ForgetPacing() {
  HighFpsState& s = S();
  s.step_accumulator = 1.0;
  s.last_pace_time = 0;
  s.step_start = 0;
  s.blank_fraction = 0;
  s.have_prev_step = false;
}

// Rates near a multiple of 60 use the blank multiplier, others a period of their own. 119 gives k
// = 2 and is 1 away from 120, less than k, so it runs as 120 with scale / 2 steps a blank. 144
// also gives k = 2 but is 24 away, so the period becomes 6,944,444 ns.
void SetPictureRate(double rate) {
  HighFpsState& s = S();
  const u32 k = std::max<u32>(static_cast<u32>(rate / 60 + 0.5), 1);
  if (static_cast<double>(k) > std::abs(rate - 60.0 * k)) {
    ps2host::VblankPeriodOverride() = 0;
    SetMultiplier(k);
    s.steps_per_blank = s.config.scale / k;
  } else {
    SetMultiplier(1);
    ps2host::VblankPeriodOverride() = rate > 1 ? static_cast<i64>(1e9 / rate + 0.5) : 0;
    s.steps_per_blank = s.config.scale * kFieldsPerSecond / rate;
  }
}

// Milliseconds, 0 for a direct change. The virtual clock overrules the switch, and the switch
// overrules the display's boost state.
double RampMs() {
  if (Virtual()) return 0;
  if (GetSwitches().ramp_ms >= 0) return GetSwitches().ramp_ms;
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  return display != nullptr && display->BoostActive() ? 0 : 600;
}

// The rate that the setting asks for; kUnlockedWanted for no limit.
double WantedRate() {
  HighFpsState& s = S();
  // Counts passes without a new picture, so this function must run once a pass; a second call
  // would look like a stall.
  s.stall_count = s.picture_count == s.last_seen_picture ? s.stall_count + 1 : 0;
  s.last_seen_picture = s.picture_count;
  const double base = Base();
  if (s.stall_count > s.config.stallLimit) {
    s.late_cap = 0;
    return base;
  }
  if (ps2host::VblankCount() < GetSwitches().from) return base;
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  if (display != nullptr && display->IsMinimized()) return base;
  if (display == nullptr) {
    const auto& window = ps2host::GetWindowState().gdiWindow;
    if (window != nullptr && window->IsMinimized()) return base;
  }

  const std::string text =
      GetSwitches().frame_rate.value_or(ps2host::Settings::Get("frame_rate", s.config.defaultRate));
  if (text == "unlimited" || text == "unlocked" || text == "uncapped") return kUnlockedWanted;
  double wanted = base;
  if (text == "display") {
    double refresh = display != nullptr ? display->RefreshRate() : 0;
    // With "vrr" set, 144 becomes floor(139.68) = 139, which keeps the rate below the refresh
    // rate.
    if (ps2host::Settings::GetBool("vrr", false)) refresh = std::floor(refresh * 0.97);
    if (refresh >= 1.5 * base) wanted = std::min(refresh, 240.0);
  } else {
    const double value = LeadingDecimal(text);
    if (value >= 1.5 * base) wanted = std::min(value, 1000.0);
  }
  if (s.late_cap > 0 && s.late_cap < wanted) wanted = s.late_cap;
  return wanted;
}

// Undoes the blended writes first, then clears the history, so that nothing captured at the old
// rate is blended at the new one.
void SwitchTo(double wanted) {
  HighFpsState& s = S();
  s.diff_count = 0;
  HighFpsRestoreWrites();
  ForgetHighFpsMatrices();
  ForgetPacing();
  s.late_window_pictures = 0;
  s.late_windows = 0;
  const double base = Base();
  if (wanted == kUnlockedWanted) {
    ps2host::Log("[high fps] unlocked pictures a second");
    s.ramp_target = 0;
    s.out.unlocked = true;
    s.out.rate = 0;
    // Used when the virtual clock makes unlocked pictures count blanks: four blanks make one
    // field.
    s.steps_per_blank = s.config.scale * 0.25;
    s.last_picture_time = MonotonicNow();
    SetMultiplier(1);
    ps2host::VblankPeriodOverride() = 0;
    SetUnlockedPacing(true);
    return;
  }
  ps2host::Log("[high fps] %.0f pictures a second", wanted);
  if (wanted > base) {
    // Ramps only when coming from the base rate; a change between two high rates, or from
    // unlocked, is made at once.
    const bool ramping = s.config.adaptive && !s.out.unlocked && s.out.rate <= 0 && RampMs() > 0;
    s.out.unlocked = false;
    SetUnlockedPacing(false);
    s.ramp_target = ramping ? wanted : 0;
    s.rate_change_time = MonotonicNow();
    s.ramp_starting = ramping;
    // From 60 to 240 the first stage is 60 + 180 / 8 = 82.5.
    const double rate = ramping ? base + (wanted - base) * 0.125 : wanted;
    s.out.rate = rate;
    SetPictureRate(rate);
    return;
  }
  s.out.unlocked = false;
  s.ramp_target = 0;
  s.out.rate = 0;
  s.steps_per_blank = 1.0;
  SetUnlockedPacing(false);
  ps2host::VblankPeriodOverride() = 0;
  SetMultiplier(1);
}

// Climbs in eighths of the way to the target. With a length of 600 ms a stage lasts at least 75 ms
// and is repeated if a present was late in it; after 8 * 600 ms the target is taken regardless.
void Ramp() {
  HighFpsState& s = S();
  if (!s.config.adaptive || s.out.unlocked || s.ramp_target <= 0 || s.out.rate <= 0) return;
  const double length_ms = RampMs();
  const i64 now = MonotonicNow();
  if (s.ramp_starting) {
    s.ramp_starting = false;
    s.ramp_stage_time = now;
    s.ramp_late_mark = LatePresents();
    s.ramp_stage = 1;
  }
  double rate = 0;
  if (static_cast<double>(now - s.rate_change_time) >= 8 * length_ms * 1e6) {
    s.ramp_stage = 8;
    rate = s.ramp_target;
  } else {
    if (static_cast<double>(now - s.ramp_stage_time) >= length_ms / 8 * 1e6) {
      if (LatePresents() == s.ramp_late_mark) ++s.ramp_stage;
      s.ramp_stage_time = now;
      s.ramp_late_mark = LatePresents();
    }
    const double base = Base();
    rate = s.ramp_stage >= 8 ? s.ramp_target : base + (s.ramp_target - base) * s.ramp_stage * 0.125;
  }
  // Only ever raises the rate, and by more than half a picture a second, so an unchanged stage
  // does not set the timer again.
  if (rate > s.out.rate + 0.5) {
    s.out.rate = rate;
    SetUnlockedPacing(false);
    SetPictureRate(rate);
  }
  if (s.ramp_stage >= 8) s.ramp_target = 0;
}

// Judges windows of two seconds' worth of pictures. The first window after a switch is not judged,
// because late_mark may still date from before it.
void CheckLatePictures() {
  HighFpsState& s = S();
  if (!s.config.adaptive || s.out.rate <= 0 || s.out.unlocked) return;
  const i32 window = static_cast<i32>(2 * s.out.rate);
  if (++s.late_window_pictures < window) return;
  const u64 late = LatePresents() - s.late_mark;
  s.late_mark = LatePresents();
  s.late_window_pictures = 0;
  ++s.late_windows;
  // More than 5 percent late: at 120 the window is 240, so 12 late pass and 13 do not.
  if (s.late_windows > 1 && late * 20 > static_cast<u64>(window)) {
    // Next lower multiple of 60: 144 gives ceil(1.399999) * 60 = 120, and 120 gives 60. The small
    // subtraction keeps rounding from leaving an exact multiple where it is.
    s.late_cap = std::max(std::ceil(s.out.rate / 60 - 1 - 1e-6) * 60, Base());
    ps2host::Log(
        "[high fps] %llu of %d pictures late at %.0f a second: %.0f until the game's "
        "frames next stop",
        static_cast<unsigned long long>(late), window, s.out.rate, s.late_cap);
  }
}

}  // namespace

HighFpsHooks& GetHighFpsHooks() {
  static HighFpsHooks hooks;
  return hooks;
}

const HighFpsOutputs& HighFpsPublished() { return S().out; }

double HighFpsBaseRate() { return S().out.configured ? Base() : 0; }

void ConfigureHighFps(const HighFpsConfig& config) {
  S().config = config;
  S().out.configured = true;
  ConfigureHighFpsEngine(config);
}

void HighFpsCaptureStep() {
  if (On()) CaptureHighFpsStep(S().picture_count);
}

// Must run before HighFpsDrivePicture, which uses the new picture count and t. When the clock sets
// the pace, t is left as HighFpsStepsDue set it.
void HighFpsBeginPicture(u32 step_number, u32 blanks) {
  HighFpsState& s = S();
  s.blanks_since_picture.exchange(0);
  s.last_picture_time = MonotonicNow();
  ++s.picture_count;
  CheckLatePictures();
  s.ticks = s.have_prev_step ? step_number - s.prev_step : 1;
  s.blanks = blanks;
  s.prev_step = step_number;
  s.have_prev_step = true;
  if (!On()) {
    s.out.t = 1;
    return;
  }
  if (Virtual() || (!s.out.unlocked && !s.config.timePacing)) {
    // At 120 and scale 1 a blank is half a step: a picture after a step gets x = 1 - 0.5 = 0.5 and
    // t = 0.5, the next one, without a step, x = 0 - 0.5 + 0.5 = 0 and t = 1.
    double x = static_cast<double>(s.ticks) - std::max<u32>(s.blanks, 1) * s.steps_per_blank +
               s.blank_fraction;
    if (x >= 1) x -= std::floor(x);
    x = std::max(x, 0.0);
    s.blank_fraction = x;
    s.out.t = static_cast<float>(1 - x);
  }
}

void HighFpsDrivePicture() {
  HighFpsState& s = S();
  const double wanted = WantedRate();
  // During a ramp the target counts as the rate in force; otherwise each stage would look like a
  // difference and start another switch.
  const double in_force = s.out.unlocked      ? kUnlockedWanted
                          : s.ramp_target > 0 ? s.ramp_target
                          : s.out.rate > 0    ? s.out.rate
                                              : Base();
  if (std::abs(wanted - in_force) >= 0.5) {
    ++s.diff_count;
  } else {
    s.diff_count = 0;
  }
  // Going up happens at once, going down only after downSwitchPictures differing pictures in a
  // row. The test for diff_count above 0 prevents endless switches if that setting is 0.
  const i32 needed = wanted == kUnlockedWanted || wanted > Base() ? 1 : s.config.downSwitchPictures;
  if (s.diff_count >= needed && s.diff_count > 0) SwitchTo(wanted);
  Ramp();

  // Time has passed since HighFpsStepsDue, so an unlocked picture measures t again just before
  // blending.
  if (s.out.unlocked && !Virtual() && s.step_start != 0) {
    const u64 now = ps2host::ClockNs();
    if (now >= s.step_start) {
      s.out.t = static_cast<float>(
          std::clamp(static_cast<double>(now - s.step_start) / StepNs(), 0.0, 1.0));
    }
  }

  if (On() && GetSwitches().blend) {
    HighFpsInterpolatePass(s.out.t);
    HighFpsPoke();
    HighFpsTraceRow({s.picture_count, s.out.rate, s.ticks, s.out.t, s.blanks});
  }
}

// Both ways of pacing carry the unused part of a step to the next call. Steps beyond max_steps are
// dropped with that part, so the game slows down rather than catching up later.
u32 HighFpsStepsDue(u32 blanks, i32 max_steps) {
  HighFpsState& s = S();
  if (!On()) return kHighFpsOff;
  const u32 most = static_cast<u32>(std::max(max_steps, 0));
  if (!Virtual() && (s.out.unlocked || s.config.timePacing)) {
    u64 now = ps2host::ClockNs();
    const u64 taken = ps2host::LatestBlankTime();
    if (!s.out.unlocked && taken != 0) now = taken;
    const double step_ns = StepNs();
    double f = 0;
    u32 n = 1;
    if (s.last_pace_time != 0 && now >= s.last_pace_time) {
      // A gap counts for at most 100 ms, about six steps at scale 1.
      f = std::min<double>(static_cast<double>(now - s.last_pace_time), 1e8) / step_ns +
          s.step_accumulator;
      n = 0;
      while (f >= 0.999999) {
        f -= 1;
        ++n;
      }
    }
    s.last_pace_time = now;
    s.step_accumulator = f;
    if (n > most) {
      s.step_accumulator = 0;
      f = 0;
      n = most;
    }
    s.out.t = static_cast<float>(std::clamp(f, 0.0, 1.0));
    if (s.out.unlocked) {
      const i64 start = static_cast<i64>(now) - static_cast<i64>(step_ns * s.out.t);
      // At least 1, because 0 means unknown.
      s.step_start = start > 0 ? static_cast<u64>(start) : 1;
    } else {
      s.step_start = 0;
    }
    return n;
  }
  // At half a step a blank, starting from 1: 1.5 gives one step and leaves 0.5, then 1.0 gives
  // none, and so on in turn. The small margin keeps rounding from adding a step.
  double f = s.step_accumulator + std::max<u32>(blanks, 1) * s.steps_per_blank;
  u32 n = 0;
  while (f > 1.000001) {
    f -= 1;
    ++n;
  }
  s.step_accumulator = f;
  if (n > most) {
    s.step_accumulator = 1.0;
    n = most;
  }
  return n;
}

// Unlocked pictures are timed by the clock, 30 * 16.683 or about 500 ms by default; others by
// waits, 2 * 30 = 60 at 120 pictures a second.
void HighFpsBlankWatchdog() {
  HighFpsState& s = S();
  if (!On()) return;
  if (s.out.unlocked && !Virtual()) {
    if (s.last_picture_time == 0) return;
    const double waited_ms = static_cast<double>(MonotonicNow() - s.last_picture_time) / 1e6;
    if (waited_ms > std::max(s.config.stopBlanks, 1) * 16.683) {
      StopHighFps("the game's frames stopped");
    }
    return;
  }
  const i32 k = s.out.unlocked ? 4 : std::max(static_cast<i32>(s.out.rate / 60 + 0.5), 1);
  if (s.blanks_since_picture.fetch_add(1) + 1 > k * s.config.stopBlanks) {
    StopHighFps("the game's frames stopped");
  }
}

// Unlike SwitchTo, drops the record of blended writes without putting anything back. Does nothing
// while the mode is off.
void StopHighFps(std::string_view reason) {
  HighFpsState& s = S();
  if (!On()) return;
  ps2host::Log("[high fps] %.0f pictures a second (%.*s)", Base(), static_cast<int>(reason.size()),
               reason.data());
  s.late_cap = 0;
  s.ramp_target = 0;
  DropHighFpsWrites();
  s.out.unlocked = false;
  s.out.rate = 0;
  s.steps_per_blank = 1.0;
  ForgetHighFpsMatrices();
  ForgetPacing();
  SetUnlockedPacing(false);
  ps2host::VblankPeriodOverride() = 0;
  SetMultiplier(1);
}

void ResetHighFpsForTest() {
  ResetHighFpsEngineForTest();
  HighFpsState& s = S();
  // The atomic member rules out assignment, so the record is rebuilt in place. The hooks live
  // outside it and are kept.
  s.~HighFpsState();
  new (&s) HighFpsState();
  SetUnlockedPacing(false);
  ps2host::VblankPeriodOverride() = 0;
  ps2host::VblankMultiplier() = 1;
}

}  // namespace gv2
