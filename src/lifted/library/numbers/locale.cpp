// The one locale, which goes by two names and has single-byte characters.
#include "lifted/library/numbers/data.h"
#include "lifted/library/strings/routines.h"

namespace lifted {

using namespace numbers;

// A null name only asks.
Ptr<char> LocaleSet::Body(Ptr<ReentrancyRecord> owner, i32 category, Ptr<char> name) {
  if (!name) return CanonicalLocaleName;
  if (StringCompare(name, CanonicalLocaleName) && StringCompare(name, AliasLocaleName))
    return nullptr;
  owner->locale_name = name;
  owner->locale_category = category;
  return CanonicalLocaleName;
}

Ptr<char> LocaleSetCurrent::Body(i32 category, Ptr<char> name) {
  return LocaleSet(CurrentReentrancyRecord, category, name);
}

Ptr<LocaleConventionsRecord> LocaleConventions::Body(Ptr<ReentrancyRecord>) {
  return TheLocaleConventions;
}

Ptr<LocaleConventionsRecord> LocaleConventionsCurrent::Body() {
  return LocaleConventions(CurrentReentrancyRecord);
}

// Without a slot of the caller's, the character goes to the routine's own frame.
i32 CharFromMultibyte::Body(Ptr<ReentrancyRecord>, Ptr<u32> wide, Ptr<char> text, u32 length) {
  Local<u32> own;
  const Ptr<u32> slot = wide ? wide : Ptr<u32>(own);
  if (!text) return 0;
  if (length == 0) return -1;
  const u8 byte = *text;
  *slot = byte;
  return byte != 0;
}

bool DoubleIsInfinite::Body(F64 value) {
  return ExponentField(value) == 0x7FF && (value.bits & kFractionBits) == 0;
}

}  // namespace lifted
