// The scene entries in order of depth: a copy of the list, sorted with the matrices.
#include "lifted/kit/vu0.h"
#include "lifted/render/entries/routines.h"

namespace lifted {

namespace {

F32 DepthKey(i32 entry) { return SceneEntryMatrices[entry]->translation->z; }

// The two pointers, then the two matrices, each by four rows through VU0.
void Swap(i32 a, i32 b) {
  using namespace vu0;
  const Ptr<TaskRecord> first = SortedSceneEntries[a];
  SortedSceneEntries[a] = SortedSceneEntries[b];
  SortedSceneEntries[b] = first;
  LoadRows(vf16, SceneEntryMatrices[a]);
  LoadRows(vf22, SceneEntryMatrices[b]);
  StoreRows(SceneEntryMatrices[a], vf22);
  StoreRows(SceneEntryMatrices[b], vf16);
}

}  // namespace

// A shell sort with the gaps 1, 4, 13, 40 and so on, the largest below the count first. Equal keys
// never swap, but the sort is not stable.
void SortSceneEntriesByDepth::Body() {
  const i32 count = activeTaskCount;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    SortedSceneEntries[i] = activeTaskList[i];
  }
  i32 gap = 1;
  while (gap < count) {
    LoopHead();
    gap = 3 * gap + 1;
  }
  for (;;) {
    if (gap < count) {
      for (i32 i = gap; i < count; ++i) {
        for (i32 j = i - gap; j >= 0; j -= gap) {
          LoopHead();
          if (!(DepthKey(j + gap) < DepthKey(j))) break;
          Swap(j, j + gap);
        }
      }
    }
    if (gap < 3) return;
    gap = static_cast<i32>(static_cast<u32>(gap) / 3);
  }
}

}  // namespace lifted
