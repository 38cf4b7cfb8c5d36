// The sound state that the libsd exports, the sound clocking and the host sound driver share.
// Times are IOP microseconds unless named otherwise. EE thread.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/types.h"
#include "runtime/iop/objects.h"
#include "runtime/iop/sound/devices.h"

namespace ps2host::iop {

struct SoundState {
  // A looping block transfer. Its timer reports the halves when the model does not stream it.
  struct AutoDma {
    bool active = false;
    u32 address = 0;
    u32 size = 0;
    u32 half = 0;  // the one that plays
    u64 period = 0;
    u64 next = 0;
  };

  struct Core {
    // Who learns of a transfer's progress: the first of these three that is set.
    std::function<void(u32 core)> host_transfer_callback;
    Callback transfer_handler;
    u32 transfer_callback = 0;
    AutoDma auto_dma;
  };

  struct Tick {
    std::function<void(u64 time)> run;
    u64 period_ns = 0;
    u64 next_ns = 0;
  };

  SoundProcessor* processor = nullptr;  // neither is owned
  NativeAudioMixer* mixer = nullptr;
  FrameSink sink;
  FloatFrameSink float_sink;

  std::array<Core, 2> cores;
  Callback irq_handler;
  u32 irq_callback = 0;
  std::vector<u32> completed_transfers;  // cores whose voice transfer is yet to be reported

  bool host_driver_mode = false;  // the host's driver replaces the game's sound modules
  Tick tick;
  bool handler_ran = false;  // a transfer interrupt ran IOP code while the model advanced
  bool advancing = false;
  u64 last_instructions = 0;
};

SoundState& GetSoundState();

// The sinks go to the mixer when there is one, else to the processor. The three calls may come
// in any order.
void SetSoundProcessor(SoundProcessor* processor);
void SetNativeMixer(NativeAudioMixer* mixer);
void ConnectAudioSinks(FrameSink sink, FloatFrameSink float_sink);

// An empty callback gives the core back to the IOP's handlers.
void SetHostTransferCallback(u32 core, std::function<void(u32 core)> callback);

// The first tick comes one period from now. A period of 0 or an empty function removes it.
void SetSoundTick(u64 period_ns, std::function<void(u64 time)> tick);

// The file that PS2HOST_SD_LOG names, emptied, or null. The caller owns it.
std::FILE* OpenSdLog();

}  // namespace ps2host::iop
