// The garage's notices: the warning banners of an overloaded or incomplete machine, the fitting
// rules checked when a part is committed, and the dialog of the slots that the garage filled.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/task_steps.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"

namespace lifted {
namespace {

constexpr i64 kNoticeKey = 2;  // Of table 3302: the first of the garage's notices.
constexpr i32 kNothingOpened = 7;

// ---- The warning banners.

constexpr i32 kFirstWarningSprite = 4;  // Of the work record's sprites, two for each warning.
constexpr i32 kFirstWarningSlot = 19;

// Shows or closes warning `k` when its condition changed, and keeps its flag.
void KeepWarning(i32 k, bool on) {
  Ptr<GarageWork> work = GarageWorkPointer;
  const bool shown = static_cast<i8>(work->warning_shown[k].Load()) != 0;
  if (on && !shown) {
    CreateMenuSprite(GarageWorkPointer.Load()->sprites[kFirstWarningSprite + 2 * k]);
    CreateMenuSprite(GarageWorkPointer.Load()->sprites[kFirstWarningSprite + 2 * k + 1]);
  }
  if (!on && shown) {
    CloseMenuSpriteRange(kFirstWarningSlot + 2 * k, kFirstWarningSlot + 2 * k + 1);
  }
  GarageWorkPointer.Load()->warning_shown[k] = on ? 1 : 0;
}

// A limit applies only while the slot that sets it holds a part.
i32 Limit(i32 slot, i32 record_offset) {
  if (PartSlotTables[1][slot] == kEmptySlot) return 0;
  return GaragePartRecords.As<u16>(record_offset)[0];
}

// Where the three limits lie in the garage's records: in those of slots 3, 1 and 6, the slots
// whose parts set them.
constexpr i32 kLimit1 = 0x29A, kLimit2 = 0x128, kLimit3 = 0x4C0;

// ---- The dialogs' blocks, as the dialog openers read them.

struct LongLayout {
  F32 outer[4], inner[4];
  F32 label_y, text_y;
};
// Two texts, and the taller box of three.
constexpr LongLayout kTwoTexts = {
    {100.0f, 164.0f, 540.0f, 284.0f}, {108.0f, 172.0f, 532.0f, 276.0f}, 176.0f, 204.0f};
constexpr LongLayout kThreeTexts = {
    {100.0f, 148.0f, 540.0f, 300.0f}, {108.0f, 156.0f, 532.0f, 292.0f}, 160.0f, 188.0f};

void FillLongBlock(Ptr<LongChoiceDialogArgs> args, const LongLayout& layout, Ptr<char> first,
                   Ptr<char> second, Ptr<char> third) {
  const Ptr<MessageWindowParams> block = args.As<MessageWindowParams>();
  for (i32 i = 0; i < 4; ++i) block->outer[i] = layout.outer[i];
  for (i32 i = 0; i < 4; ++i) block->inner[i] = layout.inner[i];
  block->label_x = 116.0f;
  block->label_y = layout.label_y;
  block->text_x = 116.0f;
  block->text_y = layout.text_y;
  for (i32 i = 0; i < 4; ++i) block->geometry[i] = 0.0f;
  block->geometry[4] = 104.0f;
  block->unk44 = 0;
  block->unk48 = 100;
  args->texts[0] = first;
  args->texts[1] = second;
  args->texts[2] = third;
  block->unk58 = 2;
  args->orange = 0;
}

Ptr<char> NoticeText(i32 base, i32 n) { return MenuTexts3302[base + n]->text; }

constexpr i32 kMenuTexts3302 = 160;
// The look-up answers record 0 for a key the table lacks, where the game would show whatever the
// first records hold; and a notice past the table's end is no text at all. Neither is shown.
bool HasNotice(i32 base, i32 n) {
  return MenuTexts3302[base]->record == kNoticeKey && base + n < kMenuTexts3302;
}

// ---- The fitting rules.

// A byte of the upper copy of a slot's record among the pairs.
u8 UpperByte(i32 slot, i32 offset) { return Ptr<u8>(UpperPartRecord(slot) + offset)[0]; }

bool Set(i32 slot) { return PartSlotTables[0][slot] != kEmptySlot; }

// The first rule that holds gives the notice's number; 0 for none.
i32 FirstRuleNotice(Ptr<SharedScreenRecord> data) {
  const i32 slot = GarageCursorSlot;
  if (slot == 3 && Set(4) && (UpperByte(3, kTypeByte) == 3 || UpperByte(3, kTypeByte) == 4)) {
    PartSlotTables[0][4] = kEmptySlot;
    return 1;
  }
  if (slot == 2) {
    const bool closing = data->fitted_slot2_type == 0 && UpperByte(2, kTypeByte) != 0;
    const bool empty = !Set(2);
    if ((closing || empty) && Set(12) && Set(13)) return 2;
    if ((closing || empty) && Set(12) && !Set(13)) return 4;
    if ((closing || empty) && Set(13) && !Set(12)) return 5;
  }
  if (slot == 10 && data->unk8B60 != 0 && data->unk8C00 != 0 && UpperByte(10, kLinkByte) == 0 &&
      Set(10)) {
    return 6;
  }
  if (slot == 11 && data->unk8C00 != 0 && data->unk8B60 != 0 && UpperByte(11, kLinkByte) == 0 &&
      Set(11)) {
    return 6;
  }
  const i32 cursor = GarageCursorSlot;
  if (PartSlotTables[3][cursor] == kEmptySlot && PartSlotTables[0][cursor] == kEmptySlot) {
    return 7;
  }
  if (PartSlotTables[0][cursor] == PartSlotTables[3][cursor]) return 8;
  return 0;
}

}  // namespace

void UpdateGarageWarningSprites::Body() {
  const PartChoices committed = PartSlotTables[1];
  const i32 limit1 = Limit(3, kLimit1);
  KeepWarning(0, limit1 < SumPartStat114B(committed, GarageRecordPtrs, 0));
  const i32 limit2 = Limit(1, kLimit2);
  KeepWarning(1, limit2 < SumPartStat114(committed, GarageRecordPtrs));
  const i32 limit3 = Limit(6, kLimit3);
  KeepWarning(2, limit3 < SumPartStat116(committed, GarageRecordPtrs));
  KeepWarning(3, EmptySlotMask(committed, GarageRecordPtrs) != 0);
}

i32 CheckGarageCategoryRules::Body() {
  const i32 base = FindTable3302Record(kNoticeKey);
  const Local<F32> text_x;
  const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
  i32 notice = FirstRuleNotice(data);
  if (notice != 0 && HasNotice(base, notice)) CenteredTextX(NoticeText(base, notice), text_x);
  // A part of slot 3 that slot 12's part cannot go with takes that part out, whatever came first.
  if (GarageCursorSlot == 3) {
    const i32 body = PartSlotTables[0][3];
    const i32 slot12 = PartSlotTables[0][12];
    if (((body == 25 || body == 26) && slot12 == 22) || (body == 26 && slot12 == 16)) {
      PartSlotTables[0][12] = kEmptySlot;
      notice = 4;
      if (HasNotice(base, notice)) CenteredTextX(NoticeText(base, notice), text_x);
    }
  }
  if (notice == 0) return 0;
  if (!HasNotice(base, notice == 2 ? 3 : notice)) return 0;
  if (notice == 2) {
    const Local<LongChoiceDialogArgs> args;
    FillLongBlock(args, kTwoTexts, NoticeText(base, 2), NoticeText(base, 3), Ptr<char>());
    // The two-text box of the rules puts its text at the centred x of the first.
    args.As<MessageWindowParams>()->text_x = *text_x;
    OpenLongChoiceDialog(args);
  } else {
    const Local<MessageWindowParams> block;
    garage::FillNoticeBlock(block, *text_x, NoticeText(base, notice));
    OpenChoiceDialog(block.As<ChoiceDialogArgs>());
  }
  MenuDialogRoutine = nullptr;
  return 1;
}

i32 ShowGarageMessageDialog::Body(i64 message_set) {
  const i32 base = FindTable3302Record(kNoticeKey);
  if (static_cast<u64>(message_set - 1) > 6 || message_set == 2 || message_set == 4 ||
      message_set == 6 ||
      !HasNotice(base, message_set == 1   ? 0
                       : message_set == 3 ? 1
                                          : 3)) {
    return kNothingOpened;
  }
  if (message_set == 1) {
    const Local<F32> text_x;
    CenteredTextX(NoticeText(base, 0), text_x);
    MenuDialogRoutine = Fn<void()>(ClearGaragePreviewHold.pc);
    const Local<MessageWindowParams> block;
    garage::FillNoticeBlock(block, *text_x, NoticeText(base, 0));
    OpenChoiceDialog(block.As<ChoiceDialogArgs>());
    return 0;  // The openers give nothing back.
  }
  const Local<LongChoiceDialogArgs> args;
  if (message_set == 7) {
    FillLongBlock(args, kThreeTexts, NoticeText(base, 0), NoticeText(base, 1), NoticeText(base, 3));
  } else {
    FillLongBlock(args, kTwoTexts, NoticeText(base, 0), NoticeText(base, message_set == 3 ? 1 : 3),
                  Ptr<char>());
  }
  MenuDialogRoutine = nullptr;
  OpenLongChoiceDialog(args);
  return 0;
}

void ClearGaragePreviewHold::Body() { GarageNoticeByte = 0; }

namespace garage {

void FillNoticeBlock(Ptr<MessageWindowParams> block, F32 text_x, Ptr<char> text) {
  const F32 outer[] = {100.0f, 180.0f, 540.0f, 268.0f};
  const F32 inner[] = {108.0f, 188.0f, 532.0f, 260.0f};
  for (i32 i = 0; i < 4; ++i) block->outer[i] = outer[i];
  for (i32 i = 0; i < 4; ++i) block->inner[i] = inner[i];
  block->label_x = 116.0f;
  block->label_y = 192.0f;
  block->text_x = text_x;
  block->text_y = 220.0f;
  block->geometry[0] = 208.0f;
  block->geometry[1] = 222.0f;
  block->geometry[2] = 248.0f;
  block->geometry[3] = 222.0f;
  block->geometry[4] = 104.0f;
  block->unk44 = 0;
  block->unk48 = 100;
  block->unk4C = 1;
  block->label = GarageNoticeTitle;
  block->text = text;
  block->unk58 = 2;
}

}  // namespace garage

}  // namespace lifted
