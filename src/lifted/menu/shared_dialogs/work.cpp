// Where the dialogs' work records lie in the menu's work area.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"

namespace lifted {
namespace {

constexpr i32 kChoiceCursorBytes = 224;
constexpr i32 kModelViewBytes = 11216;

}  // namespace

i32 InitChoiceCursorWork::Body(Ptr<void> area) {
  ChoiceCursorPointer = Ptr<ChoiceCursorRecord>(RoundUpMultiple(area.address, 16));
  return kChoiceCursorBytes;
}

// The caller has aligned `area` already.
i32 InitModelViewWork::Body(Ptr<void> area) {
  ModelViewWorkPointer = area;
  return kModelViewBytes;
}

}  // namespace lifted
