// The reverb's registers and the ten sets of them that libsd offers.
#pragma once

#include <optional>

#include "audio/dsp/sample.h"
#include "runtime/iop/sound/devices.h"

namespace ps2host::audio {

// In an effect mode: begin from silence.
inline constexpr u32 kClearReverb = 0x100;

// In the hardware's order. The signed ones are levels; the others are positions in the work area,
// or distances, in units of 8 bytes.
struct ReverbRegisters {
  std::array<u16, 2> all_pass_distance;  // dAPF1, dAPF2
  i16 damping;                           // vIIR
  std::array<i16, 4> comb_level;         // vCOMB1 to vCOMB4
  i16 wall;                              // vWALL
  std::array<i16, 2> all_pass_level;     // vAPF1, vAPF2
  Stereo<u16> same;                      // mLSAME, mRSAME
  Stereo<u16> comb1, comb2;              // mLCOMB1 to mRCOMB2
  Stereo<u16> same_source;               // dLSAME, dRSAME
  Stereo<u16> cross;                     // mLDIFF, mRDIFF
  Stereo<u16> comb3, comb4;              // mLCOMB3 to mRCOMB4
  Stereo<u16> cross_source;              // dLDIFF, dRDIFF
  std::array<Stereo<u16>, 2> all_pass;   // mLAPF1 to mRAPF2
  Stereo<i16> input_level;               // vLIN, vRIN
};

struct ReverbPreset {
  ReverbRegisters registers;
  u32 work_area_bytes;
  bool clear;
  iop::EffectAttributes reported;  // libsd reads back fixed values for delay and feedback
};

// Nothing for a mode that does not exist.
std::optional<ReverbPreset> SelectReverbPreset(const iop::EffectAttributes& effect);

}  // namespace ps2host::audio
