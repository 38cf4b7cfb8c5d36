// Serves RPC 0x4321. A call hands its words to a worker thread, which adds one of them, times the
// procedure number, for each tick of a 1 ms hardware timer. The answer is that sum and the number
// of calls so far. Command 7 comes back as command 8 with its word doubled.

#include "imports.h"

IMPORTS(LIBRARY(thbase) IMPORT(4, CreateThread) IMPORT(6, StartThread) IMPORT(20, GetThreadId)
          IMPORT(33, DelayThread)
        LIBRARY(thsemap) IMPORT(4, CreateSema) IMPORT(6, SignalSema) IMPORT(7, iSignalSema)
          IMPORT(8, WaitSema)
        LIBRARY(timrman) IMPORT(4, AllocHardTimer) IMPORT(20, SetTimerHandler)
          IMPORT(23, StartHardTimer) IMPORT(24, StopHardTimer)
        LIBRARY(sifcmd) IMPORT(10, AddCmdHandler) IMPORT(13, iSendCmd) IMPORT(17, RegisterRpc)
          IMPORT(19, SetRpcQueue) IMPORT(22, RpcLoop));
int CreateThread(), StartThread(), GetThreadId(), DelayThread(), CreateSema(), SignalSema(),
    iSignalSema(), WaitSema(), AllocHardTimer(), SetTimerHandler(), StartHardTimer(),
    StopHardTimer(), AddCmdHandler(), iSendCmd(), RegisterRpc(), SetRpcQueue();
void RpcLoop(void* queue);

enum { kTicksPerMillisecond = 36864 };

static int job_given, job_done, tick, timer;
static u32 request[16], job_words, job_factor, reply[2], server, queue;

static u32 OnTimer(int* semaphore) {
  iSignalSema(*semaphore);
  return kTicksPerMillisecond;
}

static void Worker(void) {
  for (;;) {
    WaitSema(job_given);
    StartHardTimer(timer);
    reply[0] = 0;
    for (u32 i = 0; i < job_words; ++i) {
      WaitSema(tick);
      reply[0] += request[i] * job_factor;
    }
    StopHardTimer(timer);
    SignalSema(job_done);
  }
}

static void* Serve(u32 procedure, void* data, u32 size) {
  job_factor = procedure;
  job_words = data == request ? size / 4 : 0;
  SignalSema(job_given);
  WaitSema(job_done);
  ++reply[1];
  return reply;
}

// The compiler makes the last call a jump, so the thread waits at its own return address.
static void ServerThread(void) {
  SetRpcQueue(&queue, GetThreadId());
  RegisterRpc(&server, 0x4321, Serve, request, 0, 0, &queue);
  RpcLoop(&queue);
}

static void OnCommand(const u32* command, u32 factor) {
  u32 answer[5] = {0, 0, 0, 0, command[4] * factor};
  iSendCmd(8, answer, sizeof answer, 0, 0, 0);
}

static void Spawn(void (*entry)(void), u32 priority) {
  u32 parameters[] = {0, 0, (u32)entry, 1024, priority};
  StartThread(CreateThread(parameters), 0);
}

int Start(void) {
  static const u32 kBinary[] = {0, 0, 0, 1};
  job_given = CreateSema(kBinary);
  job_done = CreateSema(kBinary);
  tick = CreateSema(kBinary);
  timer = AllocHardTimer(1, 32, 1);
  SetTimerHandler(timer, kTicksPerMillisecond, OnTimer, &tick);
  AddCmdHandler(7, OnCommand, 2);
  DelayThread(2500);
  Spawn(Worker, 30);
  Spawn(ServerThread, 40);
  return 2;
}
