/*
 * Finds the Steam Audio library at run time, binds its functions by name and creates the objects
 * that a mode needs. The search runs once for the process and its result is shared. Each state
 * then builds in order: the context, then either the HRTF and the binaural effects that refer to
 * it, or the panning effects for a layout. A failure leaves a null handle and comes back as false,
 * and teardown runs in the opposite order.
 */
#include "audio/mixer/steam_audio.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/switches.h"
#include "platform/process.h"
#include "platform/shared_library.h"

namespace gv2::sound::mixer {
namespace {

using namespace ps2host;
using Handle = SteamAudioApi::Handle;

std::vector<std::string> Candidates() {
  const std::string name = platform::SharedLibrary::FileName("phonon");
  const std::string chosen = SwitchText("GV2_STEAM_AUDIO_LIB").value_or("");
  const std::string folder = ParentDirectory(platform::ExecutablePath());
  std::vector<std::string> candidates;
  // An empty switch counts as unset. A chosen path goes first, but the others are still tried when
  // it does not work.
  if (!chosen.empty()) candidates.push_back(chosen);
  if (!folder.empty()) candidates.push_back(JoinPath(folder, name));
  candidates.push_back(name);
  return candidates;
}

bool Resolve(const platform::SharedLibrary& library, SteamAudioApi& api) {
// One name serves as both the symbol and the field, so a field of SteamAudioApi must be spelled
// exactly as the library exports it.
#define FIND(name) library.Find(#name, api.name)
  return FIND(iplContextCreate) && FIND(iplContextRelease) && FIND(iplHRTFCreate) &&
         FIND(iplHRTFRelease) && FIND(iplBinauralEffectCreate) && FIND(iplBinauralEffectRelease) &&
         FIND(iplBinauralEffectReset) && FIND(iplBinauralEffectApply) &&
         FIND(iplPanningEffectCreate) && FIND(iplPanningEffectRelease) &&
         FIND(iplPanningEffectReset) && FIND(iplPanningEffectApply);
#undef FIND
}

std::optional<SteamAudioApi> FindRuntime() {
  for (const std::string& candidate : Candidates()) {
    platform::SharedLibrary library(candidate);
    // Each candidate starts with an empty table, so pointers from a library that had only some of
    // the functions are not carried over.
    SteamAudioApi api{};
    if (!Resolve(library, api)) continue;
    // The table's pointers outlive this local object, so the library has to stay loaded after it
    // goes.
    library.KeepLoaded();
    Log("[sound] Steam Audio %d.%d.%d loaded (%s)", SteamAudioApi::kMajor, SteamAudioApi::kMinor,
        SteamAudioApi::kPatch, candidate.c_str());
    return api;
  }
  Log("[sound] Steam Audio runtime not found; using built-in 3D panner fallback");
  return std::nullopt;
}

// Null when it fails.
template <class Settings>
Handle Create(SteamAudioApi::Create<Settings> create, Handle context, Settings settings) {
  // The settings come by value, which lets callers pass a braced list and still gives the C
  // function an address.
  SteamAudioApi::AudioSettings audio;
  Handle made = nullptr;
  return create(context, &audio, &settings, &made) == 0 ? made : nullptr;
}

void Release(SteamAudioApi::Release release, std::span<Handle> handles) {
  for (Handle& handle : handles) {
    if (handle != nullptr) release(&handle);
    handle = nullptr;
  }
}

}  // namespace

const SteamAudioApi* LoadSteamAudio() {
  // The static is initialised once even when threads race here, and a failed search is remembered
  // too.
  static const std::optional<SteamAudioApi> api = FindRuntime();
  return api ? &*api : nullptr;
}

bool SteamAudioState::PrepareSpatialEffects(AudioMode mode) {
  if (mode == AudioMode::kStereo || !PrepareContext()) return false;
  if (mode == AudioMode::kHrtf) return PrepareBinaural();
  return ChannelsOf(mode) > 2 && PreparePanning(mode);
}

bool SteamAudioState::PrepareContext() {
  // Only the first call tries. Later ones report how it went, so a failure is logged once and not
  // at each change of mode.
  if (std::exchange(context_tried_, true)) return context_ != nullptr;
  api_ = LoadSteamAudio();
  if (api_ == nullptr) return false;
  SteamAudioApi::ContextSettings settings;
  if (api_->iplContextCreate(&settings, &context_) == 0 && context_ != nullptr) return true;
  // A handle left behind by a failed call would pass for success at the next call, and would be
  // released later.
  context_ = nullptr;
  Log("[sound] Steam Audio iplContextCreate failed; using fallback panner");
  return false;
}

bool SteamAudioState::PrepareBinaural() {
  if (hrtf_ == nullptr) hrtf_ = Create(api_->iplHRTFCreate, context_, {});
  if (hrtf_ == nullptr) {
    Log("[sound] Steam Audio iplHRTFCreate failed; using fallback panner");
    return false;
  }
  for (Handle& effect : binaural_) {
    // Only the gaps are filled, so effects made earlier survive a change to another mode and back.
    if (effect == nullptr) effect = Create(api_->iplBinauralEffectCreate, context_, {hrtf_});
  }
  return binaural_[0] != nullptr;
}

bool SteamAudioState::PreparePanning(AudioMode layout) {
  using Settings = SteamAudioApi::PanningSettings;
  // A panning effect is made for one layout, so going from 5.1 to 7.1 replaces the whole set. The
  // initial kStereo never gets here, so the first surround mode finds a difference and creates
  // them.
  if (std::exchange(panning_layout_, layout) != layout) {
    Release(api_->iplPanningEffectRelease, panning_);
    const Settings settings{layout == AudioMode::kSurround51 ? Settings::kLayout51
                                                             : Settings::kLayout71};
    for (Handle& effect : panning_)
      effect = Create(api_->iplPanningEffectCreate, context_, settings);
  }
  return panning_[0] != nullptr;
}

void SteamAudioState::DestroySteamAudioState() {
  if (api_ == nullptr) return;
  // Effects go before the HRTF and the context that they were made with. Release also nulls each
  // handle, so none is released twice.
  Release(api_->iplPanningEffectRelease, panning_);
  Release(api_->iplBinauralEffectRelease, binaural_);
  Release(api_->iplHRTFRelease, {&hrtf_, 1});
  Release(api_->iplContextRelease, {&context_, 1});
}

}  // namespace gv2::sound::mixer
