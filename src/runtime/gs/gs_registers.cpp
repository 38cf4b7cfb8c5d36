// Register stores on the drawing side, and what they set off.
#include <cinttypes>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/gs/gs.h"

namespace ps2host::gs {

void Gs::StoreRegister(Reg reg, u64 value) {
  // Counted even when the value stays the same: that costs at most a needless rebuild in
  // PrepareRasterState, while a missed change would leave it with stale state.
  ++generation_;
  // The word is stored before the switch because the handlers below, such as StartTransfer and
  // LoadClut, read the register file.
  if (u64* word = state_.registers.Find(reg)) *word = value;
  if (reg >= Reg::kFirstEffectParameter && reg < Reg::kRunEffect) {
    // The slot is the distance from the first parameter register, so the third one fills slot 2.
    effect_parameters_[static_cast<u32>(reg) - static_cast<u32>(Reg::kFirstEffectParameter)] =
        value;
  }

  switch (reg) {
    case Reg::kPrim: return state_.queue.Clear();
    case Reg::kTex0_1:
    case Reg::kTex0_2: return LoadClut(value);
    case Reg::kTex2_1: return StoreTex2(Reg::kTex0_1, value);
    case Reg::kTex2_2: return StoreTex2(Reg::kTex0_2, value);
    case Reg::kTrxDir: return StartTransfer(TrxDir::Decode(value).xdir);
    case Reg::kHwReg: return WriteImage(Quadword{value, 0}.Words());
    case Reg::kFinish:
      FinishJobs();
      if (hooks.on_finish) hooks.on_finish();
      return;
    case Reg::kRunEffect: return RunEffect(value);
    default: return;
  }
}

// The drawing generation stays as it is, since StateFor takes nothing from the display registers.
void Gs::StorePrivileged(u32 address, u64 value) {
  if (u64* word = display_.Find(address)) *word = value;
}

// TEX2 replaces the format and the CLUT of a context's TEX0 and leaves the rest.
void Gs::StoreTex2(Reg tex0, u64 value) {
  u64& word = *state_.registers.Find(tex0);
  const Tex0 kept = Tex0::Decode(word);
  // Starts from the new word and puts back the six fields that TEX2 must not change. The result
  // goes straight into the TEX0 word, so later draws and captures see it.
  Tex0 merged = Tex0::Decode(value);
  merged.tbp0 = kept.tbp0;
  merged.tbw = kept.tbw;
  merged.tw = kept.tw;
  merged.th = kept.th;
  merged.tcc = kept.tcc;
  merged.tfx = kept.tfx;
  word = merged.Encode();
  LoadClut(word);
}

void Gs::LoadClut(u64 tex0_word) {
  const Tex0 tex0 = Tex0::Decode(tex0_word);
  if (!state_.clut.DecideLoad(tex0)) return;
  FinishJobs();
  ++counters_.clut_loads;
  // When the hook takes the load, the model's own table and clut_generation_ stay as they were.
  if (hooks.on_clut_load && hooks.on_clut_load(tex0_word, registers().texa)) return;

  // A front end that declines a load has brought its blocks up to date, unless TEXCLUT places them.
  if (hooks.on_memory_access && (!hooks.on_clut_load || tex0.csm == ClutStorage::kCsm2)) {
    hooks.on_memory_access(tex0.cbp, tex0.cbp + kClutSourceBlocks, false);
  }
  // The load goes into a new table because raster_state_ may still hold the current one, and the
  // changed pointer is what PrepareRasterState notices. Starting from a copy keeps the entries
  // that ReadClut does not write.
  std::shared_ptr<Clut> table = clut_recycler_.CopyOf(*clut());
  ReadClut(memory_, tex0, TexClut::Decode(registers().texclut), Texa::Decode(registers().texa),
           *table);
  state_.clut.table = std::move(table);
  ++clut_generation_;
}

void Gs::RunEffect(u64 value) {
  if (trace().enabled) trace().Write(Format("[gs] PC effect %" PRIX64 "\n", value));
  if (SwitchPresent("PS2HOST_EFFECT_LOG")) {
    Log("[gs] effect %" PRIX64 " set %d", value, hooks.on_effect ? 1 : 0);
  }
  // The parameters are not cleared here, so a later effect sees the old value of each one not
  // written again.
  if (hooks.on_effect) hooks.on_effect(value, effect_parameters_);
}

}  // namespace ps2host::gs
