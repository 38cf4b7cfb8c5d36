// The words that the scene's chain writers store: tags, VIF codes and the shape packet addresses.
#pragma once

#include "lifted/render/scene/routines.h"

namespace lifted::scene {

inline constexpr u32 kCntHead = DmaTag{DmaTagId::kCnt}.Head();
inline constexpr u32 kNextHead = DmaTag{DmaTagId::kNext}.Head();
inline constexpr u32 kRefHead = DmaTag{DmaTagId::kRef}.Head();
inline constexpr u32 kCallHead = DmaTag{DmaTagId::kCall}.Head();
inline constexpr u32 kEndHead = DmaTag{DmaTagId::kEnd}.Head();

inline constexpr u32 kPartMatrixUnpack = VifCode::Unpack(UnpackFormat::kV4_32, kVu1PartMatrix, 4);
inline constexpr u32 kPartMatrixRef = DmaTag{DmaTagId::kRef, 4}.Head();
inline constexpr u32 kOneQuadword = DmaTag{DmaTagId::kCnt, 1}.Head();

// The shape packet of a model whose shape words are offsets into its data: the packet base lies
// 16 + 96 bytes per shape after the data's start.
inline Ptr<void> ShapePacket(Ptr<void> packet_base, u32 shape_word, u32 shape_count) {
  return packet_base.As<void>(static_cast<i32>(shape_word - 96 * shape_count - 16));
}

// The shape of part `part` in the current animation's track table.
u8 TrackShape(Ptr<ModelRecord> model, i32 part);

// An END tag at `slot`, stored from the first word to the last.
void WriteEnd(Ptr<DmaTagRecord> slot);

// A NEXT tag at `slot` to `to`, stored from the first word to the last.
void LinkSlot(Ptr<DmaTagRecord> slot, Ptr<void> to);

// A part's entry: a CNT of the unpack code that sends `matrix` to VU1's part matrix, the REF of
// the matrix, and the CALL of `shape`. Nothing reads the entry before the chain is sent, so the
// order of its stores does not matter.
void WritePartEntry(Ptr<ModelChainEntry> entry, Ptr<void> matrix, Ptr<void> shape);

// The NEXT tag over the 16 bytes in front of a new chain at `start`.
void WriteLeadingNext(Ptr<DmaTagRecord> start);

}  // namespace lifted::scene
