// The movers of the emitter pool: mechanisms that slide or turn an object out over some frames,
// hold it while a player machine is near (or for a fixed time), bring it back at half speed and
// end, under a lock gate, with their motion and closing sounds. And a record that only shows a
// message.
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/emitter.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kLockedMessage = 6;
constexpr i32 kLockedFramesToEnd = 240;
constexpr i32 kPriority60 = 0x3C0000;  // the high half of a request's parameter word
constexpr u8 kSilentKind = 4;
constexpr u8 kFirstOneShotKind = 2;
constexpr i32 kHeldSoundOfKind0 = 3003;
constexpr i32 kHeldSoundOfKind1 = 3002;
constexpr i32 kOneShotOfKind2 = 3004;
constexpr i32 kClosingSoundOfKind0 = 3006;
constexpr i32 kClosingSoundOfKind1 = 3005;

// Each request goes to the object's position, with the definition's parameter and distance.
i32 SoundParameter(Ptr<EmitterDefinition> definition) {
  return kPriority60 | definition->sound_parameter;
}
F32 SoundDistance(Ptr<EmitterDefinition> definition) {
  return ToFloat(i32{definition->sound_distance});
}

// Kinds 1 and 0 close with a one-shot; the others have none.
void PlayClosingSound(Ptr<EmitterRecord> record) {
  const Ptr<EmitterDefinition> definition = record->definition;
  const u8 kind = definition->sound_kind;
  i32 sound;
  if (kind == 1) {
    sound = kClosingSoundOfKind1;
  } else if (kind == 0) {
    sound = kClosingSoundOfKind0;
  } else {
    return;
  }
  PlaySoundEffectAt(sound, SoundParameter(definition), record->object.Load()->position,
                    SoundDistance(definition));
}

// Frees the record; the phase and the counters keep their values.
void EndMover(Ptr<EmitterRecord> record) {
  const i32 slot = record->sound_slot;
  record->in_use = 0;
  if (slot != EmitterRecord::kSoundsOff) {
    if (slot != EmitterRecord::kNoSound) StopSoundSlot(slot, 0);
    PlayClosingSound(record);
  }
  record->object = nullptr;
}

// What tells the members of the family apart: how they move, how long they hold, and what a
// machine coming near does while they return. Every member runs the same frame around these.
enum class Motion { kSlide, kSlideWithLinked, kTurn };
enum class TurnBack { kNone, kWithHalfStep, kCounterOnly };
struct MoverStyle {
  Motion motion;
  i32 hold_frames;  // 0: until every machine is outside the clearance radius
  TurnBack turn_back;
};

// One step out, or half a step back, of the object and of its linked object.
void StepMover(Ptr<EmitterDefinition> definition, Ptr<EmitterRecord> record,
               Ptr<ObjectRecord> object, Motion motion, Ptr<Vec4> step, bool back) {
  const Ptr<Vec4> source =
      motion == Motion::kTurn ? Ptr<Vec4>(definition->turn_step) : Ptr<Vec4>(definition->step);
  VectorCopy(step, source);
  if (back) {
    step->x = step->x * -0.5f;
    step->y = step->y * -0.5f;
    step->z = step->z * -0.5f;
  }
  if (motion == Motion::kTurn) {
    RotateObject(object, step);
    return;
  }
  MoveObjectLocal(object, step);
  if (motion != Motion::kSlideWithLinked) return;
  const Ptr<ObjectRecord> linked = record->linked_object;
  if (linked) MoveObjectLocal(linked, step);
}

F32 MachineDistanceSquared(Ptr<EmitterRecord> record, i32 machine, Ptr<Vec4> distance) {
  VectorSubtract(distance, record->home_position, MachineObjects[machine]->position);
  return (distance->x * distance->x + distance->y * distance->y) + distance->z * distance->z;
}

void Outbound(Ptr<EmitterDefinition> definition, Ptr<EmitterRecord> record,
              Ptr<ObjectRecord> object, const MoverStyle& style, Ptr<Vec4> step) {
  StepMover(definition, record, object, style.motion, step, false);
  const i32 frames = record->phase_frames + 1;
  record->phase_frames = frames;
  if (frames >= i32{definition->step_frames}) {
    record->phase_frames = 0;
    record->phase = EmitterRecord::kHolding;
  }
}

void Hold(Ptr<EmitterDefinition> definition, Ptr<EmitterRecord> record, const MoverStyle& style,
          Ptr<Vec4> distance) {
  if (style.hold_frames != 0) {
    const i32 frames = record->phase_frames + 1;
    record->phase_frames = frames;
    if (frames >= style.hold_frames) {
      record->phase_frames = 0;
      record->phase = EmitterRecord::kReturning;
    }
    return;
  }
  record->phase_frames = record->phase_frames + 1;
  record->clear_count = 0;
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    // A machine on the radius counts as inside.
    if (MachineDistanceSquared(record, i, distance) > definition->clear_radius_squared) {
      record->clear_count = record->clear_count + 1;
    }
  }
  if (record->clear_count == MachineCount) {
    record->phase_frames = 0;
    record->phase = EmitterRecord::kReturning;
  }
}

// Every machine inside the radius sends the mover out again from where it is, each on the counter
// that the one before it left.
void TurnBackForMachines(Ptr<EmitterDefinition> definition, Ptr<EmitterRecord> record,
                         Ptr<ObjectRecord> object, const MoverStyle& style, Ptr<Vec4> step,
                         Ptr<Vec4> distance) {
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    if (!(definition->clear_radius_squared >= MachineDistanceSquared(record, i, distance)))
      continue;
    const i32 counted = record->phase_frames;
    record->phase = EmitterRecord::kOutbound;
    if (counted & 1) {
      if (style.turn_back == TurnBack::kWithHalfStep) {
        StepMover(definition, record, object, style.motion, step, true);
      }
      record->phase_frames = counted + 1;
    }
    const F32 frames_out =
        ToFloat(i32{definition->step_frames}) + -0.5f * ToFloat(record->phase_frames);
    record->phase_frames = Trunc(frames_out);
  }
}

void Return(Ptr<EmitterDefinition> definition, Ptr<EmitterRecord> record, Ptr<ObjectRecord> object,
            const MoverStyle& style, Ptr<Vec4> step, Ptr<Vec4> distance) {
  StepMover(definition, record, object, style.motion, step, true);
  const i32 frames = record->phase_frames + 1;
  record->phase_frames = frames;
  if (ToFloat(frames) >= 2.0f * ToFloat(i32{definition->step_frames})) {
    record->phase = EmitterRecord::kHolding;
    record->phase_frames = 0;
    // Home exactly, whatever the half steps left; a linked object keeps its drift.
    VectorCopy(object->position, record->home_position);
    EndMover(record);
    return;
  }
  if (style.turn_back != TurnBack::kNone) {
    TurnBackForMachines(definition, record, object, style, step, distance);
  }
}

// The frame of every mover: its sound, the lock gate, the phase's step, and the count of locked
// frames, which is never reset.
void RunMover(Ptr<EmitterRecord> record, const MoverStyle& style) {
  Local<Vec4> step;
  Local<Vec4> distance;
  UpdateMoverSound(record);
  const Ptr<EmitterDefinition> definition = record->definition;
  const Ptr<ObjectRecord> object = record->object;
  MoverLockedFlag = 0;
  // The player's level is unsigned, the level asked for signed.
  const i32 level = PlayerRecords[0]->spec->trait7A5;
  const i32 required = definition->required_level;
  if (level < required) {
    if (record->locked_frames == 0) MessageBoxOpen(kLockedMessage);
    MoverLockedFlag = 1;
  } else {
    switch (record->phase) {
      case EmitterRecord::kOutbound: Outbound(definition, record, object, style, step); break;
      case EmitterRecord::kHolding: Hold(definition, record, style, distance); break;
      case EmitterRecord::kReturning:
        Return(definition, record, object, style, step, distance);
        break;
      default: break;
    }
  }
  if (MoverLockedFlag != 0) {
    const i32 locked = record->locked_frames + 1;
    record->locked_frames = locked;
    if (locked >= kLockedFramesToEnd) EndMover(record);
  }
}

}  // namespace

void UpdateReopeningSlideMover::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kSlide, 0, TurnBack::kWithHalfStep});
}

void UpdateSlideMover::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kSlide, 0, TurnBack::kNone});
}

// Out of step with its counter after an odd turn-back: no half turn makes up for it.
void UpdateReopeningTurnMover::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kTurn, 0, TurnBack::kCounterOnly});
}

void UpdateTurnMover::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kTurn, 0, TurnBack::kNone});
}

void UpdateLinkedReopeningSlideMover::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kSlideWithLinked, 0, TurnBack::kCounterOnly});
}

void UpdateTimedSlideMover120::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kSlide, 120, TurnBack::kNone});
}

void UpdateTimedSlideMover60::Body(Ptr<EmitterRecord> record) {
  RunMover(record, {Motion::kSlide, 60, TurnBack::kNone});
}

// A held sound is started once while the mover moves, and freed with a closing one-shot when it
// holds; kind 2's one-shot plays once in each run and is only forgotten.
void UpdateMoverSound::Body(Ptr<EmitterRecord> record) {
  const u8 kind = record->definition.Load()->sound_kind;
  if (kind == kSilentKind) return;
  const i32 slot = record->sound_slot;
  if (slot == EmitterRecord::kSoundsOff) return;
  const i32 phase = record->phase;
  if (phase == EmitterRecord::kHolding) {
    if (kind >= kFirstOneShotKind || slot == EmitterRecord::kNoSound) {
      record->sound_slot = EmitterRecord::kNoSound;
      return;
    }
    StopSoundSlot(slot, 0);
    PlayClosingSound(record);
    record->sound_slot = EmitterRecord::kNoSound;
    return;
  }
  if (phase != EmitterRecord::kOutbound && phase != EmitterRecord::kReturning) return;
  if (slot != EmitterRecord::kNoSound) return;
  const Ptr<EmitterDefinition> definition = record->definition;
  const u8 sounding = definition->sound_kind;
  const Ptr<Vec4> position = record->object.Load()->position;
  if (sounding == 0) {
    record->sound_slot = PlaySoundEffectAtHeld(kHeldSoundOfKind0, SoundParameter(definition),
                                               position, SoundDistance(definition));
  } else if (sounding == 1) {
    record->sound_slot = PlaySoundEffectAtHeld(kHeldSoundOfKind1, SoundParameter(definition),
                                               position, SoundDistance(definition));
  } else if (sounding == 2) {
    record->sound_slot = PlaySoundEffectAt(kOneShotOfKind2, SoundParameter(definition), position,
                                           SoundDistance(definition));
  }
}

// Released at once while another message shows; once its own has shown, after its frames.
void UpdateMessageEmitter::Body(Ptr<EmitterRecord> record) {
  if (MessageBox->mode != MessageBoxState::kClosed) {
    EndMover(record);
    return;
  }
  const i32 phase = record->phase;
  if (phase == 0) {
    MessageBoxOpen(kLockedMessage);
    record->phase = 1;
  } else if (phase == 1) {
    if (record->phase_frames >= i32{record->definition.Load()->step_frames}) EndMover(record);
  }
  record->phase_frames = record->phase_frames + 1;
}

}  // namespace lifted
