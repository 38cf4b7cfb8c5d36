// Filling a behaviour entry: from its template alone, at set-up, or from a template and a weapon's
// descriptor when the weapon is chosen. The kind's row gives the entry its routines.
#include "lifted/library/support/routines.h"
#include "lifted/pilot/behaviour/routines.h"

namespace lifted {
namespace {

constexpr u8 kFullKind = 1;       // its descriptor is made full weight
constexpr u8 kFullThirdKind = 3;  // its third weight is made full
constexpr F32 kPercent = 100.0f;

// Turns whole percents into fractions, so 70 is stored as 0.7. TakeBehaviour later copies these
// eight values to the pilot when the entry is chosen.
void CopyWeights(Ptr<PilotBehaviourEntry> entry, Ptr<PilotBehaviourTemplate> from) {
  for (i32 i = 0; i < 4; ++i) {
    entry->traits[i] = ToFloat(from->weight_percents[i]) / kPercent;
    entry->trait_spreads[i] = ToFloat(from->spread_percents[i]) / kPercent;
  }
}

}  // namespace

// ScoreBehaviours calls current_score for the entry the pilot is already following and score for
// the others; a null routine leaves the weight unscaled.
void SetRecordScoreRoutines::Body(Ptr<PilotBehaviourEntry> entry, PilotScoreRoutine score,
                                  PilotScoreRoutine current_score) {
  entry->current_score = current_score;
  entry->score = score;
  entry->unk001 = 0;
  entry->unk004 = 0;
}

i32 InitBehaviourRecord::Body(Ptr<PilotBehaviourEntry> entry, Ptr<PilotBehaviourTemplate> from) {
  // Cleared before the kind is tested, so a template of kind 0 leaves a blank entry and not the
  // remains of an earlier one.
  MemoryFill(entry, 0, SizeOf<PilotBehaviourEntry>());
  const u8 kind = from->kind;
  if (kind == 0) return 0;
  entry->kind = kind;
  CopyWeights(entry, from);
  from->unk17 = 0;
  entry->template_parameters = from->parameters;
  MemoryFill(entry->parameters, 0, 0x80);
  // The kind is the row number and must lie within the table: at 24 bytes a row, kind 3 is 72
  // bytes in.
  const Ptr<BehaviourKindRow> row = &BehaviourKindTable[kind];
  entry->accept = row->accept.Load();
  entry->routine = row->routine.Load();
  entry->progress = row->progress.Load();
  // Kept as a bare address and handed to accept on each attempt to switch, so the template must
  // outlive the entry.
  entry->accept_argument = from.address;
  entry->set_up = row->set_up.Load();
  entry->unk0E4 = 0;
  if (row->set_up) row->set_up(entry, from, entry->parameters);
  return 1;
}

// The game's data is changed for kinds 1 and 3, and stays changed for later weapons.
i32 BuildBehaviourRecord::Body(Ptr<PilotBehaviourEntry> entry, Ptr<PilotBehaviourTemplate> from,
                               Ptr<PilotBehaviourDescriptor> descriptor) {
  MemoryFill(entry, 0, SizeOf<PilotBehaviourEntry>());
  u8 kind = from->kind;
  if (kind == 0) return 0;
  // These writes must precede the divisions below: they give a weight and third share of 1 and a
  // taken floor of 0.
  if (kind == kFullKind) {
    descriptor->second_percent = 0;
    descriptor->enabled = 100;
    descriptor->weight_percent = 100;
    kind = from->kind;
  }
  // Done before CopyWeights, which then stores 1.0 as the third trait.
  if (kind == kFullThirdKind) from->weight_percents[2] = 100;
  const F32 weight = ToFloat(descriptor->weight_percent) / kPercent;
  entry->weight = weight;
  entry->dealt_floor = weight;
  entry->taken_floor = ToFloat(descriptor->second_percent) / kPercent;
  entry->hold = descriptor->hold.Load();
  entry->unk008 = 0;
  entry->unk040 = 0;
  entry->duration = descriptor->duration.Load();
  entry->unk044 = 0;
  entry->third_share = ToFloat(descriptor->enabled) / kPercent;
  CopyWeights(entry, from);
  const Ptr<BehaviourKindRow> row = &BehaviourKindTable[from->kind];
  // The entry points into the descriptor and takes no copy; ScoreBehaviours passes its two
  // conditions to the extra scores each frame.
  entry->score_arguments = descriptor.As<PilotScoreArguments>();
  entry->accept_argument = from.address;
  entry->template_parameters = from->parameters;
  entry->set_up = row->set_up.Load();
  entry->accept = row->accept.Load();
  entry->routine = row->routine.Load();
  entry->progress = row->progress.Load();
  SetRecordScoreRoutines(entry, row->score, row->current_score);
  // A null routine is skipped in scoring, which amounts to a factor of 1.
  entry->first_extra_score =
      descriptor->first_condition != 0 ? FirstConditionRoutine.Load() : Fn<F32(Ptr<u32>)>(nullptr);
  entry->second_extra_score = descriptor->second_condition != 0 ? SecondConditionRoutine.Load()
                                                                : Fn<F32(Ptr<u32>)>(nullptr);
  // Last, because set_up receives the filled entry and may write defaults into the template, as
  // BearingEnergyInit does.
  if (entry->set_up) entry->set_up(entry, from, entry->parameters);
  return 1;
}

}  // namespace lifted
