// Menu 3D models drawn through VU1: each batch of a mesh becomes one packet on the menu's
// sub-chain that unpacks a block of GS settings, a vertex tag and three quadwords a vertex into
// VU1's double buffer, then starts the model program afresh (a mesh's first batch) or lets it go
// on (the others). The drawers differ only in the block's PRIM, TEX0, ALPHA and sixth register, in
// the vertex kick, and in which batches they draw.
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr u16 kTextured = 0x10;  // TME in PRIM
constexpr u32 kBlended = 0x40;   // ABE in PRIM
constexpr u32 kPrimBits = 0x7FF;
constexpr u64 kTextureHasAlpha = u64{1} << 34;  // TCC in TEX0
constexpr u64 kBaseMask = 0x3FFF;               // TBP0 at bit 0, CBP at bit 37
constexpr u32 kCbpShift = 37;
constexpr u32 kBank1TextureMove = 0x600, kBank1PaletteMove = 0x40;
constexpr i32 kFirstBankEntry = 7;  // slot s is entry s + 7
constexpr F32 kXyzf3Kick = 254.0f;
constexpr u64 kKickWithXyzf2 = 0x412, kKickWithXyzf3 = 0xC12;  // ST, RGBAQ, XYZF2 or XYZF3
constexpr u32 kOne = 0x3F800000;
// A batch's data is counted in the UNPACK's 8 bits as 3n + 6 quadwords.
constexpr u32 kMaxBatchVertices = 83;

// What a drawer puts into a batch's block of GS settings.
struct BatchSettings {
  u32 prim;
  u64 tex0;
  u64 alpha;
  gs::Reg sixth;  // CLAMP_1 or PABE, written 0
  u64 vertex_regs;
};

Ptr<void> TableEntry(Ptr<MenuModel> model, u32 offset, u32 index) {
  return Ptr<void>(model.address + offset + 16 * index).AlignedDown(16);
}

u32 VertexCount(Ptr<MenuMeshBatch> batch) { return batch->vertex_count; }

Ptr<MenuMeshBatch> NextBatch(Ptr<MenuMeshBatch> batch) {
  return batch.As<MenuMeshBatch>(32 + 32 * static_cast<i32>(VertexCount(batch)));
}

// A batch of more vertices than the UNPACK can count would leave the rest of its data to be read
// as VIF codes: it is not drawn.
bool Drawable(Ptr<MenuMeshBatch> batch) { return VertexCount(batch) <= kMaxBatchVertices; }

// The packets are the same on the second chain's sub-chain and the first chain's call-target
// area; `area` is the pointer word of the one written.
void WriteBatchPacket(Ptr<Ptr<void>> area, Ptr<MenuModel> model, Ptr<MenuModelMesh> mesh,
                      Ptr<MenuMeshBatch> batch, u32 index, const BatchSettings& settings) {
  const u32 n = VertexCount(batch);
  PacketWriter packet(*area);
  packet.Dma({.id = DmaTagId::kCnt, .quadwords = 3 * n + 8});
  packet.Words(
      VifCode::Nop(), VifCode::Nop(), VifCode::Flush(),
      VifCode::Unpack(UnpackFormat::kV4_32, 0, 3 * n + 6, {.zero_extend = true, .add_tops = true}));
  packet.Gif({.nloop = 4,
              .pre = true,
              .prim = settings.prim,
              .nreg = 1,
              .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  packet.Register(gs::Reg::kTex0_1, settings.tex0);
  packet.Register(gs::Reg::kTex1_1, batch->tex1.Load());
  packet.Register(gs::Reg::kAlpha_1, settings.alpha);
  packet.Register(settings.sixth, 0);
  packet.Gif({.nloop = n, .eop = true, .nreg = 3, .regs = settings.vertex_regs});
  for (u32 k = 0; k < n; ++k) {
    LoopHead();
    const Ptr<MenuMeshVertex> vertex = batch->vertices[static_cast<i32>(k)];
    packet.Copy(TableEntry(model, mesh->positions_offset, vertex->position));
    packet.Copy(TableEntry(model, mesh->vectors_offset, vertex->vector));
    packet.Words(vertex->s.Load().bits, vertex->t.Load().bits, kOne, 0);
  }
  packet.Words(index == 0 ? VifCode::Mscalf(0) : VifCode::Mscnt(), VifCode::Nop(), VifCode::Nop(),
               VifCode::Nop());
  *area = packet.cursor();
}

// The vertex kick that the first vertex's select value asks for; read even when there is none.
u64 VertexKick(Ptr<MenuMeshBatch> batch) {
  const F32 select = batch->vertices[0]->kick_select;
  return select < kXyzf3Kick ? kKickWithXyzf2 : kKickWithXyzf3;
}

u64 BatchAlpha(Ptr<MenuMeshBatch> batch) {
  const u64 fix = batch->alpha_fix;
  return fix << 32 | batch->alpha_selectors;
}

u64 WithBases(u64 tex0, u32 texture, u32 palette) {
  const u64 kept = tex0 & ~kBaseMask & ~(kBaseMask << kCbpShift);
  return kept | (texture & kBaseMask) | (u64{palette} & kBaseMask) << kCbpShift;
}

// Bank 1 lies further on in GS memory by a fixed distance.
u64 MovedToBank1(u64 tex0) {
  const u32 texture = static_cast<u32>(tex0 & kBaseMask) + kBank1TextureMove;
  const u32 palette = static_cast<u32>(tex0 >> kCbpShift & kBaseMask) + kBank1PaletteMove;
  return WithBases(tex0, texture, palette);
}

u64 FromBank0(u64 tex0, i32 slot) {
  const i32 entry = slot + kFirstBankEntry;
  return WithBases(tex0, MenuTextureBankTable->bank0_textures[entry],
                   MenuTextureBankTable->bank0_palettes[entry]);
}

u64 FromBank1(u64 tex0, i32 slot) {
  const i32 entry = slot + kFirstBankEntry;
  return WithBases(tex0, MenuTextureBankTable->bank1_textures[entry],
                   MenuTextureBankTable->bank1_palettes[entry]);
}

// Every batch of every mesh, each mesh's first batch starting the program, then the return.
template <class Settings>
void DrawWholeModel(Ptr<MenuModel> model, Settings settings_of,
                    Ptr<Ptr<void>> area = &MenuSubChain2Ptr) {
  const u32 meshes = model->mesh_count;
  for (u32 i = 0; i < meshes; ++i) {
    LoopHead();
    const Ptr<MenuModelMesh> mesh = model->meshes[static_cast<i32>(i)];
    Ptr<MenuMeshBatch> batch =
        model.As<MenuMeshBatch>(static_cast<i32>(mesh->batches_offset.Load()));
    const u32 batches = mesh->batch_count;
    for (u32 j = 0; j < batches; ++j) {
      LoopHead();
      if (Drawable(batch)) WriteBatchPacket(area, model, mesh, batch, j, settings_of(batch));
      batch = NextBatch(batch);
    }
  }
  PacketWriter packet(*area);
  packet.Dma({.id = DmaTagId::kRet});
  *area = packet.cursor();
}

}  // namespace

// The batches' own settings, and PABE off in place of the clamp.
void DrawMenuModelPlain::Body(Ptr<MenuModel> model) {
  DrawWholeModel(model, [](Ptr<MenuMeshBatch> batch) {
    return BatchSettings{.prim = batch->prim & kPrimBits,
                         .tex0 = batch->tex0,
                         .alpha = BatchAlpha(batch),
                         .sixth = gs::Reg::kPabe,
                         .vertex_regs = kKickWithXyzf2};
  });
}

// Blended with the caller's ALPHA; unless `bank_rule` is -1 the textures of the slots that have
// places of their own (4 to 8 and 14) move there, and in bank 1 the others move with the bank.
void DrawMenuModelBlended::Body(Ptr<MenuModel> model, Ptr<u64> alpha, i32 bank_slot,
                                i32 bank_rule) {
  DrawWholeModel(model, [&](Ptr<MenuMeshBatch> batch) {
    u64 tex0 = batch->tex0 | kTextureHasAlpha;
    if (bank_rule != -1) {
      const bool own_place = static_cast<u32>(bank_slot - 4) < 5 || bank_slot == 14;
      if (MenuTextureBankSelect == 0) {
        if (own_place) tex0 = FromBank0(tex0, bank_slot);
      } else {
        tex0 = own_place ? FromBank1(tex0, bank_slot) : MovedToBank1(tex0);
      }
    }
    return BatchSettings{.prim = (batch->prim | kBlended) & kPrimBits,
                         .tex0 = tex0,
                         .alpha = *alpha,
                         .sixth = gs::Reg::kClamp_1,
                         .vertex_regs = VertexKick(batch)};
  });
}

// One mesh; batches without a texture are left out, yet count for which one starts the program.
// In bank 0 the slots 4 to 8 take their places; in bank 1 every texture moves with the bank and
// slot 4 alone takes its place there.
void DrawMenuModelMesh::Body(Ptr<MenuModel> model, u32 mesh_index, i32 blended,
                             [[maybe_unused]] i32 unused, Ptr<u64> alpha, i32 bank_slot) {
  const Ptr<MenuModelMesh> mesh = model->meshes[static_cast<i32>(mesh_index)];
  const u32 batches = mesh->batch_count;
  Ptr<MenuMeshBatch> batch = model.As<MenuMeshBatch>(static_cast<i32>(mesh->batches_offset.Load()));
  for (u32 i = 0; i < batches; ++i) {
    LoopHead();
    if ((batch->prim & kTextured) != 0 && Drawable(batch)) {
      u64 tex0 = batch->tex0 | kTextureHasAlpha;
      if (MenuTextureBankSelect == 0) {
        if (bank_slot >= 4 && bank_slot <= 8) tex0 = FromBank0(tex0, bank_slot);
      } else {
        tex0 = MovedToBank1(tex0);
        if (bank_slot == 4) tex0 = FromBank1(tex0, bank_slot);
      }
      const u32 prim =
          blended != 0 ? (batch->prim | kBlended) & kPrimBits : batch->prim & kPrimBits;
      WriteBatchPacket(&MenuSubChain2Ptr, model, mesh, batch, i,
                       {.prim = prim,
                        .tex0 = tex0,
                        .alpha = alpha ? *alpha : BatchAlpha(batch),
                        .sixth = gs::Reg::kClamp_1,
                        .vertex_regs = VertexKick(batch)});
    }
    batch = NextBatch(batch);
  }
}

namespace {

// Blended with one ALPHA byte for the whole model, from both halves of the caller's register;
// the batches' own textures.
BatchSettings DirectSettings(Ptr<MenuMeshBatch> batch, u64 alpha) {
  return {.prim = (batch->prim & (kPrimBits & ~kBlended)) | kBlended,
          .tex0 = batch->tex0,
          .alpha = (alpha | alpha >> 32) & 0xFF,
          .sixth = gs::Reg::kClamp_1,
          .vertex_regs = kKickWithXyzf2};
}

}  // namespace

void DrawMenuModelMeshDirect::Body(Ptr<MenuModel> model, u64 alpha) {
  DrawWholeModel(model, [&](Ptr<MenuMeshBatch> batch) { return DirectSettings(batch, alpha); });
}

// The same batches for the menu's model view, on the first chain's call-target area.
void EmitModelMeshBatches::Body(Ptr<MenuModel> model, u64 alpha) {
  DrawWholeModel(
      model, [&](Ptr<MenuMeshBatch> batch) { return DirectSettings(batch, alpha); },
      &MenuSubChain1Ptr);
}

}  // namespace lifted
