// Setting up the rule of each weapon item, and the helpers that its handlers share.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/weapons/routines.h"

namespace lifted {
namespace {
constexpr F32 kPercent = 100.0f;
constexpr u8 kDefaultAimDegrees = 30;

// The items of group 3 whose ids lie from 116 to 122 take handler kinds 4 to 8 by the game's table;
// every other item of the group takes kind 8.
constexpr u8 kSpecialGroup = 3;
constexpr i32 kFirstSpecialId = 116, kLastSpecialId = 122;
constexpr i32 kSpecialDefault = 8;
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

// By the weapon's class: direct fire 1, the multi-lock launcher 2, the aim stance 3, any other 1.
// The table's cases of the special items are not known as addresses, so their words are followed
// as the guest follows them.
i32 DefaultHandlerKind::Body(Ptr<WeaponItem> item, i32 unused) {
  if (item->kind == kSpecialGroup) {
    const i32 id = item->id;
    if (id < kFirstSpecialId || id > kLastSpecialId) return kSpecialDefault;
    return Self.JumpTo(SpecialItemKindCases[id - kFirstSpecialId], item, unused);
  }
  switch (item->weapon_class) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 1;
  }
}

}  // namespace lifted
