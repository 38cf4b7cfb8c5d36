// How libsd names the registers of the sound processor and the kinds of transfer.
#pragma once

#include "audio/dsp/sample.h"

namespace ps2host::audio {

enum class Register : u8 {
  // Parameters of a voice.
  kVolumeLeft = 0x00,
  kVolumeRight,
  kPitch,
  kAdsr1,
  kAdsr2,
  kEnvelopeLevel,  // this and the next two can only be read
  kLevelLeft,
  kLevelRight,
  // Parameters of a core.
  kMixSwitches = 0x08,
  kMasterLeft,
  kMasterRight,
  kEffectReturnLeft,
  kEffectReturnRight,
  kExternalLeft,
  kExternalRight,
  kInputLeft,
  kInputRight,
  // Switches, with a bit for each voice.
  kPitchModulation = 0x13,
  kNoise,
  kKeyOn,
  kKeyOff,
  kEndFlags,
  kDryLeft,
  kWetLeft,
  kDryRight,
  kWetRight,
  // Addresses of a core.
  kEffectStart = 0x1C,
  kEffectEnd,
  kTransferStart,
  kInterruptAddress,
  // Addresses of a voice.
  kStartAddress = 0x20,
  kLoopAddress,
  kNextAddress,
};

// How far `name` lies after `first`; out of any range when it lies before.
constexpr u32 IndexFrom(Register first, Register name) {
  return static_cast<u32>(name) - static_cast<u32>(first);
}

struct RegisterCode {
  static constexpr u16 Of(Register name, u32 core, u32 voice = 0) {
    return static_cast<u16>(static_cast<u32>(name) << 8 | Marks(name) |
                            voice % kVoicesPerCore << 1 | (core & 1));
  }

  Register name() const { return static_cast<Register>(word >> 8); }
  u32 core() const { return word & 1; }
  u32 voice() const { return (word >> 1 & 31) % kVoicesPerCore; }

  u16 word;

 private:
  // Bits that callers set by convention and that nothing decodes.
  static constexpr u32 Marks(Register name) {
    if (name >= Register::kMasterLeft && name <= Register::kInputRight) return 0x80;
    return name >= Register::kStartAddress ? 0x40 : 0;
  }
};

enum class CoreAttribute : u8 { kEffectEnable = 1, kInterruptEnable = 2 };

struct AttributeCode {
  static constexpr u16 Of(CoreAttribute attribute, u32 core) {
    return static_cast<u16>(static_cast<u32>(attribute) << 1 | (core & 1));
  }

  CoreAttribute attribute() const { return static_cast<CoreAttribute>(word >> 1 & 15); }
  u32 core() const { return word & 1; }
  // With no stray bit set.
  bool Is(CoreAttribute wanted) const { return word == Of(wanted, core()); }

  u16 word;
};

struct TransferMode {
  static constexpr u32 kWrite = 0;  // from IOP memory to sound memory
  static constexpr u32 kRead = 1;
  static constexpr u32 kStop = 2;
  static constexpr u32 kWithoutDma = 0x08;
  static constexpr u32 kLoop = 0x10;

  u32 direction() const { return word & 3; }
  bool without_dma() const { return word & kWithoutDma; }
  bool loops() const { return word & kLoop; }

  u32 word;
};

}  // namespace ps2host::audio
