// What the preview's routines share: their two records, read anew at each use; the places of the
// player's record that hold the slots' model packs and separate models; the bytes of the garage's
// part records that they test; and the copy of a separate part's model.
#pragma once

#include "lifted/menu/garage/records.h"

namespace lifted::garage {

inline Ptr<GaragePreviewRecord> Preview() { return GaragePreviewPointer; }
inline Ptr<SharedScreenRecord> Player() { return SharedScreenRecordPointer; }

// A slot's present flag and model pack word, piece c, and its packs' size; the slot is used as
// the game finds it.
inline Ptr<i8> Present(i32 slot, i32 c) {
  return (&Player()->class_buffers_filled[0][0]).As<i8>(2 * slot + c);
}
inline Ptr<Ptr<u8>> PackWord(i32 slot, i32 c) {
  return (&Player()->class_buffers[0][0]).As<Ptr<u8>>(8 * slot + 4 * c);
}
inline u32 PackBytes(i32 slot) { return static_cast<u32>((&ClassBufferBytes[0])[slot].Load()); }
// The buffer of separate part model `row`.
inline Ptr<u8> Row(i32 row) { return Player()->block_rows[row]->buffer; }

// Slot 2's shape byte and part bits, and slot 3's type.
inline u8 ShapeByte() { return GaragePartRecords[PartRecordOffset(2) + kTypeByte]; }
inline u8 PartBits() { return GaragePartRecords[PartRecordOffset(2) + kTypeByte + 1]; }
inline u8 GarageStateByte() { return GaragePartRecords[PartRecordOffset(3) + kTypeByte]; }
// The link byte of the upper record of slot 10 or 11: 1 when its part takes both slots.
inline u8 PairByte(i32 slot) { return Ptr<u8>(UpperPartRecord(slot))[kLinkByte]; }

// A separate part's model, 32 KB, forward in passes of 32 bytes; each pass reads its four
// doublewords before it writes them, which the in-line copy of any alignment does as well, as
// the two areas never overlap.
inline void PreviewBlockCopy(Ptr<u8> from, Ptr<u8> to) {
  constexpr u32 kPass = 32;
  for (u32 done = 0; done < GaragePreviewRecord::kModelBytes; done += kPass) {
    LoopHead();
    MoveBlock(to + static_cast<i32>(done), from + static_cast<i32>(done), kPass);
  }
}

}  // namespace lifted::garage
