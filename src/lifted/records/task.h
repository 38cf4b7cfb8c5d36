// Tasks: the world's short-lived objects, such as shots and effects, each with its own routines.
#pragma once

#include "lifted/records/model.h"

namespace lifted {

// What the tasks of one kind share, 256 bytes a kind.
struct TaskDescriptor : Record {
  SIZE(0x100);
  FIELD(0x00, kindBytes, u32);  // the task's attachMode, type, drawMode and kindFlags
  FIELD(0x00, attachMode, u8);
  FIELD(0x04, playFlags, u8);
  FIELD(0x05, spawnMode, u8);
  // Steps in one cycle of the sequence; for a kind that an effect emits, twice its period.
  FIELD(0x08, cycleLength, u16);
  FIELD(0x0A, ticksPerStep, u16);
  FIELD(0x0C, firstModel, u16);
  FIELD(0x0E, modelCount, u16);
  FIELD(0x10, colourKeyTimes, u16[4]);  // of the middle keys, in steps
  FIELD(0x18, scaleKeyTimes, u16[3]);
  FIELD(0x1E, childKind, u16);
  FIELD(0x20, colourStart, F32[4]);
  FIELD(0x30, grow_rate, F32);
  FIELD(0x30, colourMiddle, F32[4]);
  FIELD(0x34, shrink_rate, F32);
  FIELD(0x38, fade_in_rate, F32);
  FIELD(0x3C, fade_out_rate, F32);
  FIELD(0x40, colourEnd, F32[4]);
  // The scale's keys; a mounted effect's full, flickering and off sizes.
  FIELD(0x50, scaleStart, Vec4);
  FIELD(0x60, scaleMiddle, Vec4);
  FIELD(0x70, scaleEnd, Vec4);
  FIELD(0x80, spin_speed, F32);
  FIELD(0x80, spin, F32[3]);
  FIELD(0x90, lightStrength, F32);
  FIELD(0x94, kindParam, u32);
  FIELD(0x98, collision_radius, F32);  // at scale 1
  FIELD(0x9C, emitInterval, u8);
  FIELD(0x9D, emitFadeFrames, u8);
  FIELD(0x9E, emitLevel, u8);
  FIELD(0xA0, lightColour, u8[4]);
  FIELD(0xA4, lightDuration, i16);
  FIELD(0xA6, burstHoldFrames, u16);  // the hosted effect's, after an attached burst task
  FIELD(0xA8, animFrameCount, u8);
  FIELD(0xA9, animTicksPerStep, u8);
  FIELD(0xAA, animFirstFrame, u16);
  FIELD(0xAC, animStep, i16);
  FIELD(0xAE, animSubStart, u16);
  // Of a kind that hosts an effect, from here: its bursts of tasks of this kind and its companions.
  FIELD(0xB0, burstSize, u8);
  FIELD(0xB1, burstCount, u8);
  FIELD(0xB2, burstInterval, u8);  // 0 counts as 1
  FIELD(0xB3, burstFlags, u8);
  FIELD(0xB4, burstSpread, F32[3]);
  FIELD(0xC0, burstAngleOffsets, F32[2]);
  FIELD(0xC8, burstAngleSpreads, F32[2]);
  FIELD(0xE0, companionKinds, u16[3]);
  FIELD(0xE8, companionFrames, u16[3]);

  enum SpawnMode : u8 { kPlain = 0, kDeferred = 2 };
  enum BurstFlags : u8 { kWorldBursts = 0x01 };  // placed in the world and left unattached
  enum PlayFlags : u8 { kEndless = 0x01, kLoopsModels = 0x02, kFixedAngles = 0x04 };
};

struct TaskRecord : Record {
  SIZE(0x180);
  FIELD(0x000, slotNumber, i16);  // 1 + its index; 0 while the slot is free.
  FIELD(0x002, flags, u8);
  FIELD(0x003, spawnFlags, u8);
  FIELD(0x004, model, Ptr<ModelRecord>);
  FIELD(0x008, lifetime, u16);  // Frames left; 0 for no limit.
  FIELD(0x00A, freeCooldown, u16);
  FIELD(0x00C, attachMode, u8);
  FIELD(0x00C, kindBytes, u32);  // attachMode, type, drawMode and kindFlags as one word
  FIELD(0x00D, type, u8);
  FIELD(0x00E, drawMode, u8);
  FIELD(0x00F, kindFlags, u8);
  FIELD(0x010, kindParam, u32);
  FIELD(0x010, depthOffset, F32);  // Added to the depth of the screen matrix.
  FIELD(0x014, speed, F32);
  FIELD(0x018, acceleration, F32);
  FIELD(0x01C, soundSlot, u8);
  FIELD(0x01E, spawnFrame, u16);
  FIELD(0x020, attachTarget, Ptr<Matrix4>);

  // Hits.
  FIELD(0x024, damageRecord, Ptr<void>);
  FIELD(0x028, collisionMode, u8);
  FIELD(0x029, contactMode, u8);
  FIELD(0x02A, contactKind, u8);
  FIELD(0x02B, collisionActive, u8);
  FIELD(0x02C, side, i8);
  FIELD(0x02D, owner, u8);
  FIELD(0x02E, targetKind, u8);
  FIELD(0x02F, targetIndex, u8);
  FIELD(0x03C, segmentHit, u8);
  FIELD(0x03D, segmentHitKind, u8);
  FIELD(0x03E, hitObjectRef, u16);

  // Behaviour.
  FIELD(0x030, updateRoutine, Fn<void(Ptr<TaskRecord>)>);
  FIELD(0x034, hitRoutine, Fn<void(Ptr<TaskRecord>, i32 contact_kind)>);
  FIELD(0x038, secondPassRoutine, Fn<void(Ptr<TaskRecord>)>);
  FIELD(0x100, contactRoutine, Fn<void(Ptr<TaskRecord>, i32 contact_kind, u32 other)>);
  FIELD(0x104, drawRoutine, Fn<void(Ptr<ModelRecord>, Ptr<TaskRecord>, Ptr<Matrix4> screen)>);
  FIELD(0x108, killRoutine, Fn<void(Ptr<TaskRecord>, i32 reason)>);

  FIELD(0x040, sequenceTick, u16);
  FIELD(0x042, animMode, u16);
  FIELD(0x044, descriptor, Ptr<TaskDescriptor>);
  FIELD(0x048, spawnParams, Ptr<void>);
  FIELD(0x04C, spawnTarget, Ptr<void>);
  FIELD(0x050, impactPosition, Vec4);
  FIELD(0x060, direction, Vec4);
  FIELD(0x070, velocity, Vec4);  // Of an emitted child: the change of its colour.
  FIELD(0x080, position, Vec4);
  FIELD(0x090, rotation, Vec4);
  FIELD(0x0A0, scale, Vec4);
  FIELD(0x0B0, colour, Vec4);

  // An emitted child keeps its matrix here; other types use parts of it.
  FIELD(0x0C0, ownMatrix, Matrix4);
  // Of a trail segment, the one before it; of a homing task, the task it chases; other types clear
  // it together with linkedTask.
  FIELD(0x0C0, trailPrevious, Ptr<TaskRecord>);
  FIELD(0x0C0, driveGrown, u32);  // of a task an effect drives: 1 once it first reached its size
  FIELD(0x0C4, trailLink, Ptr<TaskRecord>);  // a missile's newest segment, a segment's next
  FIELD(0x0C8, attachedTask, Ptr<TaskRecord>);
  FIELD(0x0D0, linkedTask, Ptr<TaskRecord>);
  // Copied from the shooter's record at set-up: its target, the effect fired and the end effect.
  FIELD(0x0D4, shotTarget, u32);
  FIELD(0x0D8, fireEffect, u32);
  FIELD(0x0DC, impactEffect, u32);
  FIELD(0x0E0, length, F32);
  // Of a missile, its target's centre; of a trail segment, its drift each frame.
  FIELD(0x0E0, targetPoint, Vec4);
  FIELD(0x0E4, alphaRate, F32);        // the alpha taken off (drifting tasks) or added each frame
  FIELD(0x0E8, gatherAlphaRate, F32);  // of a gathering task, the alpha added each frame
  FIELD(0x0F0, spinRate, F32[3]);
  FIELD(0x0F0, targetDistance, F32);  // of a homing task, to what it chased in this frame

  // The frame animation.
  FIELD(0x110, animFirstFrame, i16);
  FIELD(0x112, animFrame, i16);
  FIELD(0x114, animLoopFrame, u16);
  FIELD(0x116, animEndFrame, i16);
  FIELD(0x118, animStep, i16);
  FIELD(0x11A, animTick, u8);
  FIELD(0x11B, animTicksPerStep, u8);
  FIELD(0x11C, animSubStart, u16);
  FIELD(0x11E, animSubCounter, u16);

  FIELD(0x120, areaEffectParams, F32[3]);
  FIELD(0x120, lightColour, Vec4);  // of a task that an effect lights
  FIELD(0x12C, areaEffectStrength, F32);
  FIELD(0x130, areaEffectDuration, i16);
  FIELD(0x132, typeFlags, u16);  // each type its own: a missile armed, a mine touchy
  FIELD(0x144, scaleFactor, F32);
  FIELD(0x148, emitInterval, u8);
  FIELD(0x149, emitFadeFrames, u8);
  FIELD(0x14C, emitColourScale, F32);

  enum Flags : u8 {
    kKillRequested = 0x01,
    kDying = 0x02,
    kColourGiven = 0x04,
    kFrozen = 0x08,
    kTargetable = 0x40,
  };
  enum SpawnFlags : u8 {
    kFirstFrame = 0x01,
    kPlainSpawn = 0x02,
    kFullSpawn = 0x04,
    kSpecSpawn = 0x08,
  };
  // The orientation of the screen matrix. kFacesCamera counts only with kRelativeToTarget and
  // kZyxOrder only with kOriented; with none of the four main bits the task faces the camera.
  enum AttachMode : u8 {
    kOriented = 0x01,
    kFacesCamera = 0x02,
    kZyxOrder = 0x10,
    kAxisMode = 0x20,
    kRelativeToTarget = 0x40,
    kAttached = 0x80,
  };
  enum KindFlags : u8 { kHasDrawRoutine = 0x10 };
};

GLOBAL(0x342900, TaskPool, TaskRecord[512]);

// Where a task goes when its spawner gives no position or rotation; where a camera aims when its
// object is missing.
GLOBAL(0x44F320, DefaultEffectVector, Vec4);
GLOBAL(0x4D9650, taskAllocCursor, i32);
GLOBAL(0x372900, modelTable, ModelRecord[]);

// The tasks that ran in this frame, in pool order.
GLOBAL(0x43D500, activeTaskList, Ptr<TaskRecord>[512]);
GLOBAL(0x4D941C, activeTaskCount, i32);

}  // namespace lifted
