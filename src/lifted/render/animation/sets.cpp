// Attaching animation sets to models: the state block, the part array, the node tree's links, the
// first pose and the node references.
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"

namespace lifted {

namespace {

constexpr u32 kStateWords = SizeOf<AnimationState>() / 4;
constexpr u32 kFirstTrack = 0x10;  // the header's size

// The number of the track, and so of the part, that a non-zero link names.
u32 LinkedTrack(u32 link) { return (link - kFirstTrack) / SizeOf<AnimationTrack>(); }

// The part whose track a link names.
Ptr<ModelPart> Linked(Ptr<ModelPart> parts, u32 link) {
  if (link == 0) return nullptr;
  return parts + static_cast<i32>(LinkedTrack(link));
}

// The node tree's walks follow the links until they end, so the links must form trees within
// the parts: a link names one of the parts, no part is reached by two links, and none lies on a
// loop. With every part reached at most once, the parts that no link reaches are the roots, and
// the links are trees exactly when the walks from the roots reach every part.
bool LinksFormTrees(Ptr<AnimationTrack> tracks, i32 count) {
  constexpr i32 kNone = -1;
  std::vector<i32> reached_from(static_cast<size_t>(count), kNone);
  for (i32 i = 0; i < count; ++i) {
    for (const u32 link : {tracks[i]->child_link.Load(), tracks[i]->sibling_link.Load()}) {
      if (link == 0) continue;
      const u32 part = LinkedTrack(link);
      if (part >= static_cast<u32>(count) || reached_from[part] != kNone) return false;
      reached_from[part] = i;
    }
  }
  std::vector<i32> pending;
  for (i32 i = 0; i < count; ++i) {
    if (reached_from[i] == kNone) pending.push_back(i);
  }
  i32 walked = 0;
  while (!pending.empty()) {
    const i32 i = pending.back();
    pending.pop_back();
    ++walked;
    for (const u32 link : {tracks[i]->child_link.Load(), tracks[i]->sibling_link.Load()}) {
      if (link != 0) pending.push_back(static_cast<i32>(LinkedTrack(link)));
    }
  }
  return walked == count;
}

// The first reference that names a track's node takes that node's value.
void ResolveNodeReferences(Ptr<ModelRecord> model, Ptr<AnimationTrack> tracks) {
  for (i32 j = 0; j < model->shape_count; ++j) {
    LoopHead();
    const Ptr<NodeReference> reference = &model->node_references[j];
    if (reference->resolved != 0) continue;
    for (i32 t = 0; t < model->part_count; ++t) {
      LoopHead();
      if (tracks[t]->node_id == reference->node_ref) {
        reference->resolved = 1;
        reference->node_ref = tracks[t]->node_value;
        break;
      }
    }
  }
}

enum class Attach { kToSet, kSingle };

// Gives the animation the next number, makes it current and poses the parts at its first keys.
// A single animation brings its own part array and always relocates and resolves.
Ptr<void> Register(Ptr<AnimationHeader> header, Ptr<ModelRecord> model, bool relocate,
                   Attach attach, Ptr<Ptr<void>> cursor) {
  const Ptr<AnimationState> state = model->animation;
  const u8 number = state->animation_count;
  // The game numbers the animations without a bound: a 95th would be stored over the track table,
  // and later ones over the block's own counts and past its end. A model given one more than its
  // state block holds stops the run instead, before anything of that animation is stored.
  if (number >= AnimationState::kAnimations) {
    StopRun("a model given more animations than its state block holds", number);
  }
  // The game poses as many parts as the animation has tracks, whatever the part array holds. The
  // array right behind the state block is the one that the block's first registration made, for
  // that animation's track count; a later animation with more tracks would pose parts past its
  // end, so it stops the run before anything of it is stored. An array made elsewhere has no
  // count at hand and is trusted as the game trusts it.
  const Ptr<ModelPart> behind_state = state.As<ModelPart>(SizeOf<AnimationState>());
  if (attach == Attach::kToSet && number > 0 && model->parts == behind_state) {
    const Ptr<AnimationHeader> first = state->header_table[0];
    if (header->track_count > first->track_count) {
      StopRun("an animation with more tracks than its model's part array holds",
              header->track_count);
    }
  }
  state->frame_counter = 0;
  state->current_animation = number;
  state->animation_count = number + 1;
  const Ptr<ModelPart> had_parts = model->parts;
  model->model_flags |= ModelRecord::kAnimated;
  state->header_table[number] = header;
  model->part_count = header->track_count;
  if (attach == Attach::kSingle) {
    const Ptr<void> end = PoolAllocParts(*cursor, model);
    *cursor = end;
  } else if (!had_parts) {
    const Ptr<void> end = PoolAllocParts(WorkPool->cursor, model);
    WorkPool->cursor = end;
  }
  state->track_table[number] = header->tracks;
  Ptr<u8> end = (header->tracks + model->part_count).As<u8>();
  if (model->part_count != 0) {
    const Ptr<ModelPart> parts = model->parts;
    for (i32 i = 0; i < model->part_count; ++i) {
      LoopHead();
      const Ptr<ModelPart> part = parts + i;
      const Ptr<AnimationTrack> track = state->track_table[state->current_animation] + i;
      part->key_index = 0;
      if (relocate && track->keys)
        track->keys = track->keys.Load().As<AnimationKey>(header.address);
      part->first_child = Linked(parts, track->child_link);
      part->next_sibling = Linked(parts, track->sibling_link);
      const Ptr<AnimationKey> first = track->keys.Load().AlignedDown(16);
      MoveQuad(part->translation, first->position);
      MoveQuad(part->angles, first->rotation);
      part->node_value = track->node_value;
      end += static_cast<i32>(SizeOf<AnimationKey>() * track->key_count);
    }
    // The game trusts the links; a link outside the parts, or links that come back on themselves,
    // would have every later walk of the tree write outside the parts or never end.
    const i32 count = model->part_count;
    if (!LinksFormTrees(state->track_table[state->current_animation], count)) {
      StopRun("a model whose node links leave its parts or come back on themselves", count);
    }
  }
  const bool resolve =
      attach == Attach::kSingle || (model->model_flags & ModelRecord::kHasNodeReferences) != 0;
  if (resolve && model->shape_count != 0) {
    ResolveNodeReferences(model, state->track_table[state->current_animation]);
  }
  return end;
}

// A fresh state block, zeroed, from the start of a cursor raised to 16 bytes.
Ptr<AnimationState> NewState(Ptr<Ptr<void>> cursor) {
  const Ptr<void> at = *cursor;
  if (at != at.AlignedDown(16)) *cursor = at.AlignedUp(16);
  const Ptr<void> aligned = *cursor;
  return aligned.As<AnimationState>();
}

}  // namespace

Ptr<void> RegisterAnimation::Body(Ptr<AnimationHeader> header, Ptr<ModelRecord> model,
                                  i32 relocate) {
  return Register(header, model, relocate != 0, Attach::kToSet, nullptr);
}

// The set comes as bytes, as the loaders step through their files.
Ptr<u8> AttachAnimationSet::Body(Ptr<u8> data, Ptr<ModelRecord> model, i32 relocate) {
  const Ptr<AnimationSet> set = data.As<AnimationSet>();
  const Ptr<WorkPoolRecord> pool = WorkPool;
  const u32 count = set->animation_count;
  const Ptr<AnimationState> state = NewState(&pool->cursor);
  model->animation = state;
  ClearWords(state, kStateWords);
  const Ptr<WorkPoolRecord> again = WorkPool;
  again->cursor = again->cursor.Load().As<void>(SizeOf<AnimationState>());
  Ptr<void> next = (set->directory + static_cast<i32>(count)).As<void>();
  for (u32 i = 0; i < count; ++i) {
    LoopHead();
    next = RegisterAnimation(next.As<AnimationHeader>(), model, relocate);
  }
  return next.As<u8>();
}

// Number 0 of a state block of its own, with the block and the parts from the caller's cursor.
Ptr<void> AttachSingleAnimation::Body(Ptr<AnimationHeader> header, Ptr<ModelRecord> model,
                                      Ptr<Ptr<void>> cursor) {
  const Ptr<AnimationState> state = NewState(cursor);
  *cursor = state.As<void>(SizeOf<AnimationState>());
  model->animation = state;
  ClearWords(state, kStateWords);
  return Register(header, model, true, Attach::kSingle, cursor);
}

// Guarded like the model loaders: the game's switch says to skip, and the message is printed.
Ptr<void> RegisterAnimationChecked::Body(i32, Ptr<AnimationHeader> header, Ptr<ModelRecord> model,
                                         i32 relocate) {
  if (ReturnOne() != 0) {
    PrintFormat(RegisterAnimationGuardFormat, {header, model, relocate});
    return header;
  }
  return RegisterAnimation(header, model, relocate);
}

Ptr<void> AttachAnimationSetChecked::Body(i32, Ptr<AnimationSet> set, Ptr<ModelRecord> model,
                                          i32 relocate) {
  if (ReturnOne() != 0) {
    PrintFormat(AttachAnimationSetGuardFormat, {set, model, relocate});
    return set;
  }
  return AttachAnimationSet(set.As<u8>(), model, relocate);
}

}  // namespace lifted
