/*
 * Holds the shared SoundState and connects the audio output. Each setter of a device or sink
 * stores its part and then applies the whole routing again, so a part that is still absent gets
 * connected by a later call.
 */
#include "runtime/iop/sound/sound_state.h"

#include "base/switches.h"
#include "platform/file.h"
#include "runtime/iop/clock.h"

namespace ps2host::iop {
namespace {

void RouteSinks(const SoundState& state) {
  if (!state.sink) return;
  // With a mixer present the processor gets an empty sink, so that only one of them is heard.
  if (state.processor != nullptr) state.processor->SetSink(state.mixer ? FrameSink() : state.sink);
  if (state.mixer != nullptr) {
    state.mixer->SetSink(state.sink);
    state.mixer->SetFloatSink(state.float_sink);
  }
}

}  // namespace

SoundState& GetSoundState() {
  static SoundState state;
  return state;
}

void SetSoundProcessor(SoundProcessor* processor) {
  SoundState& state = GetSoundState();
  state.processor = processor;
  RouteSinks(state);
}

void SetNativeMixer(NativeAudioMixer* mixer) {
  SoundState& state = GetSoundState();
  // RouteSinks reaches only the current mixer, so the one being replaced must lose its sinks here.
  if (state.mixer != nullptr && state.mixer != mixer) {
    state.mixer->SetSink({});
    state.mixer->SetFloatSink({});
  }
  state.mixer = mixer;
  RouteSinks(state);
}

void ConnectAudioSinks(FrameSink sink, FloatFrameSink float_sink) {
  SoundState& state = GetSoundState();
  state.sink = std::move(sink);
  state.float_sink = std::move(float_sink);
  RouteSinks(state);
}

void SetHostTransferCallback(u32 core, std::function<void(u32)> callback) {
  GetSoundState().cores[core & 1].host_transfer_callback = std::move(callback);
}

void SetSoundTick(u64 period_ns, std::function<void(u64)> tick) {
  if (period_ns == 0) tick = nullptr;
  // With a period of 5,000,000 ns at IOP time 2,000 us, the first tick is due at 7,000,000 ns.
  GetSoundState().tick = {std::move(tick), period_ns, IopClockMicros() * 1000 + period_ns};
}

std::FILE* OpenSdLog() {
  const std::string path = SwitchText("PS2HOST_SD_LOG").value_or("");
  return path.empty() ? nullptr : platform::OpenStream(path, "w");
}

}  // namespace ps2host::iop
