/*
 * Turns assembly text and vectors into the words and micro memory that vector unit tests run on.
 * Each packet method that adds words appends them to one list and returns the packet, so calls
 * chain in the order in which the stream will see them. Feeding passes the whole list as one
 * segment and leaves it unchanged, so a packet can be fed again.
 */
#include "support/vu/vu_fixture.h"

#include <cstdlib>
#include <ostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/text.h"
#include "runtime/core/float_bits.h"
#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"

void lifted::PrintTo(const VuVector& v, std::ostream* out) {
  for (const u32 lane : v.lanes)
    *out << ps2host::Format(" %08X (%g)", lane, ps2host::FloatFromBits(lane));
}

namespace test {

using namespace ps2host;

#if defined(__GLIBC__)
// The tests make and drop units by the thousand, each a quarter of a megabyte at the top of the
// heap: glibc would hand those pages back at every drop and fault them in again for the next unit.
[[maybe_unused]] const bool kHeapTopKept = mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;
#endif

VuVector Floats(float x, float y, float z, float w) {
  return {BitsOfFloat(x), BitsOfFloat(y), BitsOfFloat(z), BitsOfFloat(w)};
}

const NativeMicroprogram& NativeRow(u32 unit, u32 start, u32 nth) {
  for (const NativeMicroprogram& row : NativeMicroprogramTable()) {
    // The decrement stands last, so only rows that match both unit and start use up `nth`: with
    // nth = 1 the first match lowers it to 0 and the second is returned.
    if (row.unit == unit && row.start == start && nth-- == 0) return row;
  }
  // A reference cannot be empty, so asking for a row that is not in the table ends the process.
  std::abort();
}

void LoadProgram(Vu& unit, std::string_view source) {
  vu::Assemble(source).CopyTo(unit.micro);
  // Raised after the copy, so that the new number stands for the new program.
  ++unit.micro_generation;
}

VuVector KickTag(u32 quadwords, bool end_of_packet) {
  // The count takes the low 15 bits and the end flag bit 15, so KickTag(3, true) starts with
  // 0x8003. A count of 0x8000 or more would run into the flag.
  return {quadwords | u32{end_of_packet} << 15, 1u << 28, 0, 0};
}

VifPacket& VifPacket::Add(std::initializer_list<u32> more) {
  words.insert(words.end(), more);
  return *this;
}

VifPacket& VifPacket::Upload(std::string_view source) {
  for (const vu::Program::Segment& segment : vu::Assemble(source).segments) {
    // The code counts instruction pairs, not words, and must come directly before the words of its
    // segment.
    Add({VifCode::Mpg(segment.address, static_cast<u32>(segment.pairs.size()))});
    for (const u32 word : segment.Words()) Add({word});
  }
  return *this;
}

VifPacket& VifPacket::Unpack(u32 address, const std::vector<VuVector>& quadwords,
                             UnpackOptions options) {
  // The count is in vectors, and each adds four words below: two vectors make one code and eight
  // words.
  Add({VifCode::Unpack(UnpackFormat::kV4_32, address, static_cast<u32>(quadwords.size()),
                       options)});
  for (const VuVector& v : quadwords) Add({v[0], v[1], v[2], v[3]});
  return *this;
}

void VifPacket::FeedTo(VifStream& stream, u32 guest_address) const {
  stream.FeedSegment(words.data(), static_cast<u32>(words.size()), guest_address);
}

}  // namespace test
