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
  // A save that the test left under way ends before the folder goes, and with it the card's hold
  // on the save's lock file. Under Wine a removed file that is still open stays listed, so the
  // folder's removal would remove it again and again; the Wine server keeps a descriptor of each
  // try open while the file is locked, until it has none left for any program of the prefix.
  ~Card() override { (void)EndMemoryCardSave(); }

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
