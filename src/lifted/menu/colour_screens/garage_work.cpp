// Where three garage widgets find their work records: a layout routine hands each its buffer and
// advances by the size it answers. The address is kept as given, not aligned.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/text_widgets.h"

namespace lifted {

i32 InitGarageTextWork::Body(Ptr<void> area) {
  GarageTextWorkPointer = area.As<GarageTextWork>();
  return 736;
}

i32 InitGarageTextBoxWork::Body(Ptr<void> area) {
  GaragePanel1Record = area.As<GaragePanelRecord>();
  return 112;
}

i32 InitGaragePartsPanelWork::Body(Ptr<void> area) {
  GaragePanel3Record = area.As<GaragePanelRecord>();
  return 112;
}

}  // namespace lifted
