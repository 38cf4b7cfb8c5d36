// The collision lists of the first two pools and each object's list of the objects near it, built
// once while a mission or a battle is set up.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/transform.h"
#include "lifted/effects/surfaces/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/records.h"

namespace lifted {
namespace {

GLOBAL(0x4C9F68, NeighbourTimingFormat, char[]);

constexpr F32 kNeighbourMargin = F32::FromBits(0x42200000);  // 40.0

// The pool's objects with collision geometry whose bounds the bounding accepts.
void CollectPool(i32 pool, u16 count, u32 loop_block) {
  Ptr<ObjectRecord> object = ObjectPools[pool];
  for (u16 i = 0; i < count; ++i, ++object) {
    LoopHead(loop_block);
    const Ptr<CollisionMesh> mesh = object->mesh;
    if (!HasGeometry(mesh)) continue;
    const i32 accepted = ComputeObjectBounds(object);
    const i32 listed = CollisionLists[pool]->count;
    if (accepted == 0) continue;
    const Ptr<Ptr<ObjectRecord>> entries = CollisionLists[pool]->entries;
    CollisionLists[pool]->count = listed + 1;
    entries[listed] = object;
  }
}

// Links to `object` the entries of one collision list that lie near it; `first` says whether its
// list is still to be started, and `links` counts the neighbours added.
void LinkNearOnes(Ptr<ObjectRecord> object, F32 reach, i32 list, u32 loop_block, bool& first,
                  i32& links) {
  for (i32 k = 0; k < CollisionLists[list]->count; ++k) {
    LoopHead(loop_block);
    const Ptr<ObjectRecord> other = CollisionLists[list]->entries.Load()[k];
    if (!HasGeometry(other->mesh)) continue;
    if (other == object) continue;
    const F32 radii = reach + other->draw_record.Load()->radius;
    const bool always = (object->placement_flags & ObjectRecord::kAlwaysNeighbour) != 0 ||
                        (other->placement_flags & ObjectRecord::kAlwaysNeighbour) != 0;
    if (!always && OutsideRadiusXZ(other, object->draw_record.Load()->position, radii) != 0) {
      continue;
    }
    if (first) {
      StartNeighbourList(object, other, &ModelChainCursor);
    } else {
      AppendNeighbour(object, other, &ModelChainCursor);
    }
    ++links;
    first = false;
  }
}

// Gives each object of the pool whose mesh takes part in collisions its neighbours from both lists.
void LinkPool(i32 pool, u16 count, const u32 (&loop_blocks)[3], i32& links) {
  Ptr<ObjectRecord> object = ObjectPools[pool];
  for (u16 i = 0; i < count; ++i, ++object) {
    LoopHead(loop_blocks[0]);
    const Ptr<CollisionMesh> mesh = object->mesh;
    if (mesh->vertex_count < 4) continue;
    if (!HasGeometry(mesh)) continue;
    const F32 reach = object->draw_record.Load()->radius + kNeighbourMargin;
    bool first = true;
    LinkNearOnes(object, reach, 0, loop_blocks[1], first, links);
    LinkNearOnes(object, reach, 1, loop_blocks[2], first, links);
  }
}

}  // namespace

// The first node names the owner, the second its first neighbour.
Ptr<ReceiverNode> StartNeighbourList::Body(Ptr<ObjectRecord> owner, Ptr<ObjectRecord> neighbour,
                                           Ptr<Ptr<u8>> cursor) {
  const Ptr<u8> free = *cursor;
  const Ptr<ReceiverNode> first = free.As<ReceiverNode>();
  owner->last_receiver = first;
  owner->receivers = first;
  first->next = first + 1;
  first->object = owner;
  const Ptr<ReceiverNode> tail = owner->last_receiver;
  *cursor = first.As<u8>(0x20);
  const Ptr<ReceiverNode> second = tail->next;
  second->next = nullptr;
  second->object = neighbour;
  owner->last_receiver = owner->last_receiver.Load()->next.Load();
  return first;
}

// Returns the node that was the tail before.
Ptr<ReceiverNode> AppendNeighbour::Body(Ptr<ObjectRecord> owner, Ptr<ObjectRecord> neighbour,
                                        Ptr<Ptr<u8>> cursor) {
  const Ptr<ReceiverNode> tail = owner->last_receiver;
  const Ptr<u8> free = *cursor;
  const Ptr<ReceiverNode> node = free.As<ReceiverNode>();
  tail->next = node;
  const Ptr<ReceiverNode> same_tail = owner->last_receiver;
  *cursor = node.As<u8>(0x10);
  const Ptr<ReceiverNode> added = same_tail->next;
  added->next = nullptr;
  added->object = neighbour;
  const Ptr<ReceiverNode> previous = owner->last_receiver;
  owner->last_receiver = previous->next.Load();
  return previous;
}

// The pools' counts are unsigned halfwords of the mission header.
void BuildCollisionLists::Body() {
  const Ptr<MissionHeader> mission = CurrentMission;
  const u16 count0 = mission->object_counts[0];
  SurfaceEffectCount = 0;
  const u16 count1 = mission->object_counts[1];
  CollisionLists[0]->count = 0;
  CollectPool(0, count0, 0x1596A8);
  CollisionLists[1]->count = 0;
  const i32 objects = count0 + count1;
  CollectPool(1, count1, 0x159710);

  const i32 start = ReadTickCounter();
  i32 links = 0;
  LinkPool(0, count0, {0x159780, 0x1597B4, 0x159898}, links);
  LinkPool(1, count1, {0x159970, 0x1599A4, 0x159A88}, links);

  const i32 end = ReadTickCounter();
  const i32 ticks = end - start;
  // The game divides by the object count unchecked, and so stops an empty mission on this print;
  // a mission without objects prints 0 ticks per object instead.
  const i32 per_object = objects == 0 ? 0 : Div(ticks, objects);
  PrintFormat(NeighbourTimingFormat, {ticks, objects, per_object, links});
}

}  // namespace lifted
