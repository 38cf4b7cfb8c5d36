// Copies between the sets of a machine's part choices and part records. Kinds 10 and 11 are
// partners, which a record copy may carry along.
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/record_copy.h"
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

// Where each kind's copy runs, by the word that the kind's entry holds.

constexpr u32 kKindRecordCopies[kMenuDataClasses] = {
    0x248A1C, 0x248AD4, 0x248BA8, 0x248C60, 0x248D18, 0x248DEC, 0x248EC0,
    0x248F78, 0x249030, 0x2490E8, 0x2491A0, 0x249328, 0x2494A8, 0x249560};

constexpr i32 kFirstPartner = 10, kSecondPartner = 11;
constexpr i32 kPartnerMark = 128;  // of a partner's record: 1 when its partner goes with it
constexpr u32 kPartnerBytes = 160;

void CopyKind(i32 kind, Ptr<Ptr<u8>> from, Ptr<Ptr<u8>> to) {
  CopyInSteps(to[kind], from[kind], static_cast<u32>(kClassTextPlaces[kind].bytes));
}

}  // namespace

void CopyKindChoiceTable::Body(Ptr<i32> from, Ptr<i32> to) {
  // Upwards a word at a time, so an overlapping table repeats its first words.
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    LoopHead();
    to[k] = from[k];
  }
}

// Partners: 0 never; 1 when the copied record is marked; 2 always for kind 10 and when marked for
// kind 11; any other value as 0 for kind 10 and as 1 for kind 11.
void CopyKindRecord::Body(i64 kind, Ptr<Ptr<u8>> from, Ptr<Ptr<u8>> to, i32 partners) {
  const i8 mode = static_cast<i8>(partners);
  if (static_cast<u64>(kind) >= kMenuDataClasses) return;
  const u32 copy = KindRecordCopies[static_cast<i32>(kind)];
  i32 body = 0;
  while (body < kMenuDataClasses && kKindRecordCopies[body] != copy) ++body;
  if (body == kMenuDataClasses) return Self.JumpTo(copy, static_cast<i64>(copy), from, to, mode);

  CopyKind(body, from, to);
  // The mark is read from the record just written.
  if (body == kFirstPartner) {
    const u8 mark = to[kFirstPartner].Load()[kPartnerMark];
    if (mode == 2 || (mode == 1 && mark == 1)) {
      CopyInSteps(to[kSecondPartner], from[kSecondPartner], kPartnerBytes);
    }
  } else if (body == kSecondPartner) {
    const u8 mark = to[kSecondPartner].Load()[kPartnerMark];
    if (mark == 1 && mode != 0) CopyInSteps(to[kFirstPartner], from[kFirstPartner], kPartnerBytes);
  }
}

}  // namespace lifted
