// The pilot's choice of behaviour, each frame: every entry is scored by its weight and the factors
// of its routines, and the best replaces the current one once that has been held long enough and
// the best one's acceptance agrees.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kStallGrace = 30;  // frames without progress before the score falls
constexpr F32 kStallCentre = 60.0f;
constexpr F32 kStallHalfWidth = 30.0f;

// A refusal scores the entries again in the same frame. Nothing in the game bounds the repeats,
// so a refusal that never changes its mind would stop the frame for good: after this many the
// current behaviour is kept for the frame instead.
constexpr i32 kMostRefusals = 32;

struct BestBehaviour {
  F32 score;
  i32 index;
  Ptr<PilotBehaviourEntry> entry;
};

// One pass over the entries. The best score and index carry over from an earlier pass of the
// frame, while the entry starts again from the first.
void ScoreBehaviours(BestBehaviour& best, Ptr<Vec4> movement) {
  Ptr<AiPilotRecord> p = CurrentPilot;
  best.entry = &p->behaviours[0];
  if (p->behaviour_count == 0) return;
  for (i32 i = 0; i < p->behaviour_count; ++i) {
    const Ptr<PilotBehaviourEntry> entry = &p->behaviours[i];
    F32 score = entry->weight;
    const auto scoring = i == p->behaviour ? entry->current_score.Load() : entry->score.Load();
    if (scoring) score = score * scoring(entry, entry->parameters);
    if (entry->first_extra_score) {
      score = score * entry->first_extra_score(&entry->score_arguments->first);
    }
    if (entry->second_extra_score) {
      score = score * entry->second_extra_score(&entry->score_arguments->second);
    }
    p = CurrentPilot;
    if (i == p->behaviour) {
      score = score * PersistenceBonus(p->behaviour_frames, p->behaviour_duration);
      if (entry->progress) {
        const Ptr<MachineRecord> machine = CurrentPilotMachine;
        VectorSubtract(movement, machine->position, machine->previous_position);
        if (entry->progress(entry, movement) != 0) {
          CurrentPilot->stalled_frames = 0;
        } else {
          const i32 stalled = ++CurrentPilot->stalled_frames;
          if (stalled > kStallGrace) {
            score = score * LinearFalloff(ToFloat(stalled), kStallCentre, kStallHalfWidth);
          }
        }
      }
    }
    if (score > best.score) best = {score, i, entry};  // of equal scores, the first
    p = CurrentPilot;
  }
}

void TakeBehaviour(const BestBehaviour& best) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const Ptr<PilotBehaviourEntry> entry = best.entry;
  p->behaviour_hold = i32(entry->hold);
  p->behaviour = best.index;
  p->behaviour_duration = i32(entry->duration);
  p->behaviour_frames = 0;
  entry->run_phase = 0;
  entry->unk008 = 0;
  for (i32 k = 0; k < 4; ++k) {
    p->traits[k] = entry->traits[k].Load();
    p->trait_spreads[k] = entry->trait_spreads[k].Load();
  }
  p->stalled_frames = 0;
}

}  // namespace

void SelectPilotBehaviour::Body() {
  BestBehaviour best{0.0f, 0, nullptr};
  Local<Vec4> movement;
  ScoreBehaviours(best, movement);
  for (i32 refusals = 0;;) {
    const Ptr<AiPilotRecord> p = CurrentPilot;
    if (p->behaviour == best.index) break;
    const u8 kind = best.entry->kind;
    if (kind == PilotBehaviourEntry::kTakesOverAtOnceB ||
        kind == PilotBehaviourEntry::kTakesOverAtOnceA) {
      p->behaviour_frames = p->behaviour_duration.Load();
    }
    if (p->behaviour_frames < p->behaviour_hold) break;
    const auto accept = best.entry->accept.Load();
    if (accept && accept(best.entry, best.entry->accept_argument, best.entry->parameters) == 0) {
      if (++refusals == kMostRefusals) break;
      LoopHead();
      ScoreBehaviours(best, movement);
      continue;
    }
    TakeBehaviour(best);
    return;
  }
  ++CurrentPilot->behaviour_frames;
}

}  // namespace lifted
