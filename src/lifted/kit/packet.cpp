/*
 * Stores quadwords at the writer's cursor, which Skip moves on before they are written.
 */
#include "lifted/kit/packet.h"

namespace lifted {

void PacketWriter::Put(Quad value) {
  const Ptr<Quadword> target = Skip();
  target->low = value.low;
  target->high = value.high;
}

void PacketWriter::Copy(Ptr<void> from, u32 quadwords) {
  MoveQuads(Skip(quadwords), from, quadwords);
}

Ptr<DmaTagRecord> PacketWriter::Dma(DmaTag tag, VifCode first, VifCode second) {
  // Saved before Words moves the cursor, so that the caller can patch this tag later.
  const Ptr<void> written = cursor_;
  Words(tag.Head(), tag.address.address, first, second);
  return written.As<DmaTagRecord>();
}

void PacketWriter::Registers(std::initializer_list<GsWrite> writes) {
  // Three writes give a loop count of 3 and fill four quadwords.
  Gif(AddressDataTag(writes.size()));
  for (const GsWrite& write : writes) Register(write.reg, write.value);
}

}  // namespace lifted
