// What the objects of a mission share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

struct EmitterRecord;
struct EntityRecord;
struct ObjectRecord;

// What the transform builder does to each angle before it turns by it.
GLOBAL(0x4D7730, TransformAngleWrap, AngleWrap);

// Set by a mover's lock gate in the frame in which it holds the mover, read at the mover's end.
GLOBAL(0x4D9F94, MoverLockedFlag, i32);

// The offset and period by which the model matrix builder brings each angle into one turn, in the
// camera-facing build and in the ordinary one.
GLOBAL(0x4D7738, FacingAngleOffset, F32);
GLOBAL(0x4D773C, FacingAnglePeriod, F32);
GLOBAL(0x4D7740, ModelAngleOffset, F32);
GLOBAL(0x4D7744, ModelAnglePeriod, F32);

// What an attached object follows: a frame of its own, then the matrix of what carries the frame
// (null while nothing does).
struct AttachmentFrame : Record {
  FIELD(0x00, frame, Matrix4);
  FIELD(0x40, carrier_matrix, Ptr<Matrix4>);
};

// How deep the ground search under an object's point goes, and how far below the point the ground
// lies where none is found.
GLOBAL(0x4D7748, GroundSearchDepth, F32);
GLOBAL(0x4D774C, GroundAbsentDrop, F32);

// The range that the angle easing holds an angle in, and what it takes off or adds to bring it
// back.
GLOBAL(0x4D7720, EaseAngleMax, F32);
GLOBAL(0x4D7724, EaseAngleTurnDown, F32);
GLOBAL(0x4D7728, EaseAngleMin, F32);
GLOBAL(0x4D772C, EaseAngleTurnUp, F32);

// The entries of the tables that the value editors step through. An entry without a value is
// passed over by the cursor.
struct HalfValueEntry : Record {
  SIZE(16);
  FIELD(0x00, label, u32);
  FIELD(0x04, value, Ptr<i16>);
  FIELD(0x08, step, i16);
  FIELD(0x0A, minimum, i16);
  FIELD(0x0C, maximum, i16);
};

struct WordValueEntry : Record {
  SIZE(20);
  FIELD(0x00, label, u32);
  FIELD(0x04, value, Ptr<i32>);
  FIELD(0x08, step, i32);
  FIELD(0x0C, minimum, i32);
  FIELD(0x10, maximum, i32);
};

struct FloatValueEntry : Record {
  SIZE(20);
  FIELD(0x00, label, u32);
  FIELD(0x04, value, Ptr<F32>);
  FIELD(0x08, step, F32);
  FIELD(0x0C, minimum, F32);
  FIELD(0x10, maximum, F32);
};

// A sound as the objects describe it: no sound when the id or the volume is 0.
struct SoundSpec : Record {
  SIZE(8);
  FIELD(0x0, id, u16);
  FIELD(0x2, volume, u8);
  FIELD(0x3, unk03, u8);
  FIELD(0x4, unk04, F32);
};

// The routines that play a sound spec: 0 for a sound played once, 1 for one that is held. Their
// result is the sound's slot; kNoSoundSlot and above hold none.
using SoundPlayer = Fn<i32(i32 id, u32 volume, Ptr<Vec4> position, i32 range, F32 parameter)>;
GLOBAL(0x4D95D8, SoundPlayerRoutines, SoundPlayer[2]);
constexpr i32 kNoSoundSlot = 80;

// How much help the player gets, 0 to 4: the entry chances are divided by one more than it.
GLOBAL(0x4D9614, AssistLevel, i32);

// One object that a search found, with how far off the searcher's view it lies.
struct CandidateEntry : Record {
  SIZE(16);
  FIELD(0x0, object, Ptr<ObjectRecord>);  // null ends a list that is not full
  FIELD(0x4, distance, F32);              // across, in x and z
  FIELD(0x8, pitch_offset, F32);
  FIELD(0xC, yaw_offset, F32);
};
using CandidateScore = Fn<F32(Ptr<CandidateEntry> entry, Ptr<ObjectRecord> favoured)>;

// The list that each search fills, and how many it found.
GLOBAL(0x1C4C580, CandidateList, CandidateEntry[265]);
GLOBAL(0x4D95C0, CandidateCount, i32);

// The weighted score's terms, and its factor for the favoured object.
struct TargetWeights : Record {
  SIZE(16);
  FIELD(0x0, pitch, F32);
  FIELD(0x4, yaw, F32);
  FIELD(0x8, distance, F32);
  FIELD(0xC, favoured, F32);
};
GLOBAL(0x4D95C4, TargetScoreWeights, TargetWeights);
GLOBAL(0x4D7770, CandidateAngleScale, F32);
GLOBAL(0x4D7774, CandidateDistanceScale, F32);
GLOBAL(0x4D7778, NearestDistanceScale, F32);

// Where the out-of-action test goes on for each of the kinds 0 to 4.
GLOBAL(0x4CA310, ObjectKindTests, u32[5]);

// A track of keys, each a point with its tangents over a span of frames.
struct TrackKey : Record {
  SIZE(0x80);
  FIELD(0x00, start, u16);
  FIELD(0x02, length, u16);
  FIELD(0x40, point, Vec4);
  FIELD(0x50, end_tangent, Vec4);    // where the key ends a span
  FIELD(0x60, start_tangent, Vec4);  // where it starts one
};
struct KeyTrack : Record {
  FIELD(0x0, count, u16);
  FIELD(0x4, keys, Ptr<TrackKey>);
};

// The angles of a child that rides on the first side of its parent, and on the second.
GLOBAL(0x4D777C, FirstSideTiltX, F32);
GLOBAL(0x4D7780, FirstSideTiltY, F32);
GLOBAL(0x4D7784, SecondSideTilt, F32);

// The selected entry of each kind of table; one cursor serves every table of its kind.
GLOBAL(0x4D95A0, HalfEntryCursor, i32);
GLOBAL(0x4D95A4, WordEntryCursor, i32);
GLOBAL(0x4D95A8, FloatEntryCursor, i32);
GLOBAL(0x4D95B0, FloatEditorWord, i32);  // passed to the editor, which does not read it

#include "lifted/mission/objects/routines.def"

}  // namespace lifted
