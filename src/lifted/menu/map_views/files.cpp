// The spot screen's disc files and its number texts.
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

constexpr i32 kFile3106 = 3106;
constexpr i32 kSpotTableFile = 3107;
constexpr i32 kSpotScreenFile = 3108;

constexpr u32 kDigitTextBytes = 30;
constexpr i32 kMostDigits = 63;  // 2 n + 1 bytes must fit the 128 of the text being built

struct NumberTextFrame : Record {
  SIZE(0x110);
  FIELD(0x00, text, char[128]);
  FIELD(0x80, digits, char[kDigitTextBytes]);  // entry d at 3 d
};

}  // namespace

// The texts that callers ask for hold every value they pass. A value of 10^n or more shows as n
// nines rather than reading a first digit past the table, and a width that the text could not
// hold, or whose 2 n + 1 bytes are not positive, writes nothing.
Ptr<void> WritePaddedNumberText::Body(Ptr<char> to, u32 value, i32 digits) {
  const i32 bytes = static_cast<i32>((static_cast<u32>(digits) << 1) | 1);
  if (bytes <= 0 || digits > kMostDigits) return to;
  Local<NumberTextFrame> frame;
  MoveBlock(frame->digits, PaddedDigitTexts, kDigitTextBytes);
  frame->text[0] = 0;
  u32 divisor = 1;
  if (digits >= 2) {
    for (i32 i = 1; i < digits; ++i) divisor *= 10;
  }
  if (digits >= 1 && digits <= 9) {
    const u32 limit = divisor * 10;
    if (value >= limit) value = limit - 1;
  }
  while (divisor != 0) {
    LoopHead();
    u32 digit = value / divisor;
    value = value % divisor;
    if (digit > 9) digit = 9;  // only where 10^(n-1) no longer fits in 32 bits
    StringAppend(frame->text, Ptr<char>(frame->digits) + static_cast<i32>(3 * digit));
    if (divisor < 10) break;
    divisor = divisor / 10;
  }
  return MemoryCopy(to, frame->text, static_cast<u32>(bytes));
}

i32 LoadMenuFile3106::Body() {
  const Ptr<void> buffer = SpotScreenWorkPointer->file3106_buffer;
  return LoadDiscFile(kFile3106, buffer, 0, 0);
}

// The file's header says how many objects follow; the work block has room for fifty, and no
// more are copied whatever the header says.
i32 LoadSpotScreenFiles::Body(Ptr<SpotGroup> table, Ptr<u8> header, Ptr<u8> fixed_block,
                              Ptr<SpotScreenObject> objects) {
  LoadMenuFile(kSpotScreenFile, LoadBuffer);
  const Ptr<u8> source = LoadBuffer.Load().As<u8>();
  MoveBlock(header, source, 16);
  MoveBlock(fixed_block, source + 16, 32);
  const Ptr<i32> count = header.As<i32>(4);
  for (i32 k = 0; k < *count && k < kSpotScreenObjects; ++k) {
    MoveBlock(objects + k, source + 48 + 64 * k, 64);
  }
  return LoadMenuFile(kSpotTableFile, table);
}

}  // namespace lifted
