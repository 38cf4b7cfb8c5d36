// Opening the network backends: the configuration handed to the network module, the search for the
// interface that the settings ask for, and the setters that the network set-up sequence calls.
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

constexpr u32 kInterfaceControlWord = 0x21;  // what the interface control request sends
constexpr u32 kInterfaceControlCode = 0xC1000000;
constexpr i32 kNoInterfaceKind = -1;
constexpr i32 kInterfaceListEntries = 16;
enum InterfaceQuery : u32 { kQueryKind = 0, kQueryClass = 1, kQueryInfo2 = 2, kQueryInfo3 = 3 };

// The guest copies these in 8-, 4-, 2- and 1-byte pieces; they do not stop at a terminator.
void CopyFixed(Ptr<char> to, Ptr<char> from, i32 bytes) {
  for (i32 i = 0; i < bytes; ++i) to[i] = from[i];
}

void WriteNode0Configuration() {
  const auto& config = NetConfigRecord;
  NetStatusWord = 0;
  ConnectionA = -1;
  ConnectionB = -1;
  ConnectStep = 0;
  config->text0[0] = NetNoText[0];
  config->text1[0] = NetNoText[0];
  config->text4[0] = NetNoText[0];
  config->text5[0] = NetNoText[0];
  CopyFixed(config->text6, NetConfigText6, 11);
  CopyFixed(config->text7, NetConfigText7, 10);
  CopyFixed(config->text8, NetConfigText6, 11);
  CopyFixed(config->text9, NetConfigText7, 10);
  config->text10[0] = NetNoText[0];
  config->text11[0] = NetNoText[0];
  CopyFixed(config->text12, NetConfigText12, 8);
  config->word1 = 2;
  config->word3 = 300;
  config->word4 = 10;
  CopyFixed(config->text14, NetNameNode1, 15);
  config->byte0 = 3;
  config->byte1 = 1;
  CopyFixed(config->text15, NetNameNode0, 15);
  config->byte2 = 3;
  config->byte3 = 1;
  config->byte4 = 0;
  config->byte5 = 0;
  NetOpen = 1;
}

// Node 1 starts from a record of zeros, so the setters' values are gone.
void WriteNode1Configuration() {
  const auto& config = NetConfigRecord;
  NetStatusWord = 0;
  ConnectionB = -1;
  ConnectStep = 0;
  ConnectionA = -1;
  NetOpen = 1;
  MemoryFill(&NetConfigRecord, 0, NetConfigRecordLayout::kSize);
  CopyFixed(config->text6, NetConfigText6, 11);
  CopyFixed(config->text7, NetConfigText7, 10);
  CopyFixed(config->text8, NetConfigText6, 11);
  CopyFixed(config->text9, NetConfigText7, 10);
  CopyFixed(config->text10, NetNameNode0, 15);
  CopyFixed(config->text11, NetConfigText11, 12);
  CopyFixed(config->text12, NetConfigText12, 8);
  config->word1 = 2;
  CopyFixed(config->text14, NetNameNode0, 15);
  config->byte0 = 3;
  config->byte1 = 1;
  CopyFixed(config->text15, NetNameNode1, 15);
  config->byte2 = 3;
  config->byte3 = 1;
  config->byte4 = 1;
}

// The steps that both nodes share once their configuration is written: the search, the
// interface's texts, and the requests that start the connection.
i32 ConnectInterface(Ptr<u32> control_word, i32 node) {
  if (InterfaceKind == kNoInterfaceKind) {
    NetOpen = 0;
    return -3;
  }
  InterfaceId = -1;
  const i32 found = CommFindInterface(InterfaceKind);
  InterfaceId = found;
  if (found < 0) {
    NetOpen = 0;
    return -4;
  }
  StringCopy(NetConfigRecord->text2, InterfaceInfo2);
  StringCopy(NetConfigRecord->text3, InterfaceInfo3);
  FlushCache(0);
  NetCallD2(&NetClientRecord, &NetConfigRecord, 0, 0, 0, 0);
  NetInterfaceControl(&NetClientRecord, InterfaceId, kInterfaceControlCode, control_word, 4);
  if (InterfaceRequestSent == 0) {
    NetCallCA(&NetClientRecord, InterfaceId, -1, &NetStatusWord, -1);
    InterfaceRequestSent = 1;
  }
  NetDrainReceive();
  return NetExchangeReset(node);
}

i32 OpenNode0(Ptr<u32> control_word) {
  if (NetOpen == 1) return -1;
  WriteNode0Configuration();
  StringAppend(NetConfigRecord->text13, NetConfigSuffix);
  if (StringCompare(NetConfigRecord->config_text_a, NetNoText) == 0) {
    NetOpen = 0;
    return -2;
  }
  return ConnectInterface(control_word, 0);
}

i32 OpenNode1(Ptr<u32> control_word) {
  if (NetOpen == 1) return -1;
  WriteNode1Configuration();
  return ConnectInterface(control_word, 1);
}

// CommFindInterface's frame: the list, the answer to the class query and the kind query's.
struct SearchFrame : Record {
  SIZE(0x2F0);
  FIELD(0x000, list, i32[kInterfaceListEntries]);
  FIELD(0x040, answer, char[256]);
  FIELD(0x140, prefix, char[256]);
};

bool AnswerIs(Ptr<char> answer, Ptr<char> prefix, u32 bytes) {
  return StringCompareN(answer, prefix, bytes) == 0;
}

}  // namespace

i32 CommOpen::Body(i32 backend) {
  Backend = backend;        // kept whatever its value
  Local<u32> control_word;  // the frame's lowest word
  *control_word = kInterfaceControlWord;
  const i32 chosen = Backend;
  if (chosen == kLinkBackend) return LinkOpen(0);
  if (chosen == kNetBackendNode0) return OpenNode0(control_word);
  if (chosen == kNetBackendNode1) return OpenNode1(control_word);
  return -1;
}

i32 CommNetBind::Body() {
  NetBind(&NetClientRecord);
  NetBound = 1;
  return 1;
}

i32 CommSetConfigTextA::Body(Ptr<char> text) {
  StringCopy(NetConfigRecord->config_text_a, text);
  return 1;
}

i32 CommSetConfigTextB::Body(i32 use, Ptr<char> text) {
  if (u8(use) != 0 && StringCompare(text, NetNoText) != 0) {
    StringCopy(NetConfigRecord->config_text_b, text);
  } else {
    NetConfigRecord->config_text_b[0] = NetNoText[0];
  }
  return 1;
}

i32 CommSetConfigWord::Body(i32 value) {
  NetConfigRecord->config_word = i32(i8(value));
  return 1;
}

i32 CommSetConfigFlag::Body(i32 value) {
  NetConfigRecord->config_flag = value == 1 ? 3 : 0;
  return 1;
}

void CommSetInterfaceKind::Body(i32 value) { InterfaceKind = value; }

i32 CommCountInterfaces::Body() {
  Local<i32[kInterfaceListEntries]> list;
  return NetInterfaceList(&NetClientRecord, list, kInterfaceListEntries);
}

// Kinds 0 to 2 give the first usable interface of that class; a negative kind gives the mask of
// the classes present; any other kind -1.
i32 CommFindInterface::Body(i32 kind) {
  Local<SearchFrame> frame;
  MemoryFill(frame->list, 0, 0x40);
  i32 mask = 0;
  const i32 count = NetInterfaceList(&NetClientRecord, frame->list, kInterfaceListEntries);
  // The list holds 16 entries, whatever count the module reports.
  const i32 entries = count < kInterfaceListEntries ? count : kInterfaceListEntries;
  for (i32 i = 0; i < entries; ++i) {
    LoopHead();
    const i32 id = frame->list[i];
    if (id < 1) continue;
    MemoryFill(frame->prefix, 0, 0x100);
    NetInterfaceControl(&NetClientRecord, id, kQueryKind, frame->prefix, 9);
    if (!AnswerIs(frame->prefix, InterfacePrefix, 3)) continue;
    MemoryFill(frame->answer, 0, 0x100);
    const i32 result = NetInterfaceControl(&NetClientRecord, id, kQueryClass, frame->answer, 0x100);
    if (result < 0) {
      PrintFormat(InterfaceQueryFailed, {result});
      continue;
    }
    bool match = false;
    switch (kind) {
      case 0: match = AnswerIs(frame->answer, InterfaceClass0, 12); break;
      case 1: match = AnswerIs(frame->answer, InterfaceClass1, 11); break;
      case 2: match = AnswerIs(frame->answer, InterfaceClass2, 10); break;
      case 4: return -1;
      default:
        if (AnswerIs(frame->answer, InterfaceClass0, 12)) {
          mask |= 1;
        } else if (AnswerIs(frame->answer, InterfaceClass1, 11)) {
          mask |= 2;
        } else if (AnswerIs(frame->answer, InterfaceClass2, 10)) {
          mask |= 4;
        }
        continue;
    }
    if (!match) continue;
    NetInterfaceControl(&NetClientRecord, id, kQueryInfo2, InterfaceInfo2, 0x100);
    NetInterfaceControl(&NetClientRecord, id, kQueryInfo3, InterfaceInfo3, 0x100);
    return id;
  }
  return kind < 0 ? mask : -1;
}

}  // namespace lifted
