// Modules compiled from C, loaded from a disc through the SIF as the game loads its own.

#include "support/iop/modules.h"

#include <random>
#include <set>

#include "base/text.h"
#include "fixture.h"
#include "runtime/iop/instruction.h"
#include "runtime/iop/interpreter.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "support/iop/modules/compute.h"

namespace ps2host::iop {
namespace {

// Each test starts with a disc of modules, a bound loadfile server and an empty log. The image
// files hold just the text that the version search reads.
class IopModules : public IopTest {
 protected:
  IopModules() {
    InsertDisc(test::IsoBuilder()
                   .Add("IOP/COMPUTE.IRX", test::ComputeModule())
                   .Add("IOP/PROVIDER.IRX", test::ProviderModule())
                   .Add("IOP/CONSUMER.IRX", test::ConsumerModule())
                   .Add("IOP/SERVER.IRX", test::ServerModule())
                   .AddText("IOP/TEXT.IRX", "no module")
                   .AddText("OLD.IMG", "loadfile v2, loadfile2100 loadfile2200")
                   .AddText("NEW.IMG", "loadfile3000")
                   .AddText("CUT.IMG", "loadfile310"));
    RegisterRpcServer(kLoadfileServerId, HandleLoadfileRpc);
    ee.Connect();
    loadfile = ee.Bind(kLoadfileServerId);
    // Drops the messages of connecting and binding, so that tests can compare the whole log.
    log.Take();
  }

  // The module id and the result.
  Words Loadfile(u32 procedure, const Words& head, std::string text, std::string_view tail = {}) {
    // The name field has a fixed size: 8 bytes of head and 252 of text make 260, and the arguments
    // follow at that offset. A longer name would be cut here.
    text.resize(252);
    ee.Call(loadfile, procedure,
            AsBytes(std::string(AsText(BytesOf(head))) + text + std::string(tail)), 8);
    // Takes the answer off the queue as well, so a later Receive sees only its own packets.
    EXPECT_THAT(ee.Receive(), SizeIs(1));
    return ReadGuestWords(SifClient::kReplyAddress, 2);
  }

  // The module goes on the run list before it is loaded, since a module that is not listed is only
  // recorded and its code never starts. Returns the start routine's result, not the module's id.
  u32 Run(const std::string& name, std::string_view arguments = {}) {
    AddModuleToRun(name + ".irx");
    const u32 length = static_cast<u32>(arguments.size());
    return Loadfile(0, {length, 0}, "cdrom0:\\IOP\\" + ToUpper(name) + ".IRX;1", arguments)[1];
  }

  // Sends the reboot command and returns the version that loadfile then reports, whose four
  // characters fill the first reply word. The argument's length is in word 0 and its text starts
  // at word 2 of 22, which leaves room for 80 bytes. The connection and the binding are made anew,
  // because the calls that follow need both.
  std::string Reboot(std::string argument) {
    Words words(22);
    words[0] = static_cast<u32>(argument.size());
    std::ranges::copy(argument, reinterpret_cast<char*>(&words[2]));
    ee.Send({ee.Command(0x80000003, words)});
    ee.Connect();
    loadfile = ee.Bind(kLoadfileServerId);
    return std::string(AsText(BytesOf({Loadfile(255, {0, 0}, "")[0]})));
  }

  SifClient ee;
  SifClient::Server loadfile;
};

// Runs one C function twice, compiled for the IOP and for the host, and compares the results over
// 40 x 40 pairs of values for each operation. The module's start routine returns the address of
// that function.
TEST_F(IopModules, InterpretedCodeComputesWhatNativeCodeDoes) {
  vm.AllocMemory(0x7E00);  // the module then straddles a carry into the high half of its addresses
  const u32 compute = Run("compute");

  // Single steps, to see that every instruction really had its turn.
  std::set<u32> executed;
  // Sets up by hand what a call from the host needs: four arguments, a stack and the return
  // address at which IopStep reports kReturned. A budget of 1 stops after each step, when
  // current_pc still tells which instruction ran.
  const auto interpret = [&](u32 operation, u32 a, u32 b) {
    Context context;
    std::ranges::copy(Words{operation, 1, a, b}, &context.r[kA0]);
    context.r[kSp] = kHostCallStackTop;
    context.r[kRa] = kHostCallReturn;
    for (context.JumpTo(compute); IopStep(vm, context, 1) != Stop::kReturned;) {
      const Instruction op{vm.Read<u32>(vm.current_pc)};
      // The offsets 0x100 and 0x200 keep the three encoding groups apart, as their numbers
      // overlap.
      executed.insert(op.opcode() == Opcode::kSpecial  ? 0x100 + op.function()
                      : op.opcode() == Opcode::kRegImm ? 0x200 + op.rt()
                                                       : static_cast<u32>(op.opcode()));
    }
    return context.r[kV0];
  };

  // The fixed values sit at the edges of shifts, sign extension and overflow. The rest come from a
  // fixed seed, so a failure can be repeated.
  Words values{0, 1, 2, 31, 32, 0x7F, 0x80, 0x7FFF, 0x8000, 0x7FFFFFFF, 0x80000000, ~4u, ~5u, ~0u};
  for (std::mt19937 random(1); values.size() < 40;) values.push_back(static_cast<u32>(random()));
  for (u32 operation = 0; operation < kOperationCount; ++operation) {
    for (const u32 a : values) {
      for (const u32 b : values) {
        ASSERT_EQ(interpret(operation, a, b), Compute(operation, 1, a, b))
            << "operation " << operation << " of " << a << " and " << b;
      }
    }
  }
  // All but SYSCALL, BREAK and COP0.
  constexpr size_t kMain = 26, kSpecial = 26, kRegImm = 4;
  // The exact count, 56, also fails when a change to the C code or its compilation leaves an
  // instruction out. The test would otherwise lose coverage unnoticed.
  EXPECT_THAT(executed, SizeIs(kMain + kSpecial + kRegImm));
  EXPECT_EQ(vm.CallFunction(compute, {0, 2000, 1, 2}), Compute(0, 2000, 1, 2));
}

// Calls a server that lives wholly in interpreted code. The reply holds the procedure number times
// the sum of the words, 10 x (1 + 2 + 3) = 60, and a running count of calls.
TEST_F(IopModules, AServerOfThreadsSemaphoresAndATimerAnswersTheEe) {
  EXPECT_EQ(Run("server"), 2u);
  EXPECT_THAT(vm.threads, SizeIs(2)) << "the start thread is gone";
  const auto server = ee.Bind(0x4321);

  // The second call arrives while the first is in service. Each takes a millisecond for a word.
  ee.Call(server, 10, BytesOf({1, 2, 3}), 8);
  ee.Call(server, 100, BytesOf({1, 2}), 8);
  std::vector<Words> answers;
  // Three words keep the server busy until millisecond 3, and the two queued words until 5. The
  // loop goes on to 9 to show that no further answer comes.
  for (u32 millisecond = 1; millisecond <= 9; ++millisecond) {
    ElapseAndAdvance(1000);
    for (const Words& end : ee.Receive()) {
      EXPECT_THAT(std::span(end).subspan(4, 6),
                  ElementsAre(1, 2, 3, 4, 0x8000000A, server.address));
      // Read at once, because both calls name the same reply address and the second answer
      // overwrites the first.
      answers.push_back(ReadGuestWords(SifClient::kReplyAddress, 2));
      answers.back().push_back(millisecond);
    }
  }
  EXPECT_THAT(answers, ElementsAre(Words{60, 1, 3}, Words{300, 2, 5}));

  // The module's command handler doubles the first word and sends it back as command 8: 21 becomes
  // 42.
  ee.Send({ee.Command(7, {21, 0})});
  const Words echo = ee.Receive().at(0);
  EXPECT_THAT(std::span(echo).first(5), ElementsAre(20, 0, 8, 0, 42));
  EXPECT_THAT(log.Take(), HasSubstr("IOP: command 7 from the EE: 00000015 00000000"));
}

// The provider returns its argument count. The path comes first and the empty string between the
// two zeros is dropped, which leaves three. The text needs an explicit length, since a plain
// literal would end at its first zero.
TEST_F(IopModules, ImportsBindToEarlierModulesAndMissingOnesFailOnlyWhenCalled) {
  EXPECT_EQ(Run("provider", {"a\0\0b c", 6}), 3u);
  EXPECT_THAT(log.Take(), HasSubstr("[iop] argument <cdrom0:\\IOP\\PROVIDER.IRX;1>\n"
                                    "[iop] argument <a>\n[iop] argument <b c>\n"
                                    "[host] IOP: a module exports the library powers\n"));
  const u32 call = Run("consumer");
  EXPECT_THAT(log.Take(), HasSubstr("CONSUMER.IRX;1 imports sysmem#9 QueryBlockTopAddress, which "
                                    "the host lacks\n"));
  // The consumer reaches the provider's cube function through its import: 5 x 5 x 5 = 125. With 1
  // as first argument it calls an export the provider does not have. Loading had succeeded all the
  // same.
  EXPECT_EQ(vm.CallFunction(call, {0, 5}), 125u);
  EXPECT_EQ(StopText([&] { vm.CallFunction(call, {1, 5}); }),
            "IOP: library function powers#3 (?) is not implemented");
}

// Such a module still gets an id and can be found by name, in any case of letters. Failed requests
// use up no id: the second recorded module is number 2 although two failures lie between.
TEST_F(IopModules, ModulesOffTheRunListAreOnlyRecorded) {
  const u32 kFailed = ~0u, kUnknown = static_cast<u32>(-200);
  EXPECT_THAT(Loadfile(0, {0, 0}, "rom0:SIO2MAN"), ElementsAre(1, 0));
  // One byte less than the 260 that head and name take together.
  EXPECT_EQ(HandleLoadfileRpc(0, std::vector<u8>(259)), BytesOf({kFailed, 0}));
  EXPECT_THAT(Loadfile(6, {0x1000, 0}, ""), ElementsAre(kFailed, 0));
  EXPECT_THAT(Loadfile(0, {0, 0}, "cdrom0:\\IOP\\SERVER.IRX;1"), ElementsAre(2, 0));
  EXPECT_THAT(Loadfile(9, {0, 0}, "Server"), ElementsAre(2, 0));
  EXPECT_THAT(Loadfile(9, {0, 0}, "Other"), ElementsAre(kUnknown, 0));
  // Proves that no module code was interpreted, whatever the replies said.
  EXPECT_EQ(vm.instructions, 0u);
  EXPECT_EQ(
      log.Take(),
      "[host] IOP: module rom0:SIO2MAN loaded as 1 (its services are the host's)\n"
      "[host] IOP: loadfile procedure 0 is not implemented (failed)\n"
      "[host] IOP: no module at IOP address 0x00001000 to load (failed)\n"
      "[host] IOP: module cdrom0:\\IOP\\SERVER.IRX;1 loaded as 2 (its services are the host's)\n"
      "[host] IOP: no module named other is loaded\n");
}

TEST_F(IopModules, AModuleThatMustRunAndCannotEndsTheRun) {
  EXPECT_EQ(StopText([&] { Run("absent"); }),
            "IOP: module cdrom0:\\IOP\\ABSENT.IRX;1 is to run, but is not on the disc");
  EXPECT_EQ(StopText([&] { Run("text"); }),
            "IOP: cdrom0:\\IOP\\TEXT.IRX;1 is not a module the interpreter can load");
}

// The steps depend on each other, since a reboot that finds no version keeps the one before.
// OLD.IMG shows that the first tag with four digits counts, so "loadfile v2" is passed over and
// 2200 comes too late. Three digits, as in CUT.IMG, are no tag. A name without "rom0:UDNL" in
// front changes nothing.
TEST_F(IopModules, EveryRebootTakesTheVersionOfItsImageAndModulesStillLoad) {
  const std::pair<const char*, const char*> kSteps[] = {
      {"", "2800"},
      {"rom0:UDNL cdrom0:\\OLD.IMG;1", "2100"},
      {"rom0:UDNL NEW.IMG", "3000"},
      {"OLD.IMG", "3000"},
      {"rom0:UDNL CUT.IMG", "3000"},
      {"rom0:UDNL GONE.IMG", "3000"},
      {"rom0:UDNL cdrom0:\\OLD.IMG;1", "2100"},
  };
  for (const auto& [argument, version] : kSteps) EXPECT_EQ(Reboot(argument), version) << argument;
  // The second reboot with OLD.IMG adds no line, as an equal message is written once.
  EXPECT_EQ(log.Take(),
            "[host] SIF: IOP reboot: (the ROM's modules)\n"
            "[host] IOP: rebooted with cdrom0:\\OLD.IMG;1: loadfile 2100\n"
            "[host] IOP: rebooted with NEW.IMG: loadfile 3000\n"
            "[host] IOP: reboot image CUT.IMG has no loadfile tag\n"
            "[host] IOP: reboot image GONE.IMG is not on the disc\n");
  // A result of 1 is the argument count with the path alone, so the start routine really ran after
  // all the reboots.
  EXPECT_EQ(Run("provider"), 1u);
}

}  // namespace
}  // namespace ps2host::iop
