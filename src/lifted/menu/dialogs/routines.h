// The dialogs that several menu screens share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

struct ChoiceDialogArgs;
struct ChoiceCursorParams;
struct LongChoiceDialogArgs;

#include "lifted/menu/dialogs/routines.def"

}  // namespace lifted
