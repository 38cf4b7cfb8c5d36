// The stat panel: up to six stat lines of a part kind, each right-aligned with a shadow. A change
// of selection fades the lines shown out and the new part's in, then copies the new records over
// the old; when the menu's shared objects are to leave, it fades out and gives its slot back.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

// Keeps one panel record and two lists, 0 on show and 1 coming in, whose alphas decide what is
// seen. Creation puts the update, draw and final routines in a menu slot. The update turns input
// and menu state into alphas and flags; the draw points the record at the line buffer and has
// DrawStatList pick a formatter by part kind; the final routine empties the slot once the update
// has raised the release flag. Lines share one buffer, so each must be drawn before the next is
// formatted.
GLOBAL(0x1D09430, StatPanelLineBuffer, char[]);
GLOBAL(0x4D8DD0, StatPanelCloseStep, F32);
GLOBAL(0x4D8DD4, StatPanelFadeOutStep, F32);
GLOBAL(0x4D8DD8, StatPanelFadeInStep, F32);

namespace {

constexpr i8 kKindRecordInstalled = 100;
constexpr u32 kFrameCap = 1000000;
constexpr i32 kKinds = 15;
constexpr i32 kLines = 6;
// As selectors of the GS ALPHA register, 0x42 is (0 - Cs) * As + Cd, which darkens what lies
// behind, and 0x48 is Cs * As + Cd, which adds light. An alpha of 128 counts as 1.0 in both.
constexpr u8 kShadowBlend = 0x42;
constexpr u8 kTextBlend = 0x48;
constexpr u32 kTest1 = 0x47;
// Bit 16 turns the depth test on and bits 17 and 18 hold 1, always pass, so depth hides none of
// the text.
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kDmaCall = 5;

Ptr<StatPanelRecord> Panel() { return StatPanelRecordPtr; }

// Makes list 1 the new list 0 without a visible jump: the records are copied and the alphas
// exchanged in the same call. Pair 1, for example, moves 160 bytes from -0x1180 to -0x1220, both
// counted from the item group's pair.
void CompleteSwitch() {
  Panel()->switching = 0;
  Panel()->list_present[0] = Panel()->list_present[1].Load();
  for (i32 pair = 1; pair <= 14; ++pair) {
    MoveBlock(StatRecord(pair, 0), StatRecord(pair, 1), kStatRecordPairs[pair - 1].bytes);
  }
  Panel()->alphas[0] = 128.0f;
  Panel()->alphas[1] = 0.0f;
}

// Where the jump table sends each part kind: the line groups, in the order of the record pairs.
enum LineGroup : u32 {
  kGroup1 = 0x255734,
  kGroup2 = 0x255774,
  kGroup3 = 0x2557B4,
  kGroup4 = 0x2558A4,
  kGroup5 = 0x255914,
  kGroup6 = 0x255954,
  kGroup7 = 0x255994,
  kGroup8 = 0x2559D4,
  kGroup9 = 0x255A14,
  kGroup10 = 0x255A54,
  kGroup11 = 0x255BAC,
  kGroup12 = 0x255D00,
  kGroup13 = 0x255D3C,
  kGroup14 = 0x255DD4,
};

using Formatter = Fn<i32(i64, i32, Ptr<PartRecord>, Ptr<char>)>;

// Lines 0..5 while the formatter grants them.
template <class F>
void DrawLines(const F& format) {
  for (i32 line = 0; line < kLines; ++line) {
    LoopHead();
    // The first 0 ends the list, so a formatter cannot leave a gap and go on with a later line.
    if (format(line) == 0) return;
    StatPanelDrawLine();
  }
}

void DrawLinesOf(Formatter formatter, i32 list, Ptr<PartRecord> record, Ptr<char> text) {
  DrawLines([&](i32 line) { return formatter(line, list, record, text); });
}

}  // namespace

// The asked slot is the screen's own. A slot already taken cannot hold the panel: it is not
// created, where the game wrote the tables in front of the slot entries.
void CreateStatPanel::Body(i32 kind, i32 slot_request, i32 shoulder_buttons, F32 right_x,
                           F32 first_y) {
  const i32 slot = FindFreeMenuSlot(slot_request);
  if (slot < 0 || slot >= kMenuSlots) return;
  MenuSlotTables->updates[slot] = StatPanelUpdate;
  MenuSlotTables->draws[slot] = StatPanelDraw;
  MenuSlotTables->finals[slot] = StatPanelFinal;
  const Ptr<StatPanelRecord> panel = Panel();
  panel->shoulder_buttons = static_cast<u8>(shoulder_buttons);
  panel->slot = slot;
  panel->switch_requested = 0;
  panel->frame_count = 0;
  panel->unk6F = 0;
  panel->right_x = right_x;
  panel->release_requested = 0;
  panel->kind = static_cast<i8>(kind);
  // Opening is run as a switch: both alphas start at 0, so list 1 fades in over nothing and
  // CompleteSwitch then copies it to list 0. List 1's records are therefore the first ones seen.
  panel->switching = 1;
  panel->blended = 1;
  panel->alphas[0] = 0.0f;
  panel->alphas[1] = 0.0f;
  panel->list_present[1] = 1;
  panel->list_present[0] = 1;
  panel->first_y = first_y;
  panel->y = first_y;
  panel->z = 1.0f;
  panel->x = 0.0f;
  panel->colour[2] = 210.0f;
  panel->blend_selectors = kTextBlend;
  panel->blend_fix = 0;
  panel->colour[1] = 210.0f;
  panel->colour[0] = 210.0f;
  panel->font = 0;
  panel->colour[3] = 0.0f;
  panel->inset = 0.0f;
}

void StatPanelUpdate::Body(i32) {
  const u16 held = MenuInputBlock[0]->held;
  const bool shoulders = Panel()->shoulder_buttons != 0;
  // Tests buttons held, not newly pressed, so the request is raised again on each update while one
  // stays down.
  const bool asks = (held & (kMenuUp | kMenuDown)) != 0 || ((held & kMenuR1) && shoulders) ||
                    ((held & kMenuL1) && shoulders);
  if (asks && MenuDialogOpen == 0) Panel()->switch_requested = 1;

  // The request stays latched until the menu step reaches this value, even if the button has been
  // let go by then. The alphas are not reset here, so a switch accepted during a fade goes on from
  // where it stands.
  if (Panel()->switch_requested != 0 && MenuScreenStep == kKindRecordInstalled) {
    Panel()->switch_requested = 0;
    Panel()->switching = 1;
    Panel()->list_present[1] = 1;
  }

  // Leaving takes precedence over a cross-fade and, unlike it, is not held up by an open dialog.
  // Both lists fade, since either may be visible when the request comes.
  if (MenuLeaveRequest != 0) {
    const F32 step = StatPanelCloseStep;
    Panel()->alphas[0] = FadeDownBy(Panel()->alphas[0], step);
    Panel()->alphas[1] = FadeDownBy(Panel()->alphas[1], step);
    if (Panel()->alphas[0] == F32(0.0f) && Panel()->alphas[1] == F32(0.0f)) {
      Panel()->release_requested = 1;
    }
  } else if (Panel()->switching != 0 && MenuDialogOpen == 0) {
    Panel()->alphas[0] = FadeDownBy(Panel()->alphas[0], StatPanelFadeOutStep);
    const F32 y = Panel()->alphas[1] + StatPanelFadeInStep;
    Panel()->alphas[1] = y < F32(128.0f) ? y : F32(128.0f);
    // Exact comparison works because both fades are clamped: with a step of 8, 5 becomes 0 and 124
    // becomes 128. The two steps are separate values, so the list that finishes first waits for
    // the other.
    if (Panel()->alphas[0] == F32(0.0f) && Panel()->alphas[1] == F32(128.0f)) CompleteSwitch();
  }

  const u32 n = Panel()->frame_count;
  if (n < kFrameCap && MenuDialogOpen == 0) Panel()->frame_count = n + 1;
}

void StatPanelDraw::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kDmaCall, 1);
  for (i32 list = 0; list < 2; ++list) {
    if (Panel()->alphas[list] == F32(0.0f)) continue;
    if (Panel()->list_present[list] == -1) continue;
    const i32 kind = Panel()->kind;
    // Drawing a line moves y down, so it is set back for each list; the two then overlap during a
    // cross-fade.
    Panel()->y = Panel()->first_y;
    Panel()->text = StatPanelLineBuffer.As<u8>();
    Panel()->colour[3] = Panel()->alphas[list];
    DrawStatList(kind, list, StatPanelLineBuffer);
  }
  EmitDmaRetTag();
}

// Measures the text anew for each line to keep the right edge fixed: with right_x 600 and a width
// of 120, the text starts at 480 and its shadow at 481, one unit lower. The shadow goes first, as
// its subtractive blend would otherwise darken the text. The next line lies 16 below.
void StatPanelDrawLine::Body() {
  const F32 offset = 1.0f;
  const i32 w = TextWidth(Panel()->text.Load().As<char>());
  const F32 x0 = Panel()->right_x - ToFloat(w);
  Panel()->y = Panel()->y + offset;
  Panel()->blend_selectors = kShadowBlend;
  Panel()->x = x0 + offset;
  Panel()->blend_fix = 0;
  MenuStringSpanGrouping(Panel());
  Panel()->x = Panel()->x - offset;
  Panel()->y = Panel()->y - offset;
  Panel()->blend_selectors = kTextBlend;
  Panel()->blend_fix = 0;
  MenuStringSpanGrouping(Panel());
  Panel()->y = Panel()->y + 16.0f;
}

// Runs without effect until the update has seen both alphas at 0 on leaving.
void StatPanelFinal::Body(i32) {
  const Ptr<StatPanelRecord> panel = Panel();
  if (panel->release_requested == 0) return;
  EmptyViewSlot(panel->slot);
}

// Takes effect from the next line drawn, because x is worked out from right_x each time.
Ptr<StatPanelRecord> StatPanelSetRightX::Body(F32 right_x) {
  Panel()->right_x = right_x;
  return Panel();
}

void DrawStatList::Body(i32 kind_word, i32 list_word, Ptr<char> text) {
  const i32 kind = static_cast<i8>(kind_word);
  const i32 list = static_cast<i8>(list_word);
  const Ptr<PartRecord> record =
      (list == 0 ? CurrentCaptionTable[kind] : NextCaptionTable[kind]).Load().As<PartRecord>();
  // As an unsigned number -1 becomes 0xFFFFFFFF, so one test refuses negative kinds and those from
  // 15 up, and the jump table is indexed by 0 to 14 only.
  if (static_cast<u32>(kind) >= kKinds) return;
  const auto lines = [&](Formatter formatter) { DrawLinesOf(formatter, list, record, text); };
  // The byte of the list's own record of a pair that picks a group's formatter.
  const auto selector = [&](i32 pair, i32 offset) -> u8 { return StatRecord(pair, list)[offset]; };
  const u32 group = StatListJumpTable[kind];
  switch (group) {
    case kGroup1: lines(FormatStatLine01); break;
    case kGroup2: lines(FormatStatLine02); break;
    case kGroup3: {
      // Read from the list's own record, so the outgoing and incoming parts can use different
      // formatters in the same frame, say 0 for the old and 2 for the new. A value with no case
      // here draws no lines.
      const u8 b = selector(3, 136);
      if (b == 0) lines(FormatStatLine03);
      if (b == 1) lines(FormatStatLine04);
      if (b == 2) lines(FormatStatLine05);
      break;
    }
    case kGroup4: lines(FormatStatLine06); break;
    case kGroup5: lines(FormatStatLine07); break;
    case kGroup6: lines(FormatStatLine08); break;
    case kGroup7: lines(FormatStatLine09); break;
    case kGroup8: lines(FormatStatLine10); break;
    case kGroup9: lines(FormatStatLine11); break;
    case kGroup10: {
      const u8 b = selector(10, 128);
      if (b == 2) lines(FormatStatLine12);
      if (b == 3 || b == 4) lines(FormatStatLine13);
      if (b == 0 || b == 1 || b == 5) lines(FormatStatLine14);
      if (b == 6) lines(FormatStatLine15);
      break;
    }
    case kGroup11: {
      // Every formatter of this group is also given the pair's first record.
      const u8 b = selector(11, 129);
      const Ptr<u8> pair = StatRecord(11, 0);
      if (b == 0)
        DrawLines([&](i32 line) { return FormatStatLine16(line, list, record, text, pair); });
      if (b == 1)
        DrawLines([&](i32 line) { return FormatStatLine17(line, list, record, text, pair); });
      if (b == 2) lines(FormatStatLine19);
      if (b == 3 || b == 4) lines(FormatStatLine18);
      break;
    }
    case kGroup12: lines(FormatStatLine24); break;
    case kGroup13: {
      const u8 b = selector(13, 128);
      lines(b == 2 ? Formatter(FormatStatLine25) : Formatter(FormatStatLine26));
      break;
    }
    case kGroup14: lines(FormatStatLine27); break;
    // An address outside the fourteen groups is jumped to with the kind and list words as they
    // were passed, not cut to a signed byte.
    default: Self.JumpTo(group, kind_word, list_word, text); return;
  }
}

}  // namespace lifted
