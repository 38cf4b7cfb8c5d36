/*
 * Turns the host options into the state of the disc drive, the input script and the input tape,
 * then makes the RPC servers and the pad update available. StartIopServices is the one entry point
 * and runs the steps in a fixed order, with the three option steps first. The option steps do not
 * depend on one another's results.
 */
#include "port/wiring/services.h"

#include "base/game_identity.h"
#include "base/log.h"
#include "base/settings.h"
#include "port/frame/hooks.h"
#include "runtime/services/cd/drive_time.h"
#include "runtime/services/host_servers.h"
#include "runtime/services/pad/input_script.h"
#include "runtime/services/pad/input_tape.h"
#include "runtime/services/pad/pad_servers.h"

namespace ps2host {
namespace {

// A repeatable run must not depend on the player's settings.
void ChooseDriveSpeed(const HostOptions& options) {
  // Under virtual time the setting is not even read, so then only fast_disc can take the drive
  // time away.
  FastDiscReads = options.fast_disc ||
                  (!options.virtual_time && Settings::GetBool("fast_loading", FastLoadingDefault));
  if (FastDiscReads) Log("[host] disc reads fast (no drive time)");
}

void ScheduleInput(const HostOptions& options) {
  for (const KeyScript& key : options.keys) {
    if (!AddScriptedKey(key.key, key.from, key.to)) {
      Log("--key %s: KEY@FROM[-TO]", key.argument.c_str());
    }
  }
  for (const std::string& event : options.mouse_events) {
    // A rejected event ends neither the loop nor the run, so the events after it are still added.
    if (!AddScriptedMouse(event)) Log("--mouse %s: FRAME:X,Y[,L|R|U|D]", event.c_str());
  }
  for (const PressScript& press : options.presses) {
    if (!AddScriptedPress(press.button, press.from, press.to, press.pressure)) {
      Log("--press: no button %s", press.button.c_str());
    }
  }
}

// The replay is read first, since recording empties its file and the two may be the same.
void OpenInputTape(const HostOptions& options) {
  // An empty path skips the load without a log line; only a path that was given and fails is
  // reported.
  if (!options.replay_input.empty() && !LoadInputReplay(options.replay_input)) {
    Log("--replay-input: nothing to read in %s", options.replay_input.c_str());
  }
  if (!options.record_input.empty() && !GetInputTape().StartRecording(options.record_input)) {
    Log("--record-input: cannot write %s", options.record_input.c_str());
  }
}

}  // namespace

void StartIopServices(const HostOptions& options) {
  ChooseDriveSpeed(options);
  ScheduleInput(options);
  OpenInputTape(options);
  RegisterHostRpcServers();
  GetFrameHooks().update_pad_area = UpdatePadAreas;
}

}  // namespace ps2host
