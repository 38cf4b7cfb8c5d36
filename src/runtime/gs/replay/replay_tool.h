// The --gs-replay tool: executes a captured stream against the process's GS model without the game,
// writes its pictures, and times further passes. It takes the place of a run, on the main thread.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "base/types.h"

namespace ps2host {

// The GPU front end as the tool sees it. Either all of these are set or none.
struct ReplayGpuHooks {
  // Starts the renderer in the mode that installs the frame hook. Its thread is to sample itself
  // when `SampleRendererThread` is set.
  std::function<bool(std::string& error)> start;
  // Does nothing when the renderer has that scale already.
  std::function<void(int scale)> set_scale;
  // Does nothing for a key that it has had before.
  std::function<void(u64 key, std::span<const u32> words)> upload_mesh;
  // With a directory, it also dumps the picture's outputs there.
  std::function<void(int picture, const std::string* directory)> finish_picture;
};

ReplayGpuHooks& GetReplayGpuHooks();

// The tool's exit codes.
inline constexpr int kReplayDone = 0;
inline constexpr int kReplayBadStream = 65;
inline constexpr int kReplayCannotOpen = 66;
inline constexpr int kReplayNoGpu = 69;
inline constexpr int kReplayCannotWrite = 73;

// docs/gs.md lists the switches that steer it.
int ReplayGsStream(const std::string& file, const std::string& out_dir);

}  // namespace ps2host
