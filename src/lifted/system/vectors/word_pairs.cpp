// Two small routines that the game keeps just before its vector library.
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

GLOBAL(0x49B650, WordPairs, WordPair[24]);
GLOBAL(0x4D9EC8, Unk4D9EC8, i32);

}  // namespace

Ptr<WordPair> GetWordPairEntry::Body(u32 index) {
  return index < WordPairs.kCount ? WordPairs + index : nullptr;
}

i32 SetWordMinusOne::Body() {
  Unk4D9EC8 = -1;
  return -1;
}

}  // namespace lifted
