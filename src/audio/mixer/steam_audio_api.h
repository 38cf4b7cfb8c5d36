// What the mixer uses of the Steam Audio runtime's C interface.
#pragma once

#include "base/types.h"

namespace gv2::sound::mixer {

// The runtime reads these structures by their memory layout, so the order and the types of the
// fields are part of the interface and must not be rearranged.
struct SteamAudioApi {
  using Handle = void*;
  using Status = i32;  // 0 is success

  static constexpr int kMajor = 4, kMinor = 8, kPatch = 1;

  struct ContextSettings {
    // One byte each for minor and patch: 4.8.1 becomes 0x040801.
    u32 version = kMajor << 16 | kMinor << 8 | kPatch;
    void* log_callback = nullptr;
    void* allocate_callback = nullptr;
    void* free_callback = nullptr;
    i32 simd_level = 3;
    i32 flags = 0;
  };

  struct AudioSettings {
    i32 sampling_rate = 48000;
    // The same length as VoiceSpatializer::kPeriodFrames.
    i32 frame_size = 256;
  };

  struct HrtfSettings {
    i32 type = 0;  // the built-in one
    const char* sofa_file_name = nullptr;
    const u8* sofa_data = nullptr;
    i32 sofa_data_size = 0;
    float volume = 1;
    i32 normalisation = 1;
  };

  struct BinauralSettings {
    // The HRTF must exist before an effect's settings can be filled in.
    Handle hrtf;
  };

  struct PanningSettings {
    static constexpr i32 kLayout51 = 3, kLayout71 = 4;

    i32 layout;
    i32 speaker_count = 0;
    void* speakers = nullptr;
  };

  template <class Settings>
  using Create = Status (*)(Handle context, AudioSettings*, Settings*, Handle* made);
  using Release = void (*)(Handle*);
  using Uncalled = void (*)();  // a complete runtime has it

  // This makes the context itself, so it takes neither a context nor audio settings and does not
  // fit Create.
  Status (*iplContextCreate)(ContextSettings*, Handle* made);
  Release iplContextRelease;
  Create<HrtfSettings> iplHRTFCreate;
  Release iplHRTFRelease;
  Create<BinauralSettings> iplBinauralEffectCreate;
  Release iplBinauralEffectRelease;
  // Only its presence is checked. The type is a placeholder, so a call would first need the real
  // signature here.
  Uncalled iplBinauralEffectReset;
  Uncalled iplBinauralEffectApply;
  Create<PanningSettings> iplPanningEffectCreate;
  Release iplPanningEffectRelease;
  Uncalled iplPanningEffectReset;
  Uncalled iplPanningEffectApply;
};

}  // namespace gv2::sound::mixer
