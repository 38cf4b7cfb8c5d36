// Sequence files in IOP memory: the song table and every song's events.
#include "audio/driver/sequence_reader.h"
#include "fuzz/iop_input.h"
#include "support/sound/builders.h"

namespace gv2::fuzz {
namespace {

namespace rv = gv2::sound::rv;
using Kind = rv::SequenceEvent::Kind;

// Places the input in IOP memory, finds the song table and reads each of the first 16 songs from
// its start, a delta and then an event in turn, until the end or damage. Nothing is required of
// the events; the reader only has to get through them.
void Run(std::span<const u8> input) {
  const InputInIop file(input);
  const rv::Entry<rv::TableChunk> table = rv::FindSongTable(InputInIop::kAddress);
  if (!table) return;
  for (u32 index = 0; index < 16; ++index) {
    std::optional<rv::Song> song = rv::FindSong(table, index);
    if (!song) continue;
    rv::SequenceReader reader = song->start;
    // The cap ends songs whose data would keep the reader going, such as a loop that never
    // finishes.
    for (int events = 0; events < 100000; ++events) {
      reader.ReadDelta();
      const rv::SequenceEvent event = reader.ReadEvent();
      if (event.kind == Kind::kEnd || event.kind == Kind::kDamaged) break;
    }
  }
}

std::vector<Bytes> Seeds() {
  using test::SequenceBuilder;
  // The second seed nests a note and a wait inside a loop.
  return {SequenceBuilder().Program(0, 0).Note(0, 60, 480).Build(),
          SequenceBuilder()
              .Tempo(250000)
              .Program(1, 5)
              .Control(1, 7, 100)
              .LoopStart(0)
              .Note(1, 64, 120, 90)
              .Wait(30)
              .LoopEnd(0, 2)
              .Build(),
          SequenceBuilder().Event({0x90, 60, 127, 0x3C, 0}).Wait(48).Event({0xF7, 0}).Build()};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(sequence, gv2::fuzz::Run, gv2::fuzz::Seeds);
