// Steps that the screen's model views and model widgets share: each is one run of calls or
// stores that every one of them makes in the same order with the same values.
#pragma once

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// A blend byte of 0 blends ordinarily (0x44), 1 adds (0x48), 2 subtracts (0x42); the FIX byte is
// cleared with it. Any other byte leaves the GS ALPHA word as it was.
inline void SetModelBlend(Ptr<u64> alpha, i8 blend) {
  constexpr u64 kBlends[] = {0x44, 0x48, 0x42};
  if (blend < 0 || blend > 2) return;
  *alpha = (*alpha & ~u64{0xFF}) | kBlends[blend];
  alpha.As<u8>(4)[0] = 0;
}

// The menu projection with the view's depth at the near plane, and the view-projection matrix
// rebuilt from it.
inline void ProjectMenuModel(F32 near_depth) {
  Menu3DProjection(MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 1.0f, near_depth,
                   1.0f, 65536.0f);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

// With the model matrix built: the direction product to VU1 4-6 in a call of the mesh's packets,
// the full transform to VU1 0-3 before it, and the mesh.
inline void SendMenuModel(Ptr<Matrix4> direction, Ptr<Matrix4> model, Ptr<Matrix4> product,
                          Ptr<MenuModel> mesh, u64 alpha) {
  constexpr u32 kCountTag = 1;
  constexpr u32 kCallTag = 5;
  MatrixMultiply(product, direction, model);
  MatrixMultiply(model, MenuViewProjectionMatrix, model);
  Vu1UploadAt0(model, kCountTag, 0);
  Vu1UploadAt4(product, kCallTag, 1);
  DrawMenuModelMeshDirect(mesh, alpha);
}

// The record of a pool whose slot word is the slot, the first record first; null when none is,
// where the search would otherwise run on past the pool.
template <class Record>
Ptr<Record> FindRecordOfSlot(Ptr<Record> pool, i32 records, i32 slot) {
  for (i32 n = 0; n < records; ++n) {
    LoopHead();
    if (pool[n]->slot == slot) return &pool[n];
  }
  return nullptr;
}

// A slot word is the answer of the slot search, or whatever a record held before: only a slot of
// the tables is emptied.
inline void EmptyMenuSlot(i32 slot) {
  if (slot < 0 || slot >= kMenuSlots) return;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// The lowest record of widget family B's pool whose element has the type; null when none of the
// fifty has, where the search would otherwise run on past the pool.
Ptr<MenuModelWidgetB> FindWidgetOfType(i8 type);

}  // namespace lifted
