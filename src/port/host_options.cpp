/*
 * Reads the arguments from left to right into a HostOptions, by way of the table kOptions.
 * TakeArgument looks up the name, checks that enough values follow and calls the entry's function,
 * which converts and stores them; it returns how many arguments were used. A function that
 * dislikes its values throws one of four small types, and ParseHostOptions turns it into a line
 * for the log and the caller. Options act in their order, so a later one can replace what an
 * earlier one set.
 */
#include "port/host_options.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/game_identity.h"
#include "base/log.h"
#include "base/text.h"
#include "runtime/services/pad/input_script.h"

namespace ps2host {
namespace {

using Values = std::span<const std::string>;
using H = HostOptions;

// Thrown by ToNumber, which does not know the option it works for; ParseHostOptions adds the name.
struct MalformedNumber {
  std::string text;
};

// A value that the option cannot take, with the line that says so.
struct UsageError {
  std::string text;
};

// A number that stands for none: the line names the option, the number and this text.
struct NoValue {
  std::string value;
  const char* wanted;
};

// The same for an empty path.
struct EmptyPath {
  const char* wanted;
};

// These are named arrays and not plain literals because they serve as template arguments below,
// where C++ does not allow a pointer to a string literal.
constexpr char kCount[] = "a number of 0 or more";
constexpr char kFrame[] = "a frame number of 0 or more";
constexpr char kFile[] = "a file's path";
constexpr char kDirectory[] = "a directory's path";
constexpr char kImage[] = "a disc image's path";

void RequirePath(const std::string& path, const char* wanted) {
  if (path.empty()) throw EmptyPath{wanted};
}

template <class T>
T ToNumber(std::string_view text, int base = 10) {
  // A hexadecimal number may have the prefix or not: "0x1F" and "1F" both give 31.
  const bool has_prefix = base == 16 && ToLower(text).starts_with("0x");
  const std::optional<T> number = ParseNumber<T>(text.substr(has_prefix ? 2 : 0), base);
  if (!number) throw MalformedNumber{std::string(text)};
  return *number;
}

// The text before the first `separator`, and what follows it if there is one.
struct Halves {
  std::string_view before;
  std::optional<std::string_view> after;
};

// "10" has no second half, while "10-" has an empty one, so a caller can tell a missing part from
// an empty one. Both halves point into `text`, which has to outlive them.
Halves CutAt(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  if (at == text.npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

// FROM[-TO]; without TO the hold ends 5 frames on, or at the last frame that there is.
std::pair<u64, u64> ToFrameRange(std::string_view text) {
  constexpr u64 kDefaultHold = 5;
  const auto [from, to] = CutAt(text, '-');
  const u64 first = ToNumber<u64>(from);
  // "100" gives frames 100 to 105. Close to the largest u64 the hold is shortened, so that the sum
  // does not wrap round to a frame before the first.
  const u64 hold = std::min(kDefaultHold, std::numeric_limits<u64>::max() - first);
  return {first, to ? ToNumber<u64>(*to) : first + hold};
}

// BUTTON@FROM[-TO][:PRESSURE]
void AddPress(H& options, Values values) {
  const auto malformed = [&] {
    return UsageError{
        Format("--press %s: BUTTON@FROM[-TO][:PRESSURE], TO not before FROM", values[0].c_str())};
  };
  const auto [button, timing] = CutAt(values[0], '@');
  if (!timing) throw malformed();
  // The pressure has to be cut off before the range is read. In "BUTTON@100-110:128" the range is
  // then "100-110"; otherwise TO would be "110:128".
  const auto [range, pressure] = CutAt(*timing, ':');
  const auto [from, to] = ToFrameRange(range);
  if (to < from) throw malformed();
  if (!IsScriptButtonName(button)) {
    // A string_view need not end in a zero, so its length is passed along.
    throw UsageError{Format("--press %s: no button %.*s", values[0].c_str(),
                            static_cast<int>(button.size()), button.data())};
  }
  // A pressure has no sign; 0 counts as 1 and more than 255 as 255.
  const u64 strength = pressure ? std::clamp<u64>(ToNumber<u64>(*pressure), 1, 255) : 255;
  options.presses.push_back({std::string(button), from, to, static_cast<u8>(strength)});
}

// A missing range, an unknown key and a TO before FROM all get the same line. A malformed number
// is thrown from ToFrameRange and gets its own.
void AddKey(H& options, Values values) {
  const UsageError malformed{Format("--key %s: KEY@FROM[-TO]", values[0].c_str())};
  const auto [key, range] = CutAt(values[0], '@');
  if (!range || !IsScriptKeyName(key)) throw malformed;
  const auto [from, to] = ToFrameRange(*range);
  if (to < from) throw malformed;
  options.keys.push_back({std::string(key), from, to, values[0]});
}

void AddMouse(H& options, Values values) {
  // Parsed only to refuse a wrong event at once; the result is dropped and the text itself is
  // stored.
  if (!ParseScriptedMouse(values[0])) {
    throw UsageError{Format("--mouse %s: FRAME:X,Y[,L|R|U|D]", values[0].c_str())};
  }
  options.mouse_events.push_back(values[0]);
}

// KEY=VALUE
void AddSetting(H& options, Values values) {
  // An empty key is refused, but an empty value, as in "key=", is let through.
  if (const size_t equals = values[0].find('='); equals == std::string::npos || equals == 0) {
    throw UsageError{Format("--setting %s: KEY=VALUE", values[0].c_str())};
  }
  options.settings.push_back(values[0]);
}

void AddScheduledSetting(H& options, Values values) {
  const auto [key, rest] = CutAt(values[0], '=');
  // The key ends at the first '=' and the frame starts after the last '@', so the value may hold
  // both signs: "key=a@b@300" sets "a@b" at frame 300.
  const size_t at = rest ? rest->rfind('@') : std::string_view::npos;
  if (at == std::string_view::npos || key.empty()) {
    throw UsageError{Format("--setting-at %s: KEY=VALUE@FRAME", values[0].c_str())};
  }
  options.scheduled_settings.push_back(
      {std::string(key), std::string(rest->substr(0, at)), ToNumber<u64>(rest->substr(at + 1))});
}

// N[:M]
void SetFastForward(H& options, Values values) {
  // "600" runs fast up to frame 600 with a multiplier of 8. "600:0" gets a multiplier of 1, the
  // least allowed.
  constexpr u32 kDefaultMultiplier = 8;
  const auto [frame, multiplier] = CutAt(values[0], ':');
  options.fast_until = ToNumber<u64>(frame);
  options.fast_multiplier =
      multiplier ? std::max(ToNumber<u32>(*multiplier), 1u) : kDefaultMultiplier;
}

// Of a signed type, whose default may stand for none; "-0" has a sign all the same.
template <class T>
T ToCount(const std::string& text, const char* wanted) {
  const T number = ToNumber<T>(text);
  if (number < 0 || text.starts_with('-')) throw NoValue{text, wanted};
  return number;
}

// FILE FRAME RUNS: the file is emptied at the start, and with no runs it would stay so.
void SetVuSnapshot(H& options, Values values) {
  RequirePath(values[0], kFile);
  options.vu_snapshot = values[0];
  options.vu_snapshot_frame = ToCount<i64>(values[1], kFrame);
  options.vu_snapshot_run = ToNumber<u32>(values[2]);
  if (options.vu_snapshot_run == 0) {
    throw UsageError{Format("--vu-snapshot %s: a number of runs above 0", values[2].c_str())};
  }
}

// Turns sampling on as well, so --sample need not be given beside it.
void SetSampleFrom(H& options, Values values) {
  options.sample = true;
  options.sample_from = ToCount<i64>(values[0], kFrame);
}

// A limit of no time at all would stop every run before it began.
void SetTimeout(H& options, Values values) {
  options.timeout = ToNumber<i32>(values[0]);
  if (options.timeout <= 0) {
    throw UsageError{Format("--timeout %s: a number of seconds above 0", values[0].c_str())};
  }
}

// The first frame is 1: a limit of 0 would never be reached, and the run would go on without it.
void SetUntilFrame(H& options, Values values) {
  options.until_frame = ToNumber<u64>(values[0]);
  if (options.until_frame == 0) {
    throw UsageError{Format("--until-frame %s: a frame number above 0", values[0].c_str())};
  }
}

// Setting gs_replay also ends the parsing: the loop in ParseHostOptions looks at it before each
// argument.
void SetGsReplay(H& options, Values values) {
  RequirePath(values[0], kFile);
  RequirePath(values[1], kDirectory);
  options.gs_replay = {values[0], values[1]};
}

// Undoes a --memcard given earlier; one given later counts again.
void ForgetMemcard(H& options, Values) { options.memcard.clear(); }

// TakeArgument makes sure that `value_count` values are there, so `apply` may index them without a
// check. It is a plain function pointer, so a lambda used here cannot capture anything.
struct Action {
  size_t value_count;
  void (*apply)(H&, Values);
};

// Sets every field that is listed, which lets an option bring along those it builds on: --gpu-show
// also sets gpu_shadow and gpu_shadow_rtt.
template <auto... kFields>
constexpr Action kFlag = {0, [](H& options, Values) { ((options.*kFields = true), ...); }};

// An empty path would stand for no option at all, or for the current directory.
template <auto kField, const char* kWanted>
constexpr Action kPath = {1, [](H& options, Values values) {
                            RequirePath(values[0], kWanted);
                            options.*kField = values[0];
                          }};

// The field's own type decides which numbers are accepted, so changing that type in HostOptions
// changes what the option takes.
template <auto kField>
constexpr Action kNumber = {1, [](H& options, Values values) {
                              auto& field = options.*kField;
                              field = ToNumber<std::remove_reference_t<decltype(field)>>(values[0]);
                            }};

// Of checks, entries or frames: below 0 is none.
template <auto kField, const char* kWanted>
constexpr Action kCountOf = {1, [](H& options, Values values) {
                               auto& field = options.*kField;
                               field = ToCount<std::remove_reference_t<decltype(field)>>(values[0],
                                                                                         kWanted);
                             }};

// Each use adds one address, so the option can be repeated. Addresses are hexadecimal even without
// "0x": "100000" is 0x100000.
template <auto kField>
constexpr Action kAddressList = {1, [](H& options, Values values) {
                                   (options.*kField).push_back(ToNumber<u32>(values[0], 16));
                                 }};

struct Option {
  std::string_view name;
  Action action;
  bool takes_equals_sign = false;  // "--name=value" as well as "--name value"
};

// The name has to match in full. --disc and --game fill the same field, so the later of the two
// wins. An entry that takes an equals sign must have exactly one value, because TakeArgument hands
// over just one in that form.
constexpr Option kOptions[] = {
    {"--disc", kPath<&H::disc, kImage>, true},
    {"--game", kPath<&H::disc, kImage>, true},
    {"--data", kPath<&H::data, kDirectory>, true},
    {"--memcard", kPath<&H::memcard, kDirectory>},
    {"--no-memcard", {0, ForgetMemcard}},
    {"--setting", {1, AddSetting}},
    {"--setting-at", {1, AddScheduledSetting}},
    {"--fast-disc", kFlag<&H::fast_disc>},

    {"--window", kFlag<&H::window>},
    {"--launcher", kFlag<&H::launcher>},
    {"--no-launcher", kFlag<&H::no_launcher>},
    {"--gpu", kFlag<&H::gpu>},
    {"--gpu-shadow", kFlag<&H::gpu_shadow>},
    {"--gpu-shadow-rtt", kFlag<&H::gpu_shadow, &H::gpu_shadow_rtt>},
    {"--gpu-show", kFlag<&H::gpu_shadow, &H::gpu_shadow_rtt, &H::gpu_show>},
    {"--audio", kFlag<&H::audio>},
    {"--audio-wav", kPath<&H::audio_wav, kFile>},

    {"--budget", kCountOf<&H::budget, kCount>},
    {"--timeout", {1, SetTimeout}},
    {"--virtual-time", kFlag<&H::virtual_time>},
    {"--paced", kFlag<&H::paced>},
    {"--real-time-from", kNumber<&H::real_time_from>},
    {"--until-frame", {1, SetUntilFrame}},
    {"--fast-until", {1, SetFastForward}},
    {"--frame-times", kNumber<&H::frame_times>},

    {"--press", {1, AddPress}},
    {"--key", {1, AddKey}},
    {"--mouse", {1, AddMouse}},
    {"--record-input", kPath<&H::record_input, kFile>},
    {"--replay-input", kPath<&H::replay_input, kFile>},

    {"--trace", kFlag<&H::trace>},
    {"--notes", kFlag<&H::notes>},
    {"--iop-trace", kFlag<&H::iop_trace>},
    {"--limit", kCountOf<&H::limit, kCount>},
    {"--discover", kPath<&H::discover, kFile>},
    {"--watch", kAddressList<&H::watch>},
    {"--watch-write", kAddressList<&H::watch_write>},
    {"--peek", kAddressList<&H::peek>},
    {"--dump-ram", kPath<&H::dump_ram, kFile>},

    {"--gs-inline", kFlag<&H::gs_inline>},
    {"--gs-trace", kFlag<&H::gs_trace>},
    {"--gs-trace-frame", kCountOf<&H::gs_trace_frame, kFrame>},
    {"--gs-dump-frame", kCountOf<&H::gs_dump_frame, kFrame>},
    {"--frames", kPath<&H::frames, kDirectory>},
    {"--frames-every", kCountOf<&H::frames_every, kCount>},
    {"--frames-from", kCountOf<&H::frames_from, kFrame>},
    {"--frames-limit", kCountOf<&H::frames_limit, kCount>},

    {"--vif1-sync", kFlag<&H::vif1_sync>},
    {"--check-guesses", kFlag<&H::check_guesses>},
    {"--vu-interpret", kFlag<&H::vu_interpret>},
    {"--vu-exact", kFlag<&H::vu_exact>},
    {"--vu-fast", kFlag<&H::vu_fast>},
    {"--vu-record", kPath<&H::vu_record, kFile>},
    {"--vu-snapshot", {3, SetVuSnapshot}},

    {"--sample", kFlag<&H::sample>},
    {"--sample-from", {1, SetSampleFrom}},
    {"--sample-gs", kFlag<&H::sample, &H::sample_gs>},
    {"--sample-vif1", kFlag<&H::sample, &H::sample_vif1>},
    {"--sample-renderer", kFlag<&H::sample, &H::sample_renderer>},

    {"--gs-replay", {2, SetGsReplay}},
    {"--vu-bench", kPath<&H::vu_bench, kFile>},
};

// Applies the argument at the front of `rest`. Returns how many it used, 0 for an unknown option.
size_t TakeArgument(Values rest, H& options) {
  // A single dash begins a mistyped option as well; "./-x" names a file of that name.
  if (!rest[0].starts_with('-')) {
    // With several bare arguments, the last one stays.
    options.executable = rest[0];
    return 1;
  }
  // Only the first '=' cuts, so "--disc=a=b" names the image "a=b".
  const auto [name, attached] = CutAt(rest[0], '=');
  const Option* option = std::ranges::find(kOptions, name, &Option::name);
  if (option == std::end(kOptions)) return 0;

  const auto [value_count, apply] = option->action;
  if (attached) {
    // Returning 0 makes the caller report the whole argument as an unknown option.
    if (!option->takes_equals_sign) return 0;
    const std::string value(*attached);
    // The span points to a local string, so a function in the table has to copy what it keeps.
    apply(options, {&value, 1});
    return 1;
  }
  // `rest` still includes the option's name: three values need at least four arguments. Values are
  // taken as they come, even with a dash in front, so "--disc --gpu" looks for an image called
  // "--gpu".
  if (rest.size() <= value_count) {
    throw UsageError{value_count == 1
                         ? Format("%s needs a value", rest[0].c_str())
                         : Format("%s needs %zu values", rest[0].c_str(), value_count)};
  }
  apply(options, rest.subspan(1, value_count));
  return 1 + value_count;
}

}  // namespace

// Without a LauncherHook there is no launcher to show, whatever the options say.
bool HostOptions::WantsLauncher() const { return launcher && !no_launcher && LauncherHook; }

std::optional<HostOptions> ParseHostOptions(std::span<const std::string> arguments,
                                            std::string* mistake) {
  HostOptions options;
  // Each mistake goes through here: it is logged, copied out if the caller gave a place for it,
  // and the options read so far are dropped. On success `mistake` is left untouched.
  const auto refuse = [&](const std::string& text) {
    Log("%s", text.c_str());
    if (mistake) *mistake = text;
    return std::nullopt;
  };
  try {
    // Whatever follows a --gs-replay and its two values is not looked at, so a mistake there goes
    // unreported.
    while (!arguments.empty() && !options.gs_replay) {
      const size_t used = TakeArgument(arguments, options);
      if (used == 0) {
        return refuse(Format("unknown option %s", arguments[0].c_str()));
      }
      // Moves on only after an argument has been applied. When one throws, arguments[0] is
      // therefore still the option at fault, and the handlers below can name it.
      arguments = arguments.subspan(used);
    }
  } catch (const MalformedNumber& number) {
    return refuse(Format("%s: \"%s\" is not a number that it can take", arguments[0].c_str(),
                         number.text.c_str()));
  } catch (const UsageError& error) {
    return refuse(error.text);
  } catch (const NoValue& error) {
    return refuse(Format("%s %s: %s", arguments[0].c_str(), error.value.c_str(), error.wanted));
  } catch (const EmptyPath& error) {
    return refuse(Format("%s needs %s", arguments[0].c_str(), error.wanted));
  }
  return options;
}

}  // namespace ps2host
