// The host's replacement for the game's IOP sound driver. It answers the driver's RPC servers
// (protocol.h) and runs its tick, about 240 times a second of IOP time. EE thread.
#pragma once

#include "audio/driver/disc_stream.h"
#include "audio/driver/pcm_clip.h"
#include "audio/driver/protocol.h"
#include "audio/driver/transport.h"
#include "audio/dsp/volume.h"
#include "runtime/services/rpc_message.h"

namespace gv2::sound::rv {

class SoundDriver {
 public:
  using RpcBytes = ps2host::RpcBytes;

  // Takes its two blocks from the IOP's memory.
  SoundDriver();

  RpcBytes HandleRvIopSndRpc(u32 function, const RpcBytes& request);
  RpcBytes HandleSdrRpc(u32 function, const RpcBytes& request);
  RpcBytes HandleClipRpc(u32 function, const RpcBytes& request);

  PcmClip& clip() { return clip_; }

 private:
  enum class TickState : u8 { kStopped, kRunning, kHeld };
  class Arguments;

  // servers.cpp. Each gives nothing for a procedure that is not of its group.
  std::optional<u32> CallGeneral(DriverProcedure procedure, const Arguments& a);
  std::optional<u32> CallPort(DriverProcedure procedure, const Arguments& a);
  std::optional<u32> CallPlayer(DriverProcedure procedure, const Arguments& a);
  std::optional<u32> CallStream(u32 function, const Arguments& a);

  void Init();
  void ResetPlayers();
  void Pause();
  void Resume();
  void SetMasterVolume(u16 volume);
  void SetReverb(const ReverbRequest& request);
  void TakeMessages();
  void RestoreMasterVolume(u32 core);

  // True when it was stopped.
  bool StartTick();
  void StopTick(TickState state);
  void Tick();
  void AdvancePlayers();

  u32 message_block_;
  u32 transfer_block_;
  u16 master_volume_ = kFullVolume;  // core 1's, through which everything passes
  TickState tick_state_ = TickState::kStopped;
  u32 remote_result_ = 0;

  Synthesizer synthesizer_;
  std::vector<Transport> players_;
  DiscStreams streams_;
  PcmClip clip_;
};

}  // namespace gv2::sound::rv
