// The objects' chains linked in storage order, every one that its flags let through, without the
// depth sort: class A (with the entities' objects and the machines) and class B.
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"

namespace lifted {

using namespace scene;

namespace {

// Two passes thread the objects' own DMA chains into one list each, without copying them. A pass
// nulls its head pointer and walks its pools; each object let through has its chain start written
// into the head or the previous object's tail tag, and has its header and matrices or part entries
// refreshed. The kBlended flag splits pools 0 and 1 between the passes, so an object there lands
// in one list at most.
constexpr u16 kSceneryHidden =
    ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea | ObjectRecord::kLeftOutOfScene;
constexpr u16 kEntityHidden =
    ObjectRecord::kNotDrawn | ObjectRecord::kFinished | ObjectRecord::kHiddenByArea;
// Without kLeftOutOfScene, so a blended object of pool 0 with that flag is still linked.
constexpr u16 kBlendedSceneryHidden = ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea;

// The chain being linked: where it starts, and the object whose tail takes the next NEXT tag.
class Linker {
 public:
  explicit Linker(Ptr<Ptr<void>> start) : start_(start) {}

  // For objects P, Q and R the head takes P's start, P's tail a NEXT to Q, Q's tail a NEXT to R,
  // and Close ends R's tail. This must run before Linked, which moves previous_ on.
  void Link(Ptr<ObjectRecord> object) {
    if (!previous_) {
      *start_ = object->chain_start.Load();
    } else {
      const Ptr<DmaTagRecord> tail = previous_->chain_tail;
      // A zero code is a VIF NOP, so neither code word does anything if sent with the tag.
      tail->vif_codes[1] = 0;
      tail->address = object->chain_start.Load();
      tail->head = kNextHead;
      tail->vif_codes[0] = 0;
    }
  }
  void Linked(Ptr<ObjectRecord> object) { previous_ = object; }

  void Close() {
    // With nothing linked there is no tail to end, and the head stays null.
    if (!previous_) return;
    const Ptr<DmaTagRecord> end = previous_->chain_tail;
    end->head = kEndHead;
    end->vif_codes[1] = 0;
    end->address = nullptr;
    end->vif_codes[0] = 0;
  }

 private:
  Ptr<Ptr<void>> start_;
  Ptr<ObjectRecord> previous_ = nullptr;
};

using HeaderFill = decltype(FillModelChainHeader);
using EntryRefresh = decltype(RefreshStaticPartEntries);

void LinkObject(Linker& linker, Ptr<ObjectRecord> object, HeaderFill fill, EntryRefresh refresh) {
  linker.Link(object);
  // The header is filled first because the refresh takes what the fill returns.
  refresh(object, fill(object, object->chain_start.As<ModelChainHeader>()));
  linker.Linked(object);
}

// The objects of one scenery pool of the class that `blended` names.
void LinkSceneryPool(Linker& linker, Ptr<ObjectRecord> pool, i32 count, bool blended, u16 hidden,
                     EntryRefresh refresh) {
  for (i32 j = 0; j < count; ++j) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + j;
    if (((object->placement_flags & ObjectRecord::kBlended) != 0) != blended) continue;
    if (object->flags & hidden) continue;
    LinkObject(linker, object, FillModelChainHeader, refresh);
  }
}

void CopyNodeMatrices(Ptr<ModelRecord> model) {
  if (model->part_count == 0) return;
  for (i32 k = 0; k < model->part_count; ++k) {
    LoopHead();
    const Ptr<ModelPart> part = model->parts.Load() + k;
    Vu0MatrixCopy(part->draw_matrix, part->node_matrix);
  }
}

}  // namespace

void LinkObjectChainsA::Body() {
  ObjectChainLinkA = nullptr;
  Linker linker(&ObjectChainLinkA);
  LinkSceneryPool(linker, ObjectPools[0], CurrentMission->object_counts[0], false, kSceneryHidden,
                  RefreshStaticPartEntries);
  LinkSceneryPool(linker, ObjectPools[1], CurrentMission->object_counts[1], false, kSceneryHidden,
                  RefreshAnimatedPartEntries);
  const i32 entities = CurrentMission->entity_count;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 j = 0; j < entities; ++j) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + j;
    // Blending is not tested here, and class B never walks pool 2, so a blended entity is linked
    // here too.
    if (object->flags & kEntityHidden) continue;
    LinkObject(linker, object, FillComputedModelChainHeader, RefreshComputedPartEntries);
  }
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> machine = &MachineObjects[i];
    // Of the flags only kNotDrawn keeps a machine out; kHiddenByArea does not.
    if (machine->flags & ObjectRecord::kNotDrawn) continue;
    // The machine's entries keep their tags: only the header and the draw matrices change.
    linker.Link(machine);
    FillComputedModelChainHeader(machine, machine->chain_start.As<ModelChainHeader>());
    linker.Linked(machine);
    CopyNodeMatrices(machine);
    // Sub-models are indexed by group, then machine; they get matrices here but no link of their
    // own.
    for (i32 g = 0; g < kMachineSubModels; ++g) CopyNodeMatrices(&MachineSubModels[g][i]);
  }
  linker.Close();
}

void LinkObjectChainsB::Body() {
  ObjectChainLinkB = nullptr;
  Linker linker(&ObjectChainLinkB);
  LinkSceneryPool(linker, ObjectPools[0], CurrentMission->object_counts[0], true,
                  kBlendedSceneryHidden, RefreshStaticPartEntries);
  // Unlike pool 0 above, this pool also drops objects with kLeftOutOfScene.
  LinkSceneryPool(linker, ObjectPools[1], CurrentMission->object_counts[1], true, kSceneryHidden,
                  RefreshAnimatedPartEntries);
  linker.Close();
}

}  // namespace lifted
