// Constants for the menu's VU1 model program, sent on the menu's main chain: a packet of a DMA tag,
// a FLUSH that waits until VU1 and its paths are idle, and an UNPACK of a few quadwords to a fixed
// place in VU1 data memory, followed by a copy of them. A call tag enters the sub-chain, where the
// model's batches follow, right after its upload.
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// VU1 data memory: the model matrix at 0, three quadwords at 4, one at 7, a second matrix at 8,
// and two quadwords at 12 that each frame's chain clears.
constexpr u32 kModelMatrixAt = 0, kConstantsAt = 4, kLightAt = 7, kSecondMatrixAt = 8;
constexpr u32 kFrameWordsAt = 12;

// The same packets go to either menu chain, the sub-chain or the call-target area being the one
// that a linked tag enters.
struct Chain {
  Ptr<Ptr<void>> cursor;
  Ptr<Ptr<void>> call_target;
};
const Chain kSecondChain{&MenuChain2Ptr, &MenuSubChain2Ptr};
const Chain kFirstChain{&MenuChain1Ptr, &MenuSubChain1Ptr};

void UploadQuadwords(const Chain& chain, Ptr<void> source, u32 tag_id, bool link, u32 quadwords,
                     u32 address) {
  PacketWriter packet(*chain.cursor);
  const Ptr<void> target = link ? Ptr<void>(*chain.call_target) : nullptr;
  packet.Dma({.id = static_cast<DmaTagId>(tag_id), .quadwords = quadwords + 1, .address = target});
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(),
               VifCode::Unpack(UnpackFormat::kV4_32, address, quadwords));
  packet.Copy(source.AlignedDown(16), quadwords);
  *chain.cursor = packet.cursor();
}

}  // namespace

void Vu1UploadAt0::Body(Ptr<void> source, u32 tag_id, i32 link) {
  UploadQuadwords(kSecondChain, source, tag_id, link != 0, 4, kModelMatrixAt);
}

void Vu1UploadAt4::Body(Ptr<void> source, u32 tag_id, i32 link) {
  UploadQuadwords(kSecondChain, source, tag_id, link != 0, 3, kConstantsAt);
}

void Vu1UploadAt7::Body(Ptr<void> source, u32 tag_id, i32 link) {
  UploadQuadwords(kSecondChain, source, tag_id, link != 0, 1, kLightAt);
}

void Vu1UploadAt12::Body(Ptr<void> source) {
  UploadQuadwords(kSecondChain, source, static_cast<u32>(DmaTagId::kCnt), false, 2, kFrameWordsAt);
}

void Vu1UploadAt8::Body(Ptr<void> source, u32 tag_id, i32 link) {
  UploadQuadwords(kSecondChain, source, tag_id, link != 0, 4, kSecondMatrixAt);
}

void ModelGsRegisterPacket::Body(u32 reg, u64 value, u32 tag_id, u64 link) {
  PacketWriter packet(MenuChain1Ptr);
  const Ptr<void> target = link != 0 ? MenuSubChain1Ptr.Load() : nullptr;
  packet.Dma({.id = static_cast<DmaTagId>(tag_id), .quadwords = 3, .address = target});
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(2));
  packet.Gif(AddressDataTag(1));
  packet.Put({value, reg});
  MenuChain1Ptr = packet.cursor();
}

void ModelVu1UploadAt8::Body(Ptr<void> source, u32 tag_id, u64 link) {
  UploadQuadwords(kFirstChain, source, tag_id, link != 0, 4, kSecondMatrixAt);
}

void ModelVu1UploadAt7::Body(Ptr<void> source, u32 tag_id, u64 link) {
  UploadQuadwords(kFirstChain, source, tag_id, link != 0, 1, kLightAt);
}

void ModelVu1UploadAt0::Body(Ptr<void> source, u32 tag_id, u64 link) {
  UploadQuadwords(kFirstChain, source, tag_id, link != 0, 4, kModelMatrixAt);
}

void ModelVu1UploadAt4::Body(Ptr<void> source, u32 tag_id, u64 link) {
  UploadQuadwords(kFirstChain, source, tag_id, link != 0, 3, kConstantsAt);
}

void ModelVu1UploadAt12::Body(Ptr<void> source) {
  UploadQuadwords(kFirstChain, source, static_cast<u32>(DmaTagId::kCnt), false, 2, kFrameWordsAt);
}

// The model turned by its angles, moved by its offset, then carried by its parent and projected
// by the menu's view.
void UploadModelViewMatrix::Body(Ptr<Vec4> angles, Ptr<Vec4> offset, Ptr<Matrix4> parent,
                                 u32 tag_id, i32 link) {
  Local<Matrix4[3]> matrices;
  const Ptr<Matrix4> model = matrices + 0, uploaded = matrices + 1, world = matrices + 2;
  MatrixIdentity(model);
  RotateMatrixXYZ(model, model, angles);
  Vu0MatrixTranslate(model, model, offset);
  MatrixMultiply(world, parent, model);
  MatrixMultiply(uploaded, MenuViewProjectionMatrix, world);
  Vu1UploadAt0(uploaded, tag_id, link);
}

}  // namespace lifted
