/*
 * Builds the runtime library's tables and starting state by computation and writes them straight
 * into guest memory. The math constants go first because that step makes sure
 * CurrentReentrancyRecord is set, and the last step reads and writes through it. Heap and number
 * tables don't depend on each other.
 */
#include "support/library_data/library_data.h"

#include <cctype>
#include <cmath>
#include <string>

#include "lifted/library/heap/arena.h"
#include "lifted/library/numbers/data.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/kit/guest_test.h"

namespace lifted {
namespace {

constexpr Ptr<void> kFirstBreak{0x01400004};

void PlantHeap() {
  using namespace heap;
  // An empty bin is a circular list, its head linked to itself both ways. Bin 0 is left out.
  for (u32 bin = 1; bin < 128; ++bin) {
    BinHead(bin)->next_free = BinHead(bin);
    BinHead(bin)->prev_free = BinHead(bin);
  }
  Arena->top_chunk = InitialTopChunk();
  Arena->break_start = kNoBreak;
  Arena->release_threshold = 128 * 1024;
  CurrentBreak = kFirstBreak;
}

void PlantNumbers() {
  using namespace numbers;
  for (int c = 0; c < 128; ++c) {
    CharacterClassTable[c] = (std::isupper(c) ? kUpperCase : 0) |
                             (std::islower(c) ? kLowerCase : 0) | (std::isdigit(c) ? kDigit : 0) |
                             (std::isspace(c) ? kWhiteSpace : 0);
  }
  for (int c = 0; c < LeadingCharacterTable.kCount; ++c) {
    // Gives every character a default, so the four special entries must be written after this
    // loop.
    LeadingCharacterTable[c] = std::isspace(c) ? kSkip : kNumberStart;
  }
  LeadingCharacterTable[0] = kNoNumber;
  LeadingCharacterTable['+'] = kPlus;
  LeadingCharacterTable['-'] = kMinus;

  const auto power_of_ten = [](int power) {
    // Parsing the decimal text rounds each power once, where repeated multiplication would pile up
    // errors.
    return GuestDouble(std::stod("1e" + std::to_string(power)));
  };
  for (int i = 0; i < 24; ++i) ExactPowersOfTen[i] = power_of_ten(i);
  for (int i = 0; i < 5; ++i) {
    // Exponents double each time: 16, 32, 64, 128, 256.
    BigPowersOfTen[i] = power_of_ten(16 << i);
    TinyPowersOfTen[i] = power_of_ten(-(16 << i));
  }
  SmallPowersOfFive[0] = 5, SmallPowersOfFive[1] = 25, SmallPowersOfFive[2] = 125;
  StopBoundLow = 0.4999999;
  StopBoundHigh = 0.5000001;
  StopBoundPowerOfTwo = 0.24999995;
  OverflowResult = GuestDouble(INFINITY);
}

}  // namespace

void PlantLibraryData() {
  PlantMathConstants();
  PlantHeap();
  PlantNumbers();
  CurrentReentrancyRecord->standard_output = CurrentReentrancyRecord->standard_streams[1];
}

}  // namespace lifted
