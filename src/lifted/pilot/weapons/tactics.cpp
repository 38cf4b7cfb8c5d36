// Setting up the rule of each weapon item, and the helpers that its handlers share.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {
constexpr F32 kPercent = 100.0f;
constexpr u8 kDefaultAimDegrees = 30;
}  // namespace

// The rule's parameters are mended in place where they contradict themselves, and keep the
// mending for later set-ups.
i32 SetupWeaponTactic::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic,
                            Ptr<WeaponItem> item) {
  i32 kind = tactic->handler_kind;
  if (kind == 0) kind = DefaultHandlerKind(item, 0);
  if (tactic->highest_percent < tactic->lowest_percent) {
    tactic->highest_percent = tactic->lowest_percent.Load();
  }
  if (tactic->duration < tactic->hold) tactic->duration = tactic->hold.Load();
  rule->item = item;
  const F32 weight = ToFloat(tactic->weight_percent) / kPercent;
  rule->weight = weight;
  rule->base_weight = weight;
  rule->lowest_score = ToFloat(tactic->lowest_percent) / kPercent;
  rule->highest_score = ToFloat(tactic->highest_percent) / kPercent;
  rule->fire_chance = ToFloat(tactic->fire_percent) / kPercent;
  rule->second_fire_chance = ToFloat(tactic->second_fire_percent) / kPercent;
  if (tactic->aim_degrees == 0) tactic->aim_degrees = kDefaultAimDegrees;
  if (tactic->second_aim_degrees == 0) tactic->second_aim_degrees = kDefaultAimDegrees;
  rule->engagement_distance = ToFloat(tactic->engagement_distance);
  rule->gain = ToFloat(tactic->gain_percent) / kPercent;
  if (rule->engagement_distance == 0.0f) rule->engagement_distance = item->range * 0.75f;
  const F32 farthest = item->range * EngagementReachFactor;
  if (rule->engagement_distance > farthest) rule->engagement_distance = farthest;
  rule->hold = tactic->hold.Load();
  rule->tactic = tactic;
  rule->duration = tactic->duration.Load();
  // A divisor of 2 keeps a chance as it is; full chances stay full.
  const u8 divisor = item->reload_wait;
  if (rule->fire_chance < 1.0f && divisor != 0) {
    rule->fire_chance = rule->fire_chance / ToFloat(divisor) * 2.0f;
  }
  if (rule->second_fire_chance < 1.0f && item->reload_wait != 0) {
    rule->second_fire_chance = rule->second_fire_chance / ToFloat(item->reload_wait) * 2.0f;
  }
  return HandlerInstallTable[kind](rule, tactic, rule->parameters);
}

// Best at three quarters of the weapon's reach; fairly good nearer, poor farther.
F32 WeaponRangeWeight::Body(Ptr<WeaponItem> item) {
  const F32 best = item->range * 0.75f;
  const F32 distance = CurrentPilot->target_distance;
  const F32 near = PullTowardHalf(LinearFalloff(distance, best, 50.0f));
  const F32 at = TriangularWeight(distance, best, 100.0f);
  return ProbabilityOr(near, at);
}

// Held long enough, and then held very long, or the target standing still, or near enough.
i32 LockFireGate::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic) {
  const u32 frames = rule->lock_frames;
  if (frames < tactic->least_lock_frames) return 0;
  if (frames > tactic->sure_lock_frames) return 1;
  if (u32(CurrentPilot->still_frames) >= tactic->still_frames) return 1;
  return CurrentPilot->target_distance <= ToFloat(tactic->lock_distance) ? 1 : 0;
}

i32 ClearTacticHandlers::Body(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate>, Ptr<u8>) {
  rule->score = nullptr;
  rule->routine = nullptr;
  return 0;
}

}  // namespace lifted
