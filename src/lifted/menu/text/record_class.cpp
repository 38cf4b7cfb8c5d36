// The class of a machine, 0 to 71, from the parts chosen for kinds 1, 2 and 3: each kind's part
// falls in a band, and the three bands together number the class.
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

i32 RecordClass(i32 first, i32 second, i32 third) {
  const i32 by_first = first < 2 ? 24 : first < 4 ? 48 : 0;
  const i32 by_second = second < 5 ? 8 : second < 9 ? 16 : 0;
  i32 by_third = 7;
  if (third < 6) {
    by_third = 1;
  } else if (third < 10) {
    by_third = 2;
  } else if (third < 14) {
    by_third = 0;
  } else if (third < 17) {
    by_third = 4;
  } else if (third < 19) {
    by_third = 3;
  } else if (third < 24) {
    by_third = 5;
  } else if (third < 29) {
    by_third = 6;
  }
  return by_first + by_second + by_third;
}

}  // namespace

i32 ComputeRecordClass::Body(Ptr<i32> row) {
  const i32 first = row[1];
  const i32 second = row[2];
  const i32 third = row[3];
  return RecordClass(first, second, third);
}

// The same from a row of halfwords.
i32 ComputeRecordClass16::Body(Ptr<i16> row) {
  const i32 first = row[1];
  const i32 second = row[2];
  const i32 third = row[3];
  return RecordClass(first, second, third);
}

}  // namespace lifted
