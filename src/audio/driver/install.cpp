#include "audio/driver/install.h"

#include <cstdio>

#include "audio/driver/self_check.h"
#include "audio/driver/sound_driver.h"
#include "audio/mixer/commands.h"
#include "base/log.h"
#include "base/switches.h"
#include "platform/process.h"
#include "runtime/iop/clock.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/iop/sound/clocking.h"
#include "runtime/iop/sound/sound_state.h"

namespace gv2::sound {
namespace {

using namespace ps2host;
using rv::SoundDriver;

SoundDriver& GetSoundDriver() {
  static SoundDriver driver;
  return driver;
}

// Sound is brought up to the present first, so that a command takes effect when it was sent.
void Serve(u32 server_id, RpcBytes (SoundDriver::*handle)(u32, const RpcBytes&)) {
  RegisterRpcServer(server_id, [handle](u32 function, const RpcBytes& request) {
    iop::AdvanceNative(iop::IopClockMicros());
    return (GetSoundDriver().*handle)(function, request);
  });
}

[[noreturn]] void ExitWithSelfCheck() {
  const bool passed = rv::RunSelfCheck();
  Log("[sound] self-check: %s", passed ? "ok" : "FAILED");
  std::fflush(nullptr);
  platform::ExitNow(passed ? 0 : 1);
}

}  // namespace

void InstallSoundDriver() {
  mixer::SelectMixer();
  if (SwitchPresent("GV2_SOUND_SELFCHECK")) ExitWithSelfCheck();

  Serve(rv::kDriverServerId, &SoundDriver::HandleRvIopSndRpc);
  Serve(rv::kRemoteServerId, &SoundDriver::HandleSdrRpc);
  Serve(rv::kClipServerId, &SoundDriver::HandleClipRpc);
  GetSoundDriver().clip().ResetPcmClip();
  mixer::SetMixCallback(std::bind_front(&rv::PcmClip::MixPcmClip, &GetSoundDriver().clip()));
  // The mode of the settings is applied when the sound device starts, after they are read.
  iop::GetSoundState().host_driver_mode = true;
}

}  // namespace gv2::sound
