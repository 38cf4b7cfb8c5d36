// Microprograms, vectors and VIF packets for tests.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include "runtime/vu/native_registry.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"

namespace lifted {
void PrintTo(const VuVector& v, std::ostream* out);
}

namespace test {

using lifted::VuVector;

VuVector Floats(float x, float y, float z, float w);

// The row of the native table that starts `unit` at `start`, the `nth` of them in the table's
// order.
const ps2host::NativeMicroprogram& NativeRow(u32 unit, u32 start, u32 nth = 0);

// Assembles `source` into the unit's micro memory.
void LoadProgram(ps2host::Vu& unit, std::string_view source);

// The tag of a PACKED section with one register.
VuVector KickTag(u32 quadwords, bool end_of_packet);

class VifPacket {
 public:
  VifPacket& Add(std::initializer_list<u32> more);
  // MPG codes that load `source`.
  VifPacket& Upload(std::string_view source);
  // An UNPACK of whole quadwords.
  VifPacket& Unpack(u32 address, const std::vector<VuVector>& quadwords,
                    ps2host::UnpackOptions options = {});

  void FeedTo(ps2host::VifStream& stream, u32 guest_address = 0) const;

  std::vector<u32> words;
};

}  // namespace test
