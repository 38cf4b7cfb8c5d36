// The machine loaders. No result of a load is looked at: the assembly was made consistent before,
// and no other load is pending.
#include <algorithm>

#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/assembly/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/machine_assets/routines.h"

namespace lifted {

namespace {

// The assembly's fields that name the parts.
enum PartField : i32 {
  kFourthPart = 0,  // +0x00
  kBasePart = 1,    // +0x02
  kFifthPart = 2,
  kSixthPart = 3,
  kPairedParts = 4,   // +0x08: two files, and the part textures
  kSubModelPair = 9,  // +0x12: sub-models 5 and 6
};

// Sub-models 1 to 6.
constexpr i32 kSubModelFields[kMachineSubModels] = {12, 13, 10, 11, kSubModelPair, kSubModelPair};
constexpr i32 kSubModelsWithParts = 3;  // the first three take no part array from the pool

// The archive's entries of each file, for one player and for two.
struct EntryBases {
  i32 base, paired, fourth, fifth, sixth;
  i32 sub_models[kMachineSubModels];
};
constexpr EntryBases kOnePlayer = {300, 310, 330, 350, 380, {500, 560, 600, 700, 800, 840}};
constexpr EntryBases kTwoPlayers = {1210, 1220, 1240,
                                    1260, 1290, {1330, 1370, 1380, 1430, 1480, 1500}};
constexpr i32 kSubModelAnimations[kMachineSubModels] = {530, 580, 650, 750, 820, 860};
constexpr i32 kBodyAnimations = 420, kPartTextures = 1700, kTextureSets = 4550;

// The second set's entries.
constexpr EntryBases kSecondSet = {900, 910, 930, 950, 980, {1020, 1050, 1070, 1120, 1170, 1190}};

// Players 1 to 3 keep their textures and palettes this far up in GS memory.
constexpr i32 kTextureOffset = 1536, kClutOffset = 64;

Ptr<u8> Align(Ptr<u8> end) { return Ptr<u8>((end.address + 127) & ~127u); }

void LoadEntry(i32 entry, Ptr<u8> destination) {
  LoadDiscFile(entry, destination, 0, 0);
  LoadingScreenLoop();
}

i32 PartId(Ptr<AssemblyRecord> assembly, i32 field) { return assembly->part_ids[field]; }

struct MachineLoad {
  Ptr<u8> cur;
  Ptr<u8> end;  // of the body's animation set
  Local<Ptr<ModelRecord>[kMachineSubModels]> sub_models;
  i32 count = 0;
};

// A sub-model and its animation set, after each other.
void LoadSubModel(MachineLoad& load, Ptr<ModelRecord> model, i32 model_entry, i32 animation_entry,
                  i32 without_parts) {
  load.sub_models[load.count++] = model;
  LoadEntry(model_entry, load.cur);
  const Ptr<u8> animation = Align(InitModelFromData(load.cur, model, without_parts));
  LoadEntry(animation_entry, animation);
  load.cur = Align(AttachAnimationSet(animation, model, 1));
}

// Everything up to the machine's set-up.
void LoadFirstSet(MachineLoad& load, Ptr<u8> buffer, i32 player, Ptr<AssemblyRecord> assembly,
                  const EntryBases& entries) {
  const Ptr<ObjectRecord> body = &MachineObjects[player];
  ClearWords(body, 96);
  load.cur =
      Align(LoadAndStartPartA(PartId(assembly, kBasePart) + entries.base, buffer, body, player));
  const i32 paired = PartId(assembly, kPairedParts);
  load.cur = Align(LoadAndAppendPartA(2 * paired + entries.paired, load.cur, body, player));
  load.cur = Align(LoadAndAppendPartA(2 * paired + entries.paired + 1, load.cur, body, player));
  // Only staged: the next file goes over it.
  if (PartId(assembly, kPairedParts) != 0) {
    LoadTextureArchiveAt(PartId(assembly, kPairedParts) + kPartTextures, load.cur, 1,
                         player != 0 ? kTextureOffset : 0, player != 0 ? kClutOffset : 0);
  }
  const struct {
    i32 field, base;
  } parts[] = {
      {kFourthPart, entries.fourth}, {kFifthPart, entries.fifth}, {kSixthPart, entries.sixth}};
  for (const auto& part : parts) {
    load.cur =
        Align(LoadAndAppendPartA(PartId(assembly, part.field) + part.base, load.cur, body, player));
  }
  for (i32 k = 0; k < 4; ++k) {
    const Ptr<ModelRecord> model = &MachineSubModels[k][player];
    ClearWords(model, 96);
    const i32 id = PartId(assembly, kSubModelFields[k]);
    if (id != 0) {
      LoadSubModel(load, model, id + entries.sub_models[k], id + kSubModelAnimations[k],
                   k < kSubModelsWithParts ? 1 : 0);
    }
  }
  ClearWords(&MachineSubModels[4][player], 96);
  ClearWords(&MachineSubModels[5][player], 96);
  const i32 pair = PartId(assembly, kSubModelPair);
  if (pair != 0) {
    for (const i32 k : {4, 5}) {
      LoadSubModel(load, &MachineSubModels[k][player], pair + entries.sub_models[k],
                   pair + kSubModelAnimations[k], 0);
    }
  }
  LoadEntry(assembly->animation_set + kBodyAnimations, load.cur);
  load.end = AttachAnimationSet(load.cur, body, 1);
  body->kind = 4;
  body->unk15C = 1.0f;
  body->scale->z = 1.0f;
  body->scale->y = 1.0f;
  body->scale->x = 1.0f;
  body->player = static_cast<u16>(player);
  SetMachinePartSwitches(body, assembly);
  if (player != 0) {
    RelocateModelTextureBases(body, kTextureOffset, kClutOffset, body->shapes.Load());
    for (i32 i = 0; i < load.count; ++i) {
      const Ptr<ModelRecord> model = load.sub_models[i];
      RelocateModelTextureBases(model, kTextureOffset, kClutOffset, model->shapes.Load());
    }
  }
  LoadingScreenTwoFrames();
  SetupLockedPlayerMachine(player);
  LoadingScreenTwoFrames();
}

// Leaves one quadword free before what is built next.
void SkipPacketQuadword() { ModelChainCursor = ModelChainCursor.Load() + 16; }

}  // namespace

// The group of 24 by the base part, the block of 8 by the second, the place in it by the third.
i16 SelectAnimationSet::Body(i32 base_part, i32 second_part, i32 third_part) {
  const i32 group = base_part < 3 ? 24 : base_part < 5 ? 48 : 0;
  const i32 block = second_part < 6 ? 8 : second_part < 10 ? 16 : 0;
  // The places do not rise with the part.
  const struct {
    i32 below, offset;
  } places[] = {{7, 1}, {11, 2}, {15, 0}, {18, 4}, {20, 3}, {25, 5}, {30, 6}};
  i32 offset = 7;
  for (const auto& place : places) {
    if (third_part < place.below) {
      offset = place.offset;
      break;
    }
  }
  return static_cast<i16>(1 + group + block + offset);
}

Ptr<u8> LoadPlayerMachine::Body(Ptr<u8> buffer, i32 player) {
  const Ptr<AssemblyRecord> assembly = &Assemblies[player];
  CollectCheckFailures(assembly);
  return LoadMachineAssets(buffer, player, assembly);
}

Ptr<u8> LoadPlayerMachineWithTextures::Body(Ptr<u8> buffer, i32 player, i32 texture_set) {
  const Ptr<AssemblyRecord> assembly = &Assemblies[player];
  CollectCheckFailures(assembly);
  return LoadMachineAssetsWithTextures(buffer, player, assembly, texture_set);
}

Ptr<u8> LoadMachineAssets::Body(Ptr<u8> buffer, i32 player, Ptr<AssemblyRecord> assembly) {
  MachineLoad load;
  LoadFirstSet(load, buffer, player, assembly,
               GameModeFlags->two_players != 0 ? kTwoPlayers : kOnePlayer);
  if (player != 0) SkipPacketQuadword();
  BuildMachineModelChain(&MachineObjects[player], load.count, load.sub_models);
  return LoadMachineModelSetB(Align(load.end), player, assembly);
}

namespace {

// Three rectangles of the texture file, straight into GS memory.
void UploadTextureRectangles(i32 player) {
  const struct {
    i32 block, height;
    u32 offset;
  } rectangles[] = {{0x2040, 1024, 0}, {0x2440, 512, 0x40000}, {0x3D80, 64, 0x60000}};
  for (const auto& rectangle : rectangles) {
    const Local<ImageUploadPacket> transfer;
    BuildImageUploadPacket(transfer, rectangle.block, 1, gs::Psm::kCt32, 0, 0, 64,
                           rectangle.height);
    FlushCache(0);
    SendImageUpload(transfer, PlayerTextureFiles[player].Load() + rectangle.offset);
    while (hw::GifChannel->Busy() || (hw::GifStatus & 0xC00) != 0) LoopHead();
    sceGsSyncPath(0, 0);
  }
}

}  // namespace

// Always with the entries of two players; then one more texture file, kept for uploading again.
Ptr<u8> LoadMachineAssetsWithTextures::Body(Ptr<u8> buffer, i32 player,
                                            Ptr<AssemblyRecord> assembly, i32 texture_set) {
  MachineLoad load;
  LoadFirstSet(load, buffer, player, assembly, kTwoPlayers);
  SkipPacketQuadword();
  BuildMachineModelChain(&MachineObjects[player], load.count, load.sub_models);
  const Ptr<u8> textures = Align(LoadMachineModelSetB(Align(load.end), player, assembly));
  PlayerTextureFiles[player] = textures;
  LoadTextureArchiveAt(texture_set + kTextureSets, textures, 1, player != 0 ? kTextureOffset : 0,
                       player != 0 ? kClutOffset : 0);
  UploadTextureRectangles(player);
  SkipPacketQuadword();
  ModelChainCursor = BuildTextureUploadChain(ModelChainCursor, &PlayerTextureChains[player],
                                             PlayerTextureFiles[player]);
  return textures;
}

// The second set has no animations, and its parts lie in the player's work area, slot for slot
// as the first set's models have them.
Ptr<u8> LoadMachineModelSetB::Body(Ptr<u8> buffer, i32 player, Ptr<AssemblyRecord> assembly) {
  PartWorkSlots = 0;
  const Ptr<ModelRecord> body = &SecondBodyModels[player];
  ClearWords(body, 96);
  Ptr<u8> cur =
      Align(LoadAndStartPartB(PartId(assembly, kBasePart) + kSecondSet.base, buffer, body, player));
  // The paired parts by their id itself here, not twice it.
  const struct {
    i32 field, entry;
  } parts[] = {{kPairedParts, kSecondSet.paired},
               {kPairedParts, kSecondSet.paired + 1},
               {kFourthPart, kSecondSet.fourth},
               {kFifthPart, kSecondSet.fifth},
               {kSixthPart, kSecondSet.sixth}};
  for (const auto& part : parts) {
    cur = Align(LoadAndAppendPartB(PartId(assembly, part.field) + part.entry, cur, body, player));
  }
  AssignPartWorkArea(player, body, &MachineObjects[player]);
  const auto load_sub_model = [&](i32 k) {
    const Ptr<ModelRecord> model = &SecondSubModels[k][player];
    const i32 id = PartId(assembly, kSubModelFields[k]);
    LoadEntry(id + kSecondSet.sub_models[k], cur);
    const Ptr<u8> end = InitModelFromData(cur, model, k < kSubModelsWithParts ? 1 : 0);
    // For the later sub-models this takes the place of the pool's array, which stays taken.
    AssignPartWorkAreaCopy(player, model, &MachineSubModels[k][player]);
    cur = Align(end);
  };
  for (i32 k = 0; k < 4; ++k) {
    ClearWords(&SecondSubModels[k][player], 96);
    if (PartId(assembly, kSubModelFields[k]) != 0) load_sub_model(k);
  }
  ClearWords(&SecondSubModels[4][player], 96);
  ClearWords(&SecondSubModels[5][player], 96);
  if (PartId(assembly, kSubModelPair) != 0) {
    load_sub_model(4);
    load_sub_model(5);
  }
  return cur;
}

namespace {

void Hide(Ptr<ModelPart> parts, std::initializer_list<i32> which) {
  for (const i32 k : which) parts[k]->left_out = 1;
}

}  // namespace

// Only the parts named here are switched; the others keep their bytes.
Ptr<ModelPart> SetMachinePartSwitches::Body(Ptr<ModelRecord> body, Ptr<AssemblyRecord> assembly) {
  const u8 type = assembly->slot3_type;
  const i8 group = assembly->hidden_group;
  const Ptr<ModelPart> parts = body->parts;
  if (type != 3 && type != 4) {
    if (group == 1) {
      Hide(parts, {4, 9, 8, 5});
    } else {
      Hide(parts, {6, 11, 10, 7});
    }
  } else {
    if (group == 1) {
      Hide(parts, {4, 5});
    } else {
      Hide(parts, {6, 7});
    }
    Hide(parts, {8, 11, 10, 9});
  }
  for (i32 i = 0; i < 4; ++i) {
    const u8 hidden = (assembly->shown_groups & (1 << i)) == 0 ? 1 : 0;
    parts[13 + i]->left_out = hidden;
    parts[17 + i]->left_out = hidden;
  }
  const i32 count = body->part_count;
  if (count >= 24) {
    // Parts from 35 on all follow the last bit.
    for (i32 j = 0; j <= count - 24; ++j) {
      parts[22 + j]->left_out = (assembly->shown_parts & (1 << std::min(j, 13))) == 0 ? 1 : 0;
    }
  }
  parts[22]->left_out = 0;
  return parts;
}

}  // namespace lifted
