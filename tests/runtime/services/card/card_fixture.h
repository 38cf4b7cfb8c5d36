#pragma once

#include <gmock/gmock.h>

#include "base/game_identity.h"
#include "runtime/services/card/card_server.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/rpc/card_client.h"

namespace ps2host {

class Card : public testing::Test {
 protected:
  static constexpr u32 kCreate = test::CardClient::kCreate;
  static constexpr u32 kTruncate = test::CardClient::kTruncate;
  static constexpr u32 kMakeDirectory = test::CardClient::kMakeDirectory;

  Card() { SetMemcardFolder(Host("")); }

  std::string Host(const std::string& name) const { return scratch_ / Relative(name); }
  void PutOnHost(const std::string& name, std::string_view contents) const {
    scratch_.Write(Relative(name), contents);
  }
  std::string OnHost(const std::string& name) const { return test::ReadText(Host(name)); }

  const test::ScratchDirectory scratch_;
  test::LogCapture log_;
  test::CardClient card_{LoggedMemoryCardServer};

 private:
  static std::string Relative(const std::string& name) { return "mémoire/" + name; }
};

}  // namespace ps2host
