// The column of comparison marks beside the stat rows of the list screens: a blue icon where the
// compared item is higher, a red one where it is lower. Up, down and the shoulders ask for them to
// be worked out again, which happens at the screen's changing step; the new set cross-fades in.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/list_overlays/overlay_steps.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace overlay;

constexpr u32 kPlainTag = 1;
constexpr i32 kIconTexture = 1;
constexpr i32 kCategories = 14;
constexpr i8 kHigher = 1, kLower = -1;

// The blocks of CompareCategoryStats that its jump table leads to: each calls one comparison.
constexpr u32 kCompareA = 0x267124, kCompareB = 0x267140, kCompareC = 0x26715C;
constexpr u32 kCompareD = 0x267178, kCompareE = 0x267194, kCompareF = 0x2671B0;
constexpr u32 kCompareG = 0x2671CC, kCompareH = 0x2671E8, kCompareI = 0x267204;
constexpr u32 kCompareJ = 0x267220, kCompareM = 0x26723C, kCompareK = 0x2672A0;
constexpr u32 kCompareL = 0x2672BC, kExit = 0x2672D0, kExitReturn = 0x2672D4;

using Comparison = Fn<i32(Ptr<void>, Ptr<void>, Ptr<i8>, i32)>;

// The set of one alpha; the calls' return addresses are those of the set's loop.
struct SetCalls {
  u32 higher_left, higher_right, lower_left, lower_right, sprite;
};
constexpr SetCalls kRestingCalls = {0x266DCC, 0x266DD8, 0x266E28, 0x266E3C, 0x266E6C};
constexpr SetCalls kIncomingCalls = {0x266F1C, 0x266F28, 0x266F78, 0x266F8C, 0x266FBC};

void NextRow(Ptr<StatCompareMarksRecord> marks) {
  marks->icon->y0 = marks->icon->y0 + 16.0f;
  marks->icon->y1 = marks->icon->y1 + 16.0f;
}

// Six rows, 16 apart, whether or not a row has an icon.
void DrawSet(F32 alpha, Ptr<i8> row_marks, u32 loop_head, const SetCalls& calls) {
  Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  const F32 first_y = marks->first_row_y;
  marks->icon->alpha = alpha;
  marks->icon->y0 = first_y;
  marks->icon->y1 = first_y + 8.0f;
  for (i32 row = 0; row < kStatRows; ++row) {
    LoopHead(loop_head);
    const i8 mark = row_marks[row];
    marks = StatCompareMarksPointer;
    if (mark == kHigher) {
      const F32 u = marks->strip_u;
      marks->icon->u0 = static_cast<i32>(FloatToUInt.From(calls.higher_left, u));
      marks->icon->u1 = static_cast<i32>(FloatToUInt.From(calls.higher_right, u + 12.0f));
      marks = StatCompareMarksPointer;
      marks->icon->red = 98.0f;
      marks->icon->green = 225.0f;
      marks->icon->blue = 253.0f;
    } else if (mark == kLower) {
      const F32 u = marks->strip_u;
      marks->icon->u0 = static_cast<i32>(FloatToUInt.From(calls.lower_left, u + 12.0f));
      marks->icon->u1 = static_cast<i32>(FloatToUInt.From(calls.lower_right, u + 24.0f));
      marks = StatCompareMarksPointer;
      marks->icon->blue = 64.0f;
      marks->icon->green = 72.0f;
      marks->icon->red = 253.0f;
    } else {
      NextRow(marks);
      continue;
    }
    EmitSpritePacket.From(calls.sprite, kIconTexture, marks->icon, kPlainTag);
    NextRow(StatCompareMarksPointer);
  }
}

}  // namespace

// A taken slot opens nothing.
void OpenStatCompareMarks::Body(i32 slot_request, i32 category_word) {
  const i8 category = static_cast<i8>(category_word);
  const i32 slot = FindFreeMenuSlot.From(0x266908, slot_request);
  if (slot < 0) return;
  RegisterSlot(slot, StatCompareMarksUpdate, StatCompareMarksDraw, StatCompareMarksFinish);
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  marks->recompute_request = 0;
  marks->frames = 0;
  marks->crossfading = 1;
  marks->first_row_y = 280.0f;
  marks->strip_u = 228.0f;
  marks->slot = slot;
  marks->category = category;
  for (const i32 row : {0, 5, 4, 3, 2, 1}) marks->resting_marks[row] = 0;
  marks->incoming_alpha = 0.0f;
  marks->resting_alpha = 0.0f;
  for (const i32 row : {0, 5, 4, 3, 2, 1}) marks->incoming_marks[row] = 0;
  marks->finished = 0;
  const Ptr<MenuSpriteRecord> icon = marks->icon;
  icon->x0 = 532.0f;
  icon->y0 = 0.0f;
  const u64 blend = icon->blend;
  icon->blended = 1;
  icon->v0 = 64;
  icon->v1 = 72;
  icon->u0 = 0;
  icon->u1 = 0;
  icon->x1 = 544.0f;
  icon->blend = WithSelectors(blend, kAddSource);
  icon->z1 = 1.0f;
  icon->red = 255.0f;
  icon->alpha = 0.0f;
  icon->z0 = 1.0f;
  icon->y1 = 0.0f;
  icon->green = 0.0f;
  icon->blue = 0.0f;
  icon->blend_fix = 0;

  const i32 id = DialogBufferEntryA.Load()->id;
  const i8 compared = marks->category;
  marks->resting_id = id;
  marks->incoming_id = id;
  // The game jumps into the comparison, which returns to this routine's caller.
  CompareCategoryStats(compared, compared, marks->incoming_marks);
}

void StatCompareMarksFinish::Body(i32) {
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  if (marks->finished == 0) return;
  ReleaseSlot(marks->slot);
}

Ptr<StatCompareMarksRecord> SetStatCompareMarksX::Body(F32 x) {
  const Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  marks->icon->x0 = x;
  marks->icon->x1 = x + 12.0f;
  return marks;
}

// The category's comparison by the game's table. Another category than `expected` clears the
// marks; one past the table compares nothing and leaves them.
void CompareCategoryStats::Body(i64 category, i64 expected, Ptr<i8> marks) {
  if (category != expected) {
    for (const i32 row : {0, 5, 4, 3, 2, 1}) marks[row] = 0;
    return;
  }
  const i32 index = static_cast<i32>(category);
  const i8 own_category = StatCompareMarksPointer.Load()->category;
  const i32 id = CurrentClassFileRow.Load()[own_category];
  const Ptr<PlayerDataRecord> records = SharedScreenRecordPointer;
  const Ptr<void> compared = NextCaptionTable[index].Load().As<void>();
  const Ptr<void> reference = records->class_text_pointers[index];
  const i32 empty = id == -1 ? 1 : 0;
  if (static_cast<u64>(category) >= kCategories) return;

  const u32 block = CompareJumpTable[index];
  switch (block) {
    case kCompareA: CompareStatSet01.From(0x267138, reference, compared, marks, empty); return;
    case kCompareB: CompareStatSet02.From(0x267154, reference, compared, marks, empty); return;
    case kCompareC: CompareStatSet03.From(0x267170, reference, compared, marks, empty); return;
    case kCompareD: CompareStatSet04.From(0x26718C, reference, compared, marks, empty); return;
    case kCompareE: CompareStatSet05.From(0x2671A8, reference, compared, marks, empty); return;
    case kCompareF: CompareStatSet06.From(0x2671C4, reference, compared, marks, empty); return;
    case kCompareG: CompareStatSet07.From(0x2671E0, reference, compared, marks, empty); return;
    case kCompareH: CompareStatSet08.From(0x2671FC, reference, compared, marks, empty); return;
    case kCompareI: CompareStatSet09.From(0x267218, reference, compared, marks, empty); return;
    case kCompareJ:
      ComparePartsByTypeClass.From(0x267234, reference, compared, marks, empty);
      return;
    case kCompareK:
      ComparePartsByWeaponEntry.From(0x2672B4, reference, compared, marks, empty);
      return;
    case kCompareL:
      ComparePartsByOwnFields.From(0x2672D0, reference, compared, marks, empty);
      return;
    case kCompareM: {
      // Against the assigned item of the row in use and the second category's record, each
      // only where the row has one.
      const Ptr<i32> row = records->class_file_rows[records->class_file_row];
      const bool has_first = row[10] != -1;
      const i32 second_word = row[11];
      const i32 none = !has_first && second_word == -1 ? 1 : 0;
      const Ptr<void> second = records->class_text_pointers[11];
      ComparePartsBySubtypeAveraged.From(0x267298, has_first ? reference : Ptr<void>(),
                                         second_word != -1 ? second : Ptr<void>(), compared, marks,
                                         none);
      return;
    }
    case kExit:
    case kExitReturn: return;
    // A word that leads out gets what the set-up of the arguments had reached: the first record's
    // word, the second's, and the second record.
    default:
      return Self.JumpTo(block, static_cast<i64>((records->class_text_pointers + index).address),
                         static_cast<i64>((NextCaptionTable + index).address), compared.As<i8>());
  }
}

void StatCompareMarksUpdate::Body(i32) {
  const u16 held = HeldButtons();
  if ((held & (kMenuUp | kMenuDown | kMenuL1 | kMenuR1)) != 0 &&
      static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    StatCompareMarksPointer.Load()->recompute_request = 1;
  }

  Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  const i8 step = MenuScreenStep;
  if (marks->recompute_request != 0 && step == kStepThatChanges) {
    marks->recompute_request = 0;
    marks->crossfading = 1;
    const i8 category = marks->category;
    marks->incoming_id = DialogBufferEntryB.Load()->id;
    CompareCategoryStats.From(0x266B44, category, category, marks->incoming_marks);
  }

  marks = StatCompareMarksPointer;
  if (MenuLeaveRequest != 0) {
    const F32 step_down = CompareMarksFadeOutStep;
    for (const Ptr<F32> alpha : {&marks->resting_alpha, &marks->incoming_alpha}) {
      LoopHead(0x266B68);
      FadeDown(alpha, step_down);
    }
    if (marks->resting_alpha == 0.0f && marks->incoming_alpha == 0.0f) marks->finished = 1;
  } else if (marks->crossfading != 0 && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    FadeDown(&marks->resting_alpha, CompareMarksOutgoingStep);
    FadeUp(&marks->incoming_alpha, CompareMarksIncomingStep);
    if (marks->resting_alpha == 0.0f && marks->incoming_alpha == 128.0f) {
      marks->crossfading = 0;
      for (i32 row = 0; row < kStatRows; ++row) {
        const Ptr<StatCompareMarksRecord> record = StatCompareMarksPointer;
        record->resting_marks[row] = record->incoming_marks[row];
      }
      marks = StatCompareMarksPointer;
      const i32 id = marks->incoming_id;
      marks->incoming_alpha = 0.0f;
      marks->resting_id = id;
      marks->resting_alpha = 128.0f;
    }
  }
  CountFrame(&StatCompareMarksPointer.Load()->frames);
}

// A set is drawn while its alpha is a whole 1 or more and it has an id.
void StatCompareMarksDraw::Body(i32) {
  EmitGsRegisterPacket.From(0x266D40, kTestRegister, kDepthAlways, kPlainTag, 0);
  EmitDmaCallTag.From(0x266D48);
  Ptr<StatCompareMarksRecord> marks = StatCompareMarksPointer;
  const F32 resting = marks->resting_alpha;
  if (Trunc(resting) != 0 && marks->resting_id != -1) {
    DrawSet(resting, marks->resting_marks, 0x266DB0, kRestingCalls);
  }
  marks = StatCompareMarksPointer;
  const F32 incoming = marks->incoming_alpha;
  if (Trunc(incoming) != 0 && marks->incoming_id != -1) {
    DrawSet(incoming, marks->incoming_marks, 0x266F00, kIncomingCalls);
  }
  EmitDmaRetTag.From(0x266FF0);
}

}  // namespace lifted
