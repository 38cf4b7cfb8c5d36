// libsd. Registers and transfers go to the sound processor; handlers are kept in the sound state,
// where the sound clocking finds them.

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "runtime/iop/exports/library.h"
#include "runtime/iop/sound/sound_state.h"

namespace ps2host::iop {
namespace {

constexpr u32 kVoices = 24;
// The pitch that plays a sample at its centre note; each octave up doubles it.
constexpr double kUnityPitch = 4096;
constexpr double kHighestPitch = 16383;
constexpr double kFinePerNote = 128;
constexpr double kNotesPerOctave = 12;

// Names a register of a core or of one of its voices.
struct Entry {
  // Bit 0 is the core, bits 1 to 5 the voice or bits 1 to 4 the attribute, and the upper byte the
  // register's number. 0x2007 is core 1, voice 3, number 32.
  u32 core() const { return word & 1; }
  // Five bits reach 31, so the remainder keeps the voice in range: 25 becomes 1.
  u32 voice() const { return ((word >> 1) & 31) % kVoices; }
  u32 attribute() const { return (word >> 1) & 15; }
  u32 number() const { return word >> 8; }

  u16 word;
};

// Each reading command is its writing counterpart plus 0x10.
enum class BatchCommand : u16 {
  kSetParam = 0x01,
  kSetSwitch,
  kSetAddr,
  kSetCoreAttr,
  kGetParam = 0x11,
  kGetSwitch,
  kGetAddr,
  kGetCoreAttr,
};

SoundProcessor& Processor() {
  SoundProcessor* processor = GetSoundState().processor;
  // The dereference below relies on this call not returning.
  if (processor == nullptr) RaiseIopError("libsd is called, but no sound processor is installed");
  return *processor;
}

// Masking the core keeps the index at 0 or 1, whatever word the IOP program passes.
SoundState::Core& CoreState(u32 core) { return GetSoundState().cores[core & 1]; }

void sceSdInit(Vm&) { Processor().SdInit(); }

void sceSdSetParam(Vm&, u16 entry, u16 value) { Processor().SdSetParam(entry, value); }

u32 sceSdGetParam(Vm&, u16 entry) { return Processor().SdGetParam(entry); }

void sceSdSetSwitch(Vm&, u16 entry, u32 value) { Processor().SdSetSwitch(entry, value); }

u32 sceSdGetSwitch(Vm&, u16 entry) { return Processor().SdGetSwitch(entry); }

void sceSdSetAddr(Vm&, Context& caller, u16 entry, u32 address) {
  // Also hands over the return address register, which holds the place in the IOP program that
  // made the call.
  Processor().SdSetAddr(entry, address, caller.r[kRa]);
}

u32 sceSdGetAddr(Vm&, u16 word) {
  constexpr u32 kFirstOfCore = 28, kFirstOfVoice = 32, kLastOfVoice = 34;
  const Entry entry{word};
  const u32 number = entry.number();
  // Numbers 28 to 31 belong to a core and 32 to 34 to a voice; all others read as 0. 0x2103 is
  // number 33, so it asks for address 1 of voice 1 on core 1.
  if (number < kFirstOfCore || number > kLastOfVoice) return 0;
  if (number < kFirstOfVoice) return Processor().CoreAddress(entry.core(), number - kFirstOfCore);
  return Processor().VoiceAddress(entry.core(), entry.voice(), number - kFirstOfVoice);
}

void sceSdSetCoreAttr(Vm&, Context& caller, u16 entry, u16 value) {
  Processor().SdSetCoreAttr(entry, value, caller.r[kRa]);
}

bool sceSdGetCoreAttr(Vm&, u16 word) {
  constexpr u16 kIrqEnable = 4;
  const Entry entry{word};
  // Matches the words 4 and 5, one for each core. This attribute is answered by IsIrqArmed and not
  // from the attribute bits.
  if ((word & ~1) == kIrqEnable) return Processor().IsIrqArmed(entry.core());
  // Attributes lie two bits apart, and the lower bit of each pair is returned: attribute 3 is bit
  // 6.
  return (Processor().AttributeBits(entry.core()) >> (2 * entry.attribute())) & 1;
}

u32 sceSdNote2Pitch(Vm&, u16 centre_note, u16 centre_fine, u16 note, i16 fine) {
  // The notes are promoted to int, so a note below the centre gives a negative distance. With
  // centre 60, note 72 is one octave up: 4096 * 2 = 8192. Two octaves would give 16384 and are cut
  // to 16383.
  const double notes = (note - centre_note) + (fine - centre_fine) / kFinePerNote;
  return static_cast<u32>(
      std::min(kUnityPitch * std::exp2(notes / kNotesPerOctave), kHighestPitch));
}

// The note in the upper bits, the fine value in the low eight.
i32 sceSdPitch2Note(Vm&, u16 centre_note, u16 /*centre_fine*/, u16 pitch) {
  // The logarithm of 0 is minus infinity, which has no integer value.
  if (pitch == 0) return 0;
  const double exact = kNotesPerOctave * std::log2(pitch / kUnityPitch) + centre_note;
  // Rounds down, not towards zero, so the fine value is never negative: -0.5 becomes note -1 with
  // fine 64. With centre 60, pitch 8192 is note 72, returned as 72 * 256 = 18432.
  const double note = std::floor(exact);
  return static_cast<i32>(note) * 256 + static_cast<i32>((exact - note) * kFinePerNote);
}

// Runs command `number` of a batch, for `voice` when the entry leaves the voice open.
u32 RunBatchCommand(Vm& vm, Context& caller, u32 batch, u32 number, u32 voice) {
  // A command takes eight bytes: a 16-bit type, a 16-bit entry and a 32-bit value.
  const u32 command = batch + 8 * number;
  const u16 type = vm.Read<u16>(command);
  // The voice is merged into bits 1 to 5, so an entry meant for several voices must leave them
  // zero. 0x2001 with voice 3 becomes 0x2007.
  const u16 entry = static_cast<u16>(vm.Read<u16>(command + 2) | voice << 1);
  const u32 value = vm.Read<u32>(command + 4);
  switch (static_cast<BatchCommand>(type)) {
    using enum BatchCommand;
    // Writing commands answer 0, so they too fill a slot in the results.
    case kSetParam: sceSdSetParam(vm, entry, static_cast<u16>(value)); return 0;
    case kSetSwitch: sceSdSetSwitch(vm, entry, value); return 0;
    case kSetAddr: sceSdSetAddr(vm, caller, entry, value); return 0;
    case kSetCoreAttr: sceSdSetCoreAttr(vm, caller, entry, static_cast<u16>(value)); return 0;
    case kGetParam: return sceSdGetParam(vm, entry);
    case kGetSwitch: return sceSdGetSwitch(vm, entry);
    case kGetAddr: return sceSdGetAddr(vm, entry);
    case kGetCoreAttr: return sceSdGetCoreAttr(vm, entry);
  }
  // An unknown type ends the batch here; the commands before it have taken effect.
  RaiseIopError(Format("sceSdProcBatch function %u", unsigned{type}));
}

u32 sceSdProcBatchEx(Vm& vm, Context& caller, u32 batch, u32 results, u32 count, u32 voices) {
  u32 done = 0;
  for (u32 number = 0; number < count; ++number) {
    for (u32 voice = 0; voice < kVoices; ++voice) {
      // Only voices with a bit in the mask run. An empty mask runs nothing and the batch returns
      // 0.
      if (((voices >> voice) & 1) == 0) continue;
      const u32 result = RunBatchCommand(vm, caller, batch, number, voice);
      // Results are packed in the order of execution, not placed by voice. Two commands with mask
      // 0b101 write four words: command 0 for voices 0 and 2, then command 1 for the same two. The
      // array needs room for commands times voices.
      if (results != 0) vm.Write<u32>(results + 4 * done, result);
      ++done;
    }
  }
  return done;
}

// Voice 0 adds nothing to an entry, so each command runs once as it stands.
u32 sceSdProcBatch(Vm& vm, Context& caller, u32 batch, u32 results, u32 count) {
  return sceSdProcBatchEx(vm, caller, batch, results, count, 1);
}

u32 sceSdVoiceTrans(Vm&, u32 channel, u32 mode, u32 iop_address, u32 spu_address, u32 size) {
  constexpr u32 kWithoutDma = 0x08;
  const u32 result = Processor().SdVoiceTrans(channel, mode, iop_address, spu_address, size);
  // Added after the transfer call, so the completion is never queued ahead of it. A transfer with
  // the mode bit 0x08 reports none.
  if ((mode & kWithoutDma) == 0) GetSoundState().completed_transfers.push_back(channel & 1);
  return result;
}

void sceSdBlockTrans(Vm&, u32 channel, u32 mode, u32 iop_address, u32 size) {
  Processor().SdBlockTrans(channel, mode, iop_address, size);
}

u32 sceSdBlockTransStatus(Vm&, u32 channel) { return Processor().SdBlockTransStatus(channel); }

void StopBlockTransfer(Vm&, u32 core) {
  // Streaming is recorded in the sound state as well as in the processor, so both have to be told.
  CoreState(core).auto_dma.active = false;
  Processor().StopStreaming(core & 1);
}

i32 sceSdSetEffectAttr(Vm& vm, u32 core, u32 block) {
  // The block holds the core at 0, the mode at 4, two signed 16-bit depths at 8 and 10, the delay
  // at 12 and the feedback at 16. The word at 0 is not read: the core comes from the parameter.
  const EffectAttributes effect{vm.Read<u32>(block + 4), vm.Read<i16>(block + 8),
                                vm.Read<i16>(block + 10), vm.Read<u32>(block + 12),
                                vm.Read<u32>(block + 16)};
  return Processor().SdSetEffectAttr(core, effect);
}

void sceSdGetEffectAttr(Vm& vm, u32 core, u32 block) {
  const EffectAttributes effect = Processor().Effect(core & 1);
  // Writes the same layout that sceSdSetEffectAttr reads, and fills in the core word too, so the
  // block can be passed back unchanged.
  vm.WriteWords(block, {core & 1, effect.mode});
  vm.Write<i16>(block + 8, effect.depth_left);
  vm.Write<i16>(block + 10, effect.depth_right);
  vm.WriteWords(block + 12, {effect.delay, effect.feedback});
}

u32 sceSdSetTransCallback(Vm&, u32 core, u32 function) {
  // Returns the function that was set before, so the caller can restore it; 0 as the new function
  // is stored like any other value.
  return std::exchange(CoreState(core).transfer_callback, function);
}

u32 sceSdSetIRQCallback(Vm&, u32 function) {
  return std::exchange(GetSoundState().irq_callback, function);
}

u32 sceSdSetTransIntrHandler(Vm&, u32 core, u32 function, u32 argument) {
  // Function and argument change together, but only the old function is returned. A caller that
  // wants the old argument has to fetch it through TransferHandlerArgument beforehand.
  return std::exchange(CoreState(core).transfer_handler, {function, argument}).function;
}

u32 sceSdSetSpu2IntrHandler(Vm&, u32 function, u32 argument) {
  // As with the transfer handler, the old argument is lost here unless IrqHandlerArgument was
  // called first.
  return std::exchange(GetSoundState().irq_handler, {function, argument}).function;
}

u32 TransferHandlerArgument(Vm&, u32 core) { return CoreState(core).transfer_handler.argument; }

u32 IrqHandlerArgument(Vm&) { return GetSoundState().irq_handler.argument; }

}  // namespace

void AddSoundExports(IopExportTable& table) {
  AddLibrary(table, "libsd",
             {
                 {2, Answer<0>},  // sceSdQuit
                 {4, sceSdInit},
                 {5, sceSdSetParam},
                 {6, sceSdGetParam},
                 {7, sceSdSetSwitch},
                 {8, sceSdGetSwitch},
                 {9, sceSdSetAddr},
                 {10, sceSdGetAddr},
                 {11, sceSdSetCoreAttr},
                 {12, sceSdGetCoreAttr},
                 {13, sceSdNote2Pitch},
                 {14, sceSdPitch2Note},
                 {15, sceSdProcBatch},
                 {16, sceSdProcBatchEx},
                 {17, sceSdVoiceTrans},
                 {18, sceSdBlockTrans},
                 {19, Answer<1>},  // sceSdVoiceTransStatus: complete
                 {20, sceSdBlockTransStatus},
                 {21, sceSdSetTransCallback},
                 {22, sceSdSetIRQCallback},
                 {23, sceSdSetEffectAttr},
                 {24, sceSdGetEffectAttr},
                 {25, Answer<0>},  // sceSdClearEffectWorkArea
                 {26, sceSdSetTransIntrHandler},
                 {27, sceSdSetSpu2IntrHandler},
                 {28, TransferHandlerArgument},
                 {29, IrqHandlerArgument},
                 {30, StopBlockTransfer},
                 {31, Answer<0>},
                 {32, Answer<0>},
                 {33, Answer<0>},
             });
}

}  // namespace ps2host::iop
