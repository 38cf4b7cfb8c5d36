// Animation sets as they come from the disc, and the state that a model keeps of its animation.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"

namespace lifted {

// A reference of the model's data to a node, by its id until registration finds the node.
struct NodeReference : Record {
  SIZE(0x10);
  FIELD(0x08, node_ref, i32);  // the node id, then the node's value
  FIELD(0x0C, resolved, u32);
};

// What an effect key's value is scaled by to give the effect's id.
GLOBAL(0x4D6DB4, KeyEffectScale, F32);

// The range that a part channel keeps each angle in, and the periods that bring it back.
struct AngleRange : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, above_period, F32);  // subtracted while above
  FIELD(0x8, lower, F32);
  FIELD(0xC, below_period, F32);  // added while below
};
GLOBAL(0x4D6DD0, ChannelAngleRanges, AngleRange[3]);  // x, y and z

// How near a blend into an animation must come to its first keys' angles to have settled.
struct SettleBounds : Record {
  SIZE(8);
  FIELD(0x0, low, F32);
  FIELD(0x4, high, F32);
};
GLOBAL(0x4D6DB8, BlendSettleAngle, SettleBounds);
GLOBAL(0x4D6DC0, LimitedBlendSettleAngle, SettleBounds);

GLOBAL(0x4C9AE0, MissingKeysFormat, char[]);
GLOBAL(0x4C9AB0, RegisterAnimationGuardFormat, char[]);
GLOBAL(0x4C9AC8, AttachAnimationSetGuardFormat, char[]);

}  // namespace lifted
