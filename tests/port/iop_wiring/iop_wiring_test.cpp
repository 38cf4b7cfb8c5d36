// A guest on the real scheduler talks to a module on the disc, as the game's libraries do.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "port/wiring/iop.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/services/disc/disc_image.h"
#include "support/disc/iso_builder.h"
#include "support/iop/modules.h"
#include "support/iop/sif_client.h"
#include "support/kernel/guest_program.h"

namespace ps2host {
namespace {

using test::ReadGuestWords;
using test::SifClient;
using test::Words;
using testing::ElementsAre;

constexpr i32 kSifSetDma = 0x77;

TEST(IopWiring, AGuestLoadsAModuleAndWaitsForItsAnswers) {
  GetDiscImage().OpenMemory(test::IsoBuilder().Add("SERVER.IRX", test::ServerModule()).Build());
  iop::AddModuleToRun("server.irx");
  RegisterRpcServer(kLoadfileServerId, HandleLoadfileRpc);
  SifClient client;
  StartIop({});

  Words loaded, sum, echo;
  test::RunGuest(test::Time::kVirtual, [&](lifted::Context& ctx) {
    const u32 arrived = test::CreateSema(ctx);
    test::OnDmac(ctx, kDmaSif0, [=](lifted::Context& handler) {
      test::Call(handler, test::kInterruptSignalSema, arrived);
    });
    client.start_dma = [&](u32 list, u32 count) { test::Call(ctx, kSifSetDma, list, count); };
    const auto await = [&](u32 address, u32 words) {
      test::Call(ctx, test::kWaitSema, arrived);
      return ReadGuestWords(address, words);
    };
    const auto bind = [&](u32 id) {
      client.Send({client.Command(0x80000009, {1, 2, 3, 4, id})});
      const Words end = await(SifClient::kReceiveAddress, 16);
      return SifClient::Server{end[9], end[10]};
    };

    client.Connect();
    std::string request = std::string(8, '\0') + "cdrom0:\\SERVER.IRX;1";
    request.resize(260);
    client.Call(bind(kLoadfileServerId), 0, AsBytes(request), 8);
    loaded = await(SifClient::kReplyAddress, 2);

    // This answer needs the IOP's timer, so it comes only if the idle scheduler advances the IOP.
    client.Call(bind(0x4321), 10, test::BytesOf({1, 2, 3}), 8);
    sum = await(SifClient::kReplyAddress, 2);

    // A handler's command interrupts the guest before the system call returns.
    client.Send({client.Command(7, {21, 0})});
    echo = ReadGuestWords(SifClient::kReceiveAddress, 5);
  });
  EXPECT_THAT(loaded, ElementsAre(1, 2));
  EXPECT_THAT(sum, ElementsAre(60, 1));
  EXPECT_THAT(echo, ElementsAre(20, 0, 8, 0, 42));
}

}  // namespace
}  // namespace ps2host
