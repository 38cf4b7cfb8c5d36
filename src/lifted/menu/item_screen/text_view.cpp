// The menu's text view: a block of up to six lines of a file-3201 record beside the model view. A
// change of selection cross-fades it to the record the newly loaded file names; when the menu's
// shared objects are to leave, it fades out and gives its slot back. The placement setters of the
// text and model views follow.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

GLOBAL(0x4D8DC4, TextViewCloseFadeStep, F32);
GLOBAL(0x4D8DC8, TextViewOutFadeStep, F32);
GLOBAL(0x4D8DCC, TextViewInFadeStep, F32);

namespace {

constexpr i8 kKindRecordInstalled = 100;
constexpr u32 kFrameCap = 999999;
constexpr i32 kLines = MenuLineRecord3201::kSlots;
constexpr u8 kShadowBlend = 0x42;  // The destination darkened by the source colour.
constexpr u8 kTextBlend = 0x48;    // The source colour added to the destination.
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kDmaCnt = 1;

Ptr<MenuTextViewRecord> View() { return MenuTextViewRecordPtr; }

// Six lines of record n, each a shadow pass then a text pass. The table holds 32 records; a number
// outside it shows nothing, where the game read lines past the table.
void DrawBlock(Ptr<i32> index, Ptr<F32> alpha) {
  if (*alpha == F32(0.0f) || *index == -1) return;
  if (*index < 0 || *index >= kMenuLineRecords) return;
  View()->colour[3] = *alpha;
  View()->y = View()->origin_y;
  const F32 offset = 1.0f;
  for (i32 k = 0; k < kLines; ++k) {
    LoopHead();
    View()->blend_selectors = kShadowBlend;
    const i32 n = *index;
    View()->text = (MenuLines3201[n]->lines + k).As<u8>();
    View()->x = View()->x + offset;
    View()->y = View()->y + offset;
    View()->blend_fix = 0;
    MenuStringSpanGrouping(View());
    View()->x = View()->x - offset;
    View()->y = View()->y - offset;
    View()->blend_selectors = kTextBlend;
    View()->blend_fix = 0;
    MenuStringSpanGrouping(View());
    View()->y = View()->y + 16.0f;
  }
}

}  // namespace

// A slot already taken cannot hold the view: it is not created, where the game wrote the tables
// in front of the slot entries.
void CreateMenuTextView::Body(i32 slot_request, i32 mode, F32 x, F32 y) {
  const i32 slot = FindFreeMenuSlot(slot_request);
  if (slot < 0 || slot >= kMenuSlots) return;
  MenuSlotTables->updates[slot] = MenuTextViewUpdate;
  MenuSlotTables->draws[slot] = MenuTextViewDraw;
  MenuSlotTables->finals[slot] = MenuTextViewFinal;
  const Ptr<MenuTextViewRecord> view = View();
  view->mode = static_cast<u8>(mode);
  view->slot = slot;
  view->x = x;
  view->origin_x = x;
  view->y = y;
  view->origin_y = y;
  view->frame_count = 0;
  view->change_requested = 0;
  view->release_requested = 0;
  view->cross_fading = 1;
  view->blended = 1;
  view->font = 0;
  view->text_alpha = 0.0f;
  view->next_text_alpha = 0.0f;
  view->z = 1.0f;
  view->colour[0] = 210.0f;
  view->colour[1] = 210.0f;
  view->colour[2] = 210.0f;
  view->colour[3] = 0.0f;
  view->inset = 0.0f;
  view->blend_selectors = kTextBlend;
  view->blend_fix = 0;
  const i32 text = DialogBufferEntryA.Load()->id;
  view->next_text_index = text;
  view->text_index = text;
}

void MenuTextViewUpdate::Body(i32) {
  const u16 held = MenuInputBlock[0]->held;
  const bool asks = (held & (kMenuUp | kMenuDown)) != 0 ||
                    ((held & (kMenuR1 | kMenuL1)) != 0 && View()->mode != 0);
  if (asks && MenuDialogOpen == 0) View()->change_requested = 1;

  if (View()->change_requested != 0 && MenuScreenStep == kKindRecordInstalled) {
    View()->change_requested = 0;
    View()->cross_fading = 1;
    View()->next_text_index = NewestLoadedFile()->id.Load();
  }

  if (MenuLeaveRequest != 0) {
    View()->text_alpha = FadeDownBy(View()->text_alpha, TextViewCloseFadeStep);
    View()->next_text_alpha = FadeDownBy(View()->next_text_alpha, TextViewCloseFadeStep);
    if (View()->text_alpha == F32(0.0f) && View()->next_text_alpha == F32(0.0f)) {
      View()->release_requested = 1;
    }
  } else if (View()->cross_fading != 0 && MenuDialogOpen == 0) {
    View()->text_alpha = FadeDownBy(View()->text_alpha, TextViewOutFadeStep);
    const F32 s = View()->next_text_alpha + TextViewInFadeStep;
    View()->next_text_alpha = s < F32(128.0f) ? s : F32(128.0f);
    if (View()->text_alpha == F32(0.0f) && View()->next_text_alpha == F32(128.0f)) {
      View()->cross_fading = 0;
      View()->next_text_alpha = 0.0f;
      View()->text_index = View()->next_text_index.Load();
      View()->text_alpha = 128.0f;
    }
  }

  const u32 count = static_cast<u32>(View()->frame_count.Load());
  if (count <= kFrameCap && MenuDialogOpen == 0) View()->frame_count = View()->frame_count + 1;
}

void MenuTextViewDraw::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kDmaCnt, 0);
  EmitDmaCallTag();
  DrawBlock(&View()->text_index, &View()->text_alpha);
  DrawBlock(&View()->next_text_index, &View()->next_text_alpha);
  EmitDmaRetTag();
}

void MenuTextViewFinal::Body(i32) {
  const Ptr<MenuTextViewRecord> view = View();
  if (view->release_requested == 0) return;
  EmptyViewSlot(view->slot);
}

Ptr<MenuTextViewRecord> SetMenuTextViewX::Body(F32 x) {
  View()->x = x;
  return View();
}

Ptr<MenuModelViewRecord> SetMenuModelViewX::Body(F32 x, F32 scissor_left) {
  const Ptr<MenuModelViewRecord> view = MenuModelViewRecordPtr;
  view->scissor_left = static_cast<i16>(Trunc(scissor_left));
  view->slide_left_x = x - 30.0f;
  view->view_x = x;
  view->home_x = x;
  view->slide_right_x = x + 30.0f;
  view->scissor_right = static_cast<i16>(Trunc(scissor_left + 264.0f - 1.0f));
  return view;
}

}  // namespace lifted
