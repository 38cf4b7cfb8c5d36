// Queries of an upright cylinder against the cylinders of the machines and of the third pool's
// objects: the probes find what stands inside and limit their height by it, the push-outs move
// the cylinder sideways clear of what it overlaps.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// How far beyond touching a push-out leaves the cylinder: for the machines' own query, of the
// machines and of the third pool, then the same for the other query.
GLOBAL(0x4D72A0, PushOutMargins, F32[4]);

namespace {

constexpr u16 kLeftOut = ObjectRecord::kSwitchedOff;
constexpr u16 kLeftOutOfThirdPool = ObjectRecord::kSwitchedOff | ObjectRecord::kFinished;
constexpr i32 kThirdPool = 2;

// What sets the four probes apart.
struct ProbeMember {
  bool for_player;           // The first argument is a player index, not an object.
  bool downward;             // Toward larger y from the point, as the ground probes look.
  bool third_pool_replaces;  // Every accepted object of the third pool becomes the result.
  u32 output_copy_return, position_copy_return;
  u32 player_test_return, pool_test_return, player_head, pool_head;
};

constexpr ProbeMember kAt{false,    true,     true,     0x154CD4, 0x154CE4,
                          0x154D50, 0x154E20, 0x154D10, 0x154DD0};
constexpr ProbeMember kAtForPlayer{true,     true,     false,    0x153E84, 0x153E94,
                                   0x153F30, 0x153FFC, 0x153EE8, 0x153FB0};
constexpr ProbeMember kAtB{false,    false,    false,    0x154EF4, 0x154F08,
                           0x154F68, 0x155030, 0x154F28, 0x154FE0};
constexpr ProbeMember kAtBForPlayer{true,     false,    false,    0x1540F0, 0x154100,
                                    0x154190, 0x154254, 0x154148, 0x154208};

// The machines' records, then the third pool's, each visited with `visit(record, pass)` unless
// left out: the caller's own by index in the machines or as a record in the pool. `before(pass)`
// runs once before a pass that has records to visit.
template <class Visit, class Before>
void ForEachCylinder(bool for_player, i32 player, Ptr<ObjectRecord> own, u32 player_head,
                     u32 pool_head, Visit visit, Before before) {
  if (MachineCount >= 1) before(0);
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead(player_head);
    if (for_player && i == player) continue;
    const Ptr<ObjectRecord> record = &MachineObjects[i];
    if (record->flags & kLeftOut) continue;
    visit(record, 0);
  }
  const u16 count = CurrentMission.Load()->object_counts[kThirdPool];
  if (count == 0) return;
  before(1);
  Ptr<ObjectRecord> record = ObjectPools[kThirdPool];
  for (u16 i = 0; i < count; ++i, ++record) {
    LoopHead(pool_head);
    if (record->flags & kLeftOutOfThirdPool) continue;
    if (!for_player && record == own) continue;
    visit(record, 1);
  }
}

// A contact short of the limit, from an object beyond the point on the probe's side.
bool Accepted(const ProbeMember& member, i32 pass, Ptr<ObjectRecord> record, Ptr<Vec4> point,
              F32 limit) {
  const Ptr<CollisionWork> work = QueryWork();
  const F32 contact = work->contact->y;
  if (!(contact < limit)) return false;
  if (!member.downward) return work->position->y > contact;
  if (member.third_pool_replaces && pass == 1) return true;  // The side is not looked at.
  return record->position->y > point->y;
}

Ptr<ObjectRecord> Probe(const ProbeMember& member, i32 player, Ptr<ObjectRecord> own,
                        Ptr<Vec4> point, Ptr<Vec4> limited, F32 height, F32 radius) {
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  VectorCopy.From(member.output_copy_return, limited, point);
  VectorCopy.From(member.position_copy_return, &work->position, point);
  work->height = height;
  F32 limit;
  if (member.downward) {
    limit = work->position->y + height;
    work->position->y = limit;
  } else {
    limit = work->position->y;
  }
  if (member.for_player && (MachineObjects[player]->flags & kLeftOut)) return nullptr;
  Ptr<ObjectRecord> result = nullptr;
  const u32 test_returns[] = {member.player_test_return, member.pool_test_return};
  ForEachCylinder(
      member.for_player, player, own, member.player_head, member.pool_head,
      [&](Ptr<ObjectRecord> record, i32 pass) {
        work->hit = 0;
        TestCylinderOverlap.From(test_returns[pass], &record->position, &work->position,
                                 record->radius, record->height, work->radius, work->height);
        if (work->hit == 0) return;
        if (!Accepted(member, pass, record, point, limit)) return;
        limit = member.downward ? record->position->y - record->height : record->position->y;
        if (!result || (member.third_pool_replaces && pass == 1)) result = record;
      },
      [](i32) {});
  limited->y = limit;
  return result;
}

struct PushMember {
  bool for_player;
  i32 margins;  // The first of its two in PushOutMargins.
  u32 add_return, early_copy_return;
  u32 test_returns[2], normalize_returns[2], scale_returns[2], heads[2];
  u32 final_copy_return;
};

constexpr PushMember kPushOut{false,
                              2,
                              0x154A08,
                              0,
                              {0x154A60, 0x154B80},
                              {0x154AA4, 0x154BC4},
                              {0x154ABC, 0x154BDC},
                              {0x154A20, 0x154B30},
                              0x154C38};
constexpr PushMember kPushOutForPlayer{true,
                                       0,
                                       0x153B78,
                                       0x153B88,
                                       {0x153C10, 0x153D2C},
                                       {0x153C54, 0x153D70},
                                       {0x153C6C, 0x153D88},
                                       {0x153BC8, 0x153CE0},
                                       0x153DE4};

Ptr<ObjectRecord> PushOut(const PushMember& member, i32 player, Ptr<ObjectRecord> own,
                          Ptr<Vec4> start, Ptr<Vec4> step, Ptr<Vec4> moved, F32 radius,
                          F32 height) {
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  work->height = height;
  VectorAdd.From(member.add_return, &work->position, start, step);
  if (member.for_player) {
    VectorCopy.From(member.early_copy_return, moved, &work->position);
    if (MachineObjects[player]->flags & kLeftOut) return nullptr;
  }
  Ptr<ObjectRecord> result = nullptr;
  Local<Vec4> away;
  F32 margin;
  ForEachCylinder(
      member.for_player, player, own, member.heads[0], member.heads[1],
      [&](Ptr<ObjectRecord> record, i32 pass) {
        work->hit = 0;
        TestCylinderOverlap.From(member.test_returns[pass], &work->position, &record->position,
                                 work->radius, work->height, record->radius, record->height);
        if (work->hit == 0) return;
        // Out along the line from the object's axis, from the rim point that faces the query.
        away->y = 0.0f;
        away->x = work->position->x - record->position->x;
        away->z = work->position->z - record->position->z;
        Vu0VectorNormalize.From(member.normalize_returns[pass], away, away);
        VectorScale.From(member.scale_returns[pass], away, away, work->radius + margin);
        work->position->x = work->contact->x + away->x;
        work->position->z = work->contact->z + away->z;
        if (!result) result = record;
      },
      [&](i32 pass) { margin = PushOutMargins[member.margins + pass]; });
  VectorCopy.From(member.final_copy_return, moved, &work->position);
  moved->y = start->y;
  return result;
}

}  // namespace

Ptr<ObjectRecord> FindHitObjectAt::Body(Ptr<ObjectRecord> own, Ptr<Vec4> point, Ptr<Vec4> limited,
                                        F32 height, F32 radius) {
  return Probe(kAt, 0, own, point, limited, height, radius);
}

Ptr<ObjectRecord> FindHitObjectAtForPlayer::Body(i32 player, Ptr<Vec4> point, Ptr<Vec4> limited,
                                                 F32 height, F32 radius) {
  return Probe(kAtForPlayer, player, nullptr, point, limited, height, radius);
}

Ptr<ObjectRecord> FindHitObjectAtB::Body(Ptr<ObjectRecord> own, Ptr<Vec4> point, Ptr<Vec4> limited,
                                         F32 height, F32 radius) {
  return Probe(kAtB, 0, own, point, limited, height, radius);
}

Ptr<ObjectRecord> FindHitObjectAtBForPlayer::Body(i32 player, Ptr<Vec4> point, Ptr<Vec4> limited,
                                                  F32 height, F32 radius) {
  return Probe(kAtBForPlayer, player, nullptr, point, limited, height, radius);
}

Ptr<ObjectRecord> FindHitObjectPushOut::Body(Ptr<ObjectRecord> own, Ptr<Vec4> start, Ptr<Vec4> step,
                                             Ptr<Vec4> moved, F32 radius, F32 height) {
  return PushOut(kPushOut, 0, own, start, step, moved, radius, height);
}

Ptr<ObjectRecord> FindHitObjectPushOutForPlayer::Body(i32 player, Ptr<Vec4> start, Ptr<Vec4> step,
                                                      Ptr<Vec4> moved, F32 radius, F32 height) {
  return PushOut(kPushOutForPlayer, player, nullptr, start, step, moved, radius, height);
}

}  // namespace lifted
