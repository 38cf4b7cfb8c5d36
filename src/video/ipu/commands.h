// The commands that need input, each one attempt that completes or throws NeedData.
#pragma once

#include "video/ipu/bit_reader.h"

namespace ps2host {

void IpuBdec(IpuState& ipu, IpuBitReader& bits);
void IpuCsc(IpuState& ipu, IpuBitReader& bits);
void IpuPack(IpuState& ipu, IpuBitReader& bits);

}  // namespace ps2host
