// What the host's command line asks for. docs/options.md describes each option.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

// A pad button held from one frame to another, both included.
struct PressScript {
  std::string button;
  u64 from = 0;
  u64 to = 0;
  u8 pressure = 255;
};

// The same for a key of the keyboard.
struct KeyScript {
  std::string key;
  u64 from = 0;
  u64 to = 0;
  std::string argument;  // as it was given, for the message about an unknown key
};

struct ScheduledSetting {
  std::string key;
  std::string value;
  u64 frame = 0;
};

struct HostOptions {
  // What runs, and with which files.
  std::string executable;
  std::string disc;
  std::string memcard;
  std::string data;
  std::vector<std::string> settings;  // KEY=VALUE
  std::vector<ScheduledSetting> scheduled_settings;
  bool fast_disc = false;

  // The window, the picture and the sound.
  bool window = false;
  bool launcher = false;
  bool no_launcher = false;
  bool gpu = false;
  bool gpu_shadow = false;
  bool gpu_shadow_rtt = false;
  bool gpu_show = false;
  bool audio = false;
  std::string audio_wav;

  // Time.
  i64 budget = std::numeric_limits<i64>::max();
  i32 timeout = 30;
  bool virtual_time = false;
  bool paced = false;
  u64 real_time_from = 0;
  u64 until_frame = 0;
  u64 fast_until = 0;
  u32 fast_multiplier = 1;
  u32 frame_times = 0;

  // Scripted input.
  std::vector<PressScript> presses;
  std::vector<KeyScript> keys;
  std::vector<std::string> mouse_events;  // FRAME:X,Y[,L|R|U|D]
  std::string record_input;
  std::string replay_input;

  // The log and the host report.
  bool trace = false;
  bool notes = false;
  bool iop_trace = false;
  i32 limit = 40;
  std::string discover;
  std::vector<u32> watch;
  std::vector<u32> watch_write;
  std::vector<u32> peek;
  std::string dump_ram;

  // The GS, and dumps of its frames.
  bool gs_inline = false;
  bool gs_trace = false;
  i64 gs_trace_frame = -1;
  i64 gs_dump_frame = -1;
  std::string frames;
  i32 frames_every = 30;
  i64 frames_from = 0;
  i32 frames_limit = 200;

  // The vector units.
  bool vif1_sync = false;
  bool check_guesses = false;
  bool vu_interpret = false;
  bool vu_exact = false;
  bool vu_fast = false;
  std::string vu_record;
  std::string vu_snapshot;
  i64 vu_snapshot_frame = 0;
  u32 vu_snapshot_run = 0;

  // The sampling profiler.
  bool sample = false;
  i64 sample_from = 0;
  bool sample_gs = false;
  bool sample_vif1 = false;
  bool sample_renderer = false;

  // Tools that run in place of the game.
  struct GsReplay {
    std::string file;
    std::string directory;
  };
  std::optional<GsReplay> gs_replay;
  std::string vu_bench;

  // Whether the launcher is both asked for and installed.
  bool WantsLauncher() const;
};

// Takes the arguments after the program's name. An unknown option, one without its values, a
// malformed number or script, a count or a frame below 0 or an empty path is logged, and kept in
// `mistake` if given, and gives nothing.
std::optional<HostOptions> ParseHostOptions(std::span<const std::string> arguments,
                                            std::string* mistake = nullptr);

}  // namespace ps2host
